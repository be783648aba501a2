/*
 * Plays clips through a Mixer and checks what the audio devices do with it. The null device moves
 * when Advance is called and turns game seconds into frames at 48000 per second, while the SDL
 * device pulls sound in real time; OpenAudioDevice can fall back from the second to the first. A
 * typical test puts a device on a mixer, starts a source, advances, then looks at the frame count,
 * the last mix and the source's state. The mixer is declared before the device so that it outlives
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/NullAudioDevice.h"
#include "platform/sound/SoundLog.h"
#include "platform/sound/SoundSynth.h"
#include "platform/sound/WavReader.h"

#include <unistd.h>

namespace bf {
namespace {

// Collects sound log lines for as long as it lives. The sink holds this object's address, so the
// destructor has to unset it. Tests declare it before the device, so messages from opening and
// closing are both caught.
class LogCapture {
public:
    LogCapture() {
        SetSoundLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { SetSoundLogSink(nullptr); }
    bool Contains(const std::string& fragment) const {
        for (const std::string& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// The part of a frame left over from one step must be added to the next: cutting 685.71 down to
// 685 each time would give 47950 frames after 70 steps instead of 48000.
TEST(NullAudioDevice, AdvancesByGameTimeWithFractionCarry) {
    Mixer mixer;
    NullAudioDevice device(mixer);
    for (int i = 0; i < 60; ++i) device.Advance(1.0 / 60.0);
    EXPECT_EQ(device.FramesMixed(), 48000);
    for (int i = 0; i < 70; ++i) device.Advance(1.0 / 70.0);  // 685.71 frames per step
    EXPECT_EQ(device.FramesMixed(), 96000);
    device.Advance(0.0);
    device.Advance(-1.0);
    EXPECT_EQ(device.FramesMixed(), 96000);
    EXPECT_TRUE(device.LastMix().empty());
}

TEST(NullAudioDevice, ALongFrameIsMixedASecondAtATime) {
    // A replayed recording of a stalled window steps by frames of minutes (or hours).
    Mixer mixer;
    NullAudioDevice device(mixer);
    AudioSourcePtr s = mixer.CreateSource();
    s->SetClip(MakeTone("tone", Waveform::Sine, 440.0f, 0.25, 0.5f));
    s->Play();
    // 90.5 s is 90 blocks of 48000 frames and one of 24000. LastMix keeps just that last block,
    // two floats per frame, so a long stall does not need a buffer for its full length.
    device.Advance(90.5);
    EXPECT_EQ(device.FramesMixed(), 90 * 48000 + 24000);
    EXPECT_EQ(device.LastMix().size(), 24000u * 2) << "the last second's part, not the whole frame";
    EXPECT_FALSE(s->IsPlaying()) << "the clip played to its end within it";
}

TEST(NullAudioDevice, CapturesTheMixToWav) {
    const std::string path = (std::filesystem::temp_directory_path() / "bf_sound_capture.wav").string();
    Mixer mixer;
    std::vector<float> mixed;
    {
        auto device = OpenAudioDevice(mixer, {AudioBackend::Null, path});
        ASSERT_EQ(device->Backend(), AudioBackend::Null);
        EXPECT_TRUE(device->IsCapturing());
        auto* null = static_cast<NullAudioDevice*>(device.get());
        AudioSourcePtr s = mixer.CreateSource();
        s->SetClip(MakeTone("tone", Waveform::Sine, 440.0f, 0.25, 0.5f));
        s->Play();
        for (int i = 0; i < 30; ++i) {
            device->Advance(1.0 / 60.0);
            mixed.insert(mixed.end(), null->LastMix().begin(), null->LastMix().end());
        }
    }  // closing the device finishes the file
    const WavData wav = ReadWavFile(path);
    std::filesystem::remove(path);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 48000);
    ASSERT_EQ(wav.samples.size(), mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i) ASSERT_NEAR(wav.samples[i], mixed[i], 1e-4f) << i;
}

TEST(NullAudioDevice, BadCapturePathIsLoggedNotFatal) {
    LogCapture log;
    Mixer mixer;
    auto device = OpenAudioDevice(mixer, {AudioBackend::Null, "/nonexistent-dir/x/out.wav"});
    EXPECT_FALSE(device->IsCapturing());
    EXPECT_TRUE(log.Contains("/nonexistent-dir/x/out.wav"));
    device->Advance(0.1);
}

TEST(SdlAudioDevice, FallsBackToNullWhenNoDeviceOpens) {
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Mixer mixer;
    auto device = OpenAudioDevice(mixer, {AudioBackend::Sdl, ""});
    // SDL reads the variable when its audio starts, so it can go once the device is open, and no
    // later test inherits the driver name.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(device->Backend(), AudioBackend::Null);
    EXPECT_TRUE(log.Contains("falling back to the null device"));

    // The fallback really plays: clip ends follow Advance.
    AudioSourcePtr s = mixer.CreateSource();
    s->SetClip(MakeTone("tone", Waveform::Sine, 440.0f, 0.1, 0.5f));
    s->Play();
    // The step is exactly the clip's length, 4800 frames, so reaching the end must stop the source
    // without a further step.
    device->Advance(0.1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(SdlAudioDevice, DummyDriverPullsAudioInRealTime) {
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string path = (std::filesystem::temp_directory_path() / "bf_sound_sdl_capture.wav").string();
    Mixer mixer;
    auto device = OpenAudioDevice(mixer, {AudioBackend::Sdl, path, 512});
    unsetenv("SDL_AUDIODRIVER");
    if (device->Backend() != AudioBackend::Sdl) GTEST_SKIP() << "SDL dummy audio driver unavailable";

    AudioSourcePtr s = mixer.CreateSource();
    s->SetClip(MakeTone("tone", Waveform::Sine, 440.0f, 0.1, 0.5f));
    s->Play();
    // The time limit keeps the test from hanging if SDL does not ask for audio. The sleep in the
    // loop gives its real-time callback the time to play the 0.1 s clip.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        device->Advance(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(s->IsPlaying());
    device->StopCapture();
    const WavData wav = ReadWavFile(path);
    std::filesystem::remove(path);
    // The capture holds at least the whole clip.
    EXPECT_GE(wav.Frames(), 4800);
    // Closes the device while the source and mixer still exist; left to the end of the scope, the
    // source handle would be released before it.
    device.reset();
}


// Nobody hears a headless game: its device only plays the sources on. What the game can see of
// them (playing, position, loop wraps, ends) must match a device that mixes, to the sample.
TEST(NullAudioDevice, UnheardPlaysOnExactlyLikeAMixingDevice) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        double startAt;  // seconds, SetTime before Play when > 0
    };
    // The start at 0.01234567 s is frame 592.59, between two samples. The one at 0.19 s leaves 480
    // of the clip's 9600 frames, fewer than the 800 of the first step, so the source ends inside a
    // block.
    const Case cases[] = {
        {"one-shot", 1.0f, false, 0.0},         {"loop", 1.0f, true, 0.0},
        {"pitched one-shot", 1.37f, false, 0.0}, {"slow loop", 0.61f, true, 0.0},
        {"fractional start", 1.0f, true, 0.01234567}, {"late start", 1.0f, false, 0.19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each device needs its own mixer: on a shared one both would move the same sources.
        Mixer heardMixer, unheardMixer;
        NullAudioDevice heard(heardMixer);
        NullAudioDevice unheard(unheardMixer, true);
        EXPECT_TRUE(heard.MakesSamples());
        EXPECT_FALSE(unheard.MakesSamples());
        auto clip = MakeTone("tone", Waveform::Sine, 440.0f, 0.2, 0.5f);
        AudioSourcePtr a = heardMixer.CreateSource(), b = unheardMixer.CreateSource();
        for (const AudioSourcePtr& s : {a, b}) {
            s->SetClip(clip);
            s->SetLoop(c.loop);
            s->SetPitch(c.pitch);
            if (c.startAt > 0.0) s->SetTime(c.startAt);
            s->Play();
        }
        // Frames of 1/60 s and 1/70 s (fractions carried), a one-frame step and a stall.
        const double steps[] = {1.0 / 60, 1.0 / 70, 1.0 / 48000, 1.0 / 60, 0.7, 1.0 / 70, 2.5, 1.0 / 60};
        for (int round = 0; round < 6; ++round) {
            for (double dt : steps) {
                heard.Advance(dt);
                unheard.Advance(dt);
                ASSERT_EQ(a->IsPlaying(), b->IsPlaying()) << "round " << round << " dt " << dt;
                // Compared with exact equality on doubles, so even a rounding difference between
                // the two ways of advancing fails. Errors can add up over the six rounds, about
                // 19.7 s in all.
                ASSERT_EQ(a->Time(), b->Time()) << "round " << round << " dt " << dt;
            }
            if (!a->IsPlaying()) {  // a one-shot: start it again part way through
                a->Play();
                b->Play();
            }
        }
        EXPECT_EQ(heard.FramesMixed(), unheard.FramesMixed());
        EXPECT_TRUE(unheard.LastMix().empty());
        EXPECT_EQ(heardMixer.PlayingCount(), unheardMixer.PlayingCount());
    }
}

TEST(NullAudioDevice, UnheardNeverSynthesisesAndCapturingMixesAgain) {
    Mixer mixer;
    NullAudioDevice device(mixer, true);
    auto clip = MakeTone("tone", Waveform::Square, 220.0f, 0.5, 0.5f);
    AudioSourcePtr s = mixer.CreateSource();
    s->SetClip(clip);
    s->SetLoop(true);
    s->Play();
    EXPECT_NEAR(s->ClipLength(), 0.5, 1e-9);
    for (int i = 0; i < 30; ++i) device.Advance(1.0 / 60.0);
    EXPECT_FALSE(clip->Synthesised()) << "nothing asked for the samples";
    EXPECT_NEAR(s->Time(), 0.0, 1e-9) << "30 frames of 1/60 s: one whole loop";

    const auto dir = std::filesystem::temp_directory_path() / ("bf-unheard-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A capture needs real samples, so starting one switches the unheard device to mixing, with
    // the source still playing.
    ASSERT_TRUE(device.StartCapture((dir / "out.wav").string()));
    EXPECT_TRUE(device.MakesSamples());
    device.Advance(1.0 / 60.0);
    EXPECT_TRUE(clip->Synthesised());
    ASSERT_EQ(device.LastMix().size(), 800u * 2);
    // The square tone is made at a level of 0.5, so a peak over 0.3 shows that sound and not
    // silence was mixed.
    float peak = 0.0f;
    for (float v : device.LastMix()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.3f);
    device.StopCapture();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bf
