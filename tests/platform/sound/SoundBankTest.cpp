/*
 * Checks generated sounds by measuring their samples: loudness, length, start and tail, loop seam
 * and pitch movement. Clips come from SoundBank, either through Make or cached through Get, and
 * are measured with a local RMS helper and the shared crossing counter. The last two tests turn to
 * lazy clips, whose length and channel count are known at once while the first read of samples
 * runs the synthesis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/sound/SoundBank.h"
#include "platform/sound/SoundTestUtil.h"

namespace bf {
namespace {

// Pools the channels of frames from up to, but not including, to, hence the division by frames
// times channels. The range must not be empty, since 0 / 0 gives NaN.
double RmsOf(const AudioClip& clip, std::int64_t from, std::int64_t to) {
    double sum = 0.0;
    for (std::int64_t f = from; f < to; ++f)
        for (int c = 0; c < clip.Channels(); ++c) sum += double(clip.Sample(f, c)) * clip.Sample(f, c);
    return std::sqrt(sum / double((to - from) * clip.Channels()));
}

TEST(SoundBank, EveryNamedSoundIsUsable) {
    for (const std::string& name : SoundBank::Names()) {
        SCOPED_TRACE(name);
        const auto clip = SoundBank::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        const bool music = name.rfind("music_", 0) == 0;
        EXPECT_EQ(clip->Channels(), music ? 2 : 1);
        if (music) {
            EXPECT_GE(clip->Length(), 8.0);
            EXPECT_LE(clip->Length(), 16.0);
        } else {
            EXPECT_GE(clip->Length(), 0.02);
            EXPECT_LE(clip->Length(), 2.0);
        }
        float peak = 0.0f;
        // Tracked apart from the peak because std::max(peak, NaN) returns peak, so a NaN sample
        // would slip past the loudness limits.
        bool finite = true;
        for (float v : clip->Samples()) {
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_TRUE(finite);
        EXPECT_GT(peak, 0.4f);
        EXPECT_LE(peak, 0.9f);
        // Effects start promptly and fade to silence instead of being cut off.
        if (!music) {
            const std::int64_t n = clip->SampleCount();
            // 2400 frames are 50 ms at 48 kHz. An effect may be as short as 0.02 s, 960 frames, so
            // the window is cut to the clip.
            EXPECT_GT(RmsOf(*clip, 0, std::min<std::int64_t>(n, 2400)), 0.01) << "silent start";
            EXPECT_LT(std::abs(clip->Sample(n - 1, 0)), 0.01f) << "cut-off tail";
        }
    }
    EXPECT_EQ(SoundBank::Make("sfx_nothing"), nullptr);
}

TEST(SoundBank, MusicLoopsAreSeamless) {
    for (const char* name : {"music_level", "music_menu"}) {
        SCOPED_TRACE(name);
        const auto clip = SoundBank::Make(name);
        const std::int64_t n = clip->SampleCount();
        for (int c = 0; c < 2; ++c) {
            float biggestStep = 0.0f;
            for (std::int64_t f = 1; f < n; ++f)
                biggestStep = std::max(biggestStep, std::abs(clip->Sample(f, c) - clip->Sample(f - 1, c)));
            // On a wrap the last frame is followed by frame 0, so that jump may be no larger than
            // the largest step inside the clip.
            EXPECT_LE(std::abs(clip->Sample(0, c) - clip->Sample(n - 1, c)), biggestStep);
        }
        // Tails of the last bar ring into the first, so the first bar opens as full as the second.
        const std::int64_t bar = n / 4;
        // Compares 0.2 s at the start of two bars; with the 460800 frames of music_level the
        // second window is 115200 to 124800.
        const double first = RmsOf(*clip, 0, 9600), second = RmsOf(*clip, bar, bar + 9600);
        EXPECT_GT(first / second, 0.75);
        EXPECT_LT(first / second, 1.33);
        EXPECT_GT(RmsOf(*clip, 0, n), 0.05);
    }
}

TEST(SoundBank, SqueakRisesAndPopIsFrontLoaded) {
    const auto squeak = SoundBank::Squeak();
    const std::int64_t third = squeak->SampleCount() / 3;
    const std::vector<float>& s = squeak->Samples();
    // The last third is mostly release tail, so compare the opening third with the middle one.
    const std::vector<float> first(s.begin(), s.begin() + third);
    const std::vector<float> middle(s.begin() + third, s.begin() + 2 * third);
    // Both slices hold the same number of frames, so their crossing counts compare as average
    // frequencies.
    EXPECT_GT(soundtest::RisingCrossings(middle, 1, 0), 1.3 * soundtest::RisingCrossings(first, 1, 0));

    const auto pop = SoundBank::Pop();
    EXPECT_GT(RmsOf(*pop, 0, 2400), 4.0 * RmsOf(*pop, 2400, pop->SampleCount()));
}

TEST(SoundBank, CachedClipsAreSharedAndDeterministic) {
    SoundBank bank;
    const AudioClipPtr a = bank.Get("sfx_collect");
    EXPECT_EQ(bank.Get("sfx_collect"), a);
    EXPECT_EQ(bank.Get("nope"), nullptr);
    EXPECT_EQ(SoundBank::Make("sfx_puncture")->Samples(), SoundBank::Make("sfx_puncture")->Samples());
}

// Generated clips know their length before their samples exist, and make them once however many
// threads ask at the same moment.
TEST(SoundBank, ClipsAreMadeOnFirstUseOnly) {
    const auto music = SoundBank::Make("music_level");
    EXPECT_FALSE(music->Synthesised());
    EXPECT_EQ(music->SampleCount(), 460800);  // 9.6 s
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_FALSE(music->Synthesised());

    const auto pop = SoundBank::Make("sfx_puncture");
    std::vector<const std::vector<float>*> seen(4, nullptr);
    std::vector<std::thread> threads;
    // The vector is sized before the threads start, so each writes its own slot; i is captured by
    // value because the loop goes on changing it.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &pop->Samples(); });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(pop->Synthesised());
    for (const auto* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(seen[0]->size(), static_cast<std::size_t>(pop->SampleCount()));
}

TEST(AudioClip, LazyClipRefusesAWrongLengthAndKeepsItsName) {
    int calls = 0;
    AudioClip ok("ok", 2, 3, [&] {
        ++calls;
        return std::vector<float>(6, 0.25f);
    });
    EXPECT_EQ(ok.Length(), 3.0 / AudioClip::kSampleRate);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ok.Sample(2, 1), 0.25f);
    EXPECT_EQ(ok.Sample(0, 0), 0.25f);
    EXPECT_EQ(calls, 1);
    AudioClip bad("bad", 1, 10, [] { return std::vector<float>(3); });
    // Ten mono frames need 10 floats but the function returns 3; construction passes and the first
    // read throws.
    EXPECT_THROW(bad.Samples(), std::logic_error);
    EXPECT_THROW(AudioClip("none", 1, 10, AudioClip::Synth{}), std::invalid_argument);
}

}  // namespace
}  // namespace bf
