#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/sound/Mixer.h"
#include "platform/sound/NullAudioDevice.h"
#include "platform/sound/SoundSynth.h"
#include "platform/sound/SoundTestUtil.h"

namespace bf {
namespace {

using soundtest::MaxStep;
using soundtest::RisingCrossings;
using soundtest::Rms;

constexpr double kFrame = 1.0 / 60.0;  // 800 mixer frames

class MixerFixture : public ::testing::Test {
protected:
    AudioSourcePtr PlayTone(float hz, double seconds, bool loop, float amplitude = 0.5f) {
        AudioSourcePtr s = mixer.CreateSource();
        s->SetClip(MakeTone("tone", Waveform::Sine, hz, seconds, amplitude));
        s->SetLoop(loop);
        s->Play();
        return s;
    }
    int FramesUntilStopped(const AudioSourcePtr& s, int limit) {
        for (int i = 1; i <= limit; ++i) {
            device.Advance(kFrame);
            if (!s->IsPlaying()) return i;
        }
        return -1;
    }

    Mixer mixer;
    NullAudioDevice device{mixer};
};

TEST_F(MixerFixture, VolumeChangesMidPlayScaleTheOutputWithoutClicks) {
    AudioSourcePtr s = PlayTone(1000.0f, 1.0, true);
    device.Advance(kFrame);
    const double full = Rms(device.LastMix(), 0);
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.01);

    s->SetVolume(0.25f);
    device.Advance(kFrame);  // the ramp happens in this block
    device.Advance(kFrame);
    EXPECT_NEAR(Rms(device.LastMix(), 0) / full, 0.25, 0.01);
    EXPECT_NEAR(Rms(device.LastMix(), 1) / full, 0.25, 0.01);

    // A tween stepping the volume every frame: each level shows up a frame later.
    for (float v : {0.8f, 0.6f, 0.4f, 0.2f}) {
        s->SetVolume(v);
        device.Advance(kFrame);
        EXPECT_NEAR(Rms(device.LastMix(), 0, 240) / full, v, 0.01) << v;
    }

    // Dropping to silence at once must still be ramped: a 1 kHz tone at 0.2 steps by < 0.02.
    const float last = device.LastMix()[device.LastMix().size() - 2];
    s->SetVolume(0.0f);
    device.Advance(kFrame);
    EXPECT_LT(MaxStep(device.LastMix(), 0, last), 0.03f);
    device.Advance(kFrame);
    EXPECT_EQ(Rms(device.LastMix(), 0), 0.0);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(MixerFixture, LoopingClipKeepsPlayingPastItsLength) {
    AudioSourcePtr s = PlayTone(1000.0f, 0.25, true);
    for (int i = 0; i < 40; ++i) device.Advance(kFrame);  // 0.667 s, more than two and a half passes
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 40 * kFrame - 0.5, 1e-6);
    EXPECT_GT(Rms(device.LastMix(), 0), 0.3);

    // Turning looping off lets the current pass finish and then stop.
    s->SetLoop(false);
    EXPECT_EQ(FramesUntilStopped(s, 100), 5);  // 0.1667 s in, 0.0833 s (5 frames) to go
}

TEST_F(MixerFixture, OneShotStopsExactlyAtItsLength) {
    AudioSourcePtr s = PlayTone(1000.0f, 0.5, false);
    EXPECT_DOUBLE_EQ(s->ClipLength(), 0.5);
    EXPECT_EQ(FramesUntilStopped(s, 100), 30);
    EXPECT_EQ(s->Time(), 0.0);  // rewound
    device.Advance(kFrame);
    EXPECT_EQ(Rms(device.LastMix(), 0), 0.0);

    // At sample granularity: one frame short still plays, the last frame ends it.
    s->Play();
    device.AdvanceFrames(23999);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->TimeSamples(), 23999);
    device.AdvanceFrames(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(MixerFixture, MutedSourceIsSilentButKeepsTime) {
    AudioSourcePtr s = PlayTone(1000.0f, 1.0, false);
    s->SetMute(true);
    device.Advance(kFrame);
    device.Advance(kFrame);
    EXPECT_EQ(Rms(device.LastMix(), 0, 240), 0.0);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 2 * kFrame, 1e-9);
    s->SetMute(false);
    device.Advance(kFrame);
    EXPECT_NEAR(Rms(device.LastMix(), 0, 240), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_EQ(FramesUntilStopped(s, 100), 57);  // muting did not extend the play
}

TEST_F(MixerFixture, PitchScalesPlayTimeAndFrequency) {
    struct Case {
        float pitch;
        int framesToEnd;  // 0.5 s clip at 800 frames per game frame
        int cyclesPerBlock;  // 1 kHz tone over 800 frames = 16.67 cycles at pitch 1
    };
    for (const Case& c : {Case{1.0f, 30, 16}, Case{2.0f, 15, 33}, Case{0.5f, 60, 8}}) {
        SCOPED_TRACE(c.pitch);
        AudioSourcePtr s = PlayTone(1000.0f, 0.5, false);
        s->SetPitch(c.pitch);
        device.Advance(kFrame);
        EXPECT_NEAR(RisingCrossings(device.LastMix(), 2, 0), c.cyclesPerBlock, 1);
        EXPECT_NEAR(s->Time(), kFrame * c.pitch, 1e-9);
        EXPECT_EQ(FramesUntilStopped(s, 100) + 1, c.framesToEnd);
        mixer.DestroySource(s);
    }
}

TEST_F(MixerFixture, PauseHoldsPositionAndPlayRules) {
    AudioSourcePtr s = PlayTone(1000.0f, 1.0, false);
    device.Advance(0.25);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    device.Advance(0.5);
    EXPECT_EQ(Rms(device.LastMix(), 0), 0.0);
    EXPECT_NEAR(s->Time(), 0.25, 1e-9);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    device.Advance(0.25);
    EXPECT_NEAR(s->Time(), 0.5, 1e-9);

    // Play while playing restarts from the top.
    s->Play();
    EXPECT_EQ(s->Time(), 0.0);

    // A stopped source starts where SetTime put it.
    s->Stop();
    s->SetTime(0.75);
    s->Play();
    device.Advance(0.25 - 1.0 / 48000.0);
    EXPECT_TRUE(s->IsPlaying());
    device.AdvanceFrames(1);
    EXPECT_FALSE(s->IsPlaying());

    // Changing the clip stops and rewinds.
    s->Play();
    device.Advance(0.1);
    s->SetClip(MakeTone("other", Waveform::Sine, 500.0f, 0.5, 0.5f));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0);
    EXPECT_DOUBLE_EQ(s->ClipLength(), 0.5);
}

TEST_F(MixerFixture, ChannelsMasterVolumeAndSumming) {
    // A stereo clip with only the left side keeps its image; mono goes to both sides.
    std::vector<float> leftOnly(2 * 4800, 0.0f);
    for (int i = 0; i < 4800; ++i) leftOnly[2 * i] = 0.5f;
    AudioSourcePtr stereo = mixer.CreateSource();
    stereo->SetClip(std::make_shared<AudioClip>("left", 2, leftOnly));
    stereo->Play();
    device.AdvanceFrames(480);
    EXPECT_NEAR(Rms(device.LastMix(), 0), 0.5, 1e-6);
    EXPECT_EQ(Rms(device.LastMix(), 1), 0.0);
    mixer.DestroySource(stereo);

    AudioSourcePtr a = PlayTone(1000.0f, 1.0, true, 0.25f);
    AudioSourcePtr b = PlayTone(1000.0f, 1.0, true, 0.25f);  // in phase: levels add
    device.AdvanceFrames(960);
    EXPECT_NEAR(Rms(device.LastMix(), 0), 0.5 / std::sqrt(2.0), 0.005);
    EXPECT_NEAR(Rms(device.LastMix(), 1), 0.5 / std::sqrt(2.0), 0.005);

    mixer.SetMasterVolume(0.5f);
    device.AdvanceFrames(960);
    EXPECT_NEAR(Rms(device.LastMix(), 0, 240), 0.25 / std::sqrt(2.0), 0.005);

    // The sum is clamped to the output range.
    mixer.SetMasterVolume(1.0f);
    a->SetClip(MakeTone("loud", Waveform::Square, 100.0f, 1.0, 0.9f));
    b->SetClip(MakeTone("loud", Waveform::Square, 100.0f, 1.0, 0.9f));
    a->Play();
    b->Play();
    device.AdvanceFrames(960);
    float peak = 0.0f;
    for (float v : device.LastMix()) peak = std::max(peak, std::abs(v));
    EXPECT_FLOAT_EQ(peak, 1.0f);
}

TEST_F(MixerFixture, UnownedSourcesArePrunedOnlyWhenDone) {
    AudioSourcePtr held = mixer.CreateSource();
    {
        AudioSourcePtr oneShot = PlayTone(1000.0f, 0.1, false);
        AudioSourcePtr idle = mixer.CreateSource();
    }
    device.Advance(kFrame);
    // The idle one is gone; the fire-and-forget one still plays.
    EXPECT_EQ(mixer.SourceCount(), 2u);
    EXPECT_EQ(mixer.PlayingCount(), 1u);
    EXPECT_GT(Rms(device.LastMix(), 0), 0.3);
    for (int i = 0; i < 6; ++i) device.Advance(kFrame);
    device.Advance(kFrame);
    EXPECT_EQ(mixer.SourceCount(), 1u);

    mixer.DestroySource(held);
    EXPECT_EQ(mixer.SourceCount(), 0u);
    held->SetClip(MakeTone("t", Waveform::Sine, 100.0f, 0.1, 0.5f));
    held->Play();  // a destroyed source's handle is still safe to use, just not mixed
    device.Advance(kFrame);
    EXPECT_EQ(Rms(device.LastMix(), 0), 0.0);
}

TEST(MixerThreads, CallbackThreadAndGameThreadShareTheMixer) {
    Mixer mixer;
    std::atomic<bool> stop{false};
    std::atomic<bool> bad{false};
    std::atomic<int> blocks{0};
    std::thread callback([&] {
        std::vector<float> out(2 * 256);
        while (!stop) {
            mixer.Mix(out.data(), 256);
            for (float v : out)
                if (!std::isfinite(v) || std::abs(v) > 1.0f) bad = true;
            ++blocks;
        }
    });
    auto clip = MakeTone("t", Waveform::Saw, 220.0f, 0.05, 0.3f);
    std::vector<AudioSourcePtr> live;
    for (int i = 0; i < 3000 || blocks < 50; ++i) {
        if (i % 7 == 0) {
            live.push_back(mixer.CreateSource());
            live.back()->SetClip(clip);
            live.back()->Play();
        }
        AudioSourcePtr& s = live[static_cast<std::size_t>(i) % live.size()];
        s->SetVolume(static_cast<float>(i % 10) / 10.0f);
        s->SetPitch(0.5f + static_cast<float>(i % 5) * 0.3f);
        s->SetTime(0.01 * (i % 4));
        if (i % 11 == 0) {
            mixer.DestroySource(live.front());
            live.erase(live.begin());
        }
        if (live.empty()) live.push_back(mixer.CreateSource());
        mixer.SetLowPassCutoff(i % 2 ? 800.0f : 22000.0f);
    }
    stop = true;
    callback.join();
    EXPECT_FALSE(bad);
    EXPECT_EQ(mixer.SourceCount(), live.size());
}

}  // namespace
}  // namespace bf
