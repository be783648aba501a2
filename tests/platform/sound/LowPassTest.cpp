#include <gtest/gtest.h>

#include <cmath>

#include "platform/sound/Mixer.h"
#include "platform/sound/NullAudioDevice.h"
#include "platform/sound/SoundSynth.h"
#include "platform/sound/SoundTestUtil.h"

namespace bf {
namespace {

using soundtest::MaxStep;
using soundtest::Rms;

// Level of a looping tone after the listener filter, relative to the same tone unfiltered.
double FilteredRatio(float toneHz, float cutoffHz) {
    Mixer mixer;
    NullAudioDevice device(mixer);
    AudioSourcePtr s = mixer.CreateSource();
    s->SetClip(MakeTone("tone", Waveform::Sine, toneHz, 1.0, 0.5f));
    s->SetLoop(true);
    s->Play();
    device.Advance(0.5);
    const double dry = Rms(device.LastMix(), 0);
    mixer.SetLowPassCutoff(cutoffHz);
    device.Advance(0.2);  // let the cutoff glide settle
    device.Advance(0.5);
    return Rms(device.LastMix(), 0) / dry;
}

TEST(LowPass, ButterworthResponse) {
    struct Case {
        float tone, cutoff;
        double lo, hi;
    };
    const Case cases[] = {
        {5000.0f, 500.0f, 0.0, 0.02},      // a decade above: -40 dB
        {100.0f, 500.0f, 0.99, 1.001},     // passband stays at unity
        {500.0f, 500.0f, 0.68, 0.73},      // -3 dB at the cutoff, the Butterworth signature
        {1000.0f, 500.0f, 0.22, 0.27},     // an octave above: about -12 dB
        {5000.0f, 22000.0f, 0.9999, 1.0001},  // bypass
        {5000.0f, 0.0f, 0.9999, 1.0001},      // off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tone << " Hz through " << c.cutoff << " Hz");
        const double ratio = FilteredRatio(c.tone, c.cutoff);
        EXPECT_GE(ratio, c.lo);
        EXPECT_LE(ratio, c.hi);
    }
}

TEST(LowPass, CutoffChangesAtRunTimeDoNotClick) {
    Mixer mixer;
    NullAudioDevice device(mixer);
    AudioSourcePtr s = mixer.CreateSource();
    s->SetClip(MakeTone("tone", Waveform::Sine, 200.0f, 1.0, 0.5f));
    s->SetLoop(true);
    s->Play();
    device.Advance(0.1);
    // A 200 Hz sine at 0.5 never moves more than 0.0131 per sample.
    const float natural = 0.5f * 2.0f * 3.14159265f * 200.0f / 48000.0f;
    float worst = 0.0f;
    float previous = device.LastMix()[device.LastMix().size() - 2];
    const float cutoffs[] = {300.0f, 22000.0f, 250.0f, 8000.0f, 150.0f, 0.0f, 400.0f, 22000.0f};
    for (int frame = 0; frame < 64; ++frame) {
        mixer.SetLowPassCutoff(cutoffs[frame % 8]);
        device.Advance(1.0 / 60.0);
        worst = std::max(worst, MaxStep(device.LastMix(), 0, previous));
        previous = device.LastMix()[device.LastMix().size() - 2];
    }
    EXPECT_LT(worst, natural * 1.25f);
    EXPECT_FALSE(mixer.LowPassActive());
    EXPECT_EQ(mixer.LowPassCutoff(), 22000.0f);
}

TEST(LowPass, SettledBypassIsBitExact) {
    LowPassFilter filter;
    filter.SetCutoff(300.0f);
    std::vector<float> noise(2 * 4800);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::sin(static_cast<float>(i) * 0.37f) * 0.5f;
    // Each pass filters a fresh copy of the noise.
    auto filtered = [&] {
        std::vector<float> work(noise);
        filter.Process(work.data(), 4800);
        return work;
    };
    EXPECT_NE(filtered(), noise);
    filter.SetCutoff(22000.0f);
    EXPECT_FALSE(filter.IsSettled());
    for (int i = 0; i < 2; ++i) filtered();  // glide up and crossfade out, well under 0.2 s
    EXPECT_TRUE(filter.IsSettled());
    EXPECT_EQ(filtered(), noise);
}

}  // namespace
}  // namespace bf
