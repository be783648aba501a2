/*
 * Exercises the audio devices that pull sound out of a Mixer. The null device mixes as many frames
 * as the time passed to Advance is worth at 48000 a second, so its tests count frames exactly. The
 * SDL tests choose a driver through an environment variable, one to force the fallback and one to
 * play in real time. Captures are written to temporary WAV files and read back once the device has
 * finished them.
 */
#include <gtest/gtest.h>

#include <chrono>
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

namespace bf {
namespace {

// Collects sound log lines for as long as it lives. The sink holds a pointer to this object, so
// the destructor must remove it. Tests declare it first, which makes it the last to be destroyed
// and lets it catch lines logged while the device closes.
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

TEST(NullAudioDevice, AdvancesByGameTimeWithFractionCarry) {
    Mixer mixer;
    NullAudioDevice device(mixer);
    // At 60 steps a second each step is 48000 / 60 = 800 whole frames, so this loop needs no
    // carry. The next one does: dropping the fraction would give 70 * 685 = 47950 frames instead
    // of 48000.
    for (int i = 0; i < 60; ++i) device.Advance(1.0 / 60.0);
    EXPECT_EQ(device.FramesMixed(), 48000);
    for (int i = 0; i < 70; ++i) device.Advance(1.0 / 70.0);  // 685.71 frames per step
    EXPECT_EQ(device.FramesMixed(), 96000);
    // Zero and negative time mix nothing, and they also empty LastMix, so the previous step's
    // sound is not taken for new.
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
    device.Advance(90.5);
    EXPECT_EQ(device.FramesMixed(), 90 * 48000 + 24000);
    // Two samples per frame, one for each channel: the remaining 0.5 s is 24000 frames, or 48000
    // floats.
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
        // This cast is unchecked and relies on the Backend() assertion above. LastMix is read
        // through the concrete type.
        auto* null = static_cast<NullAudioDevice*>(device.get());
        AudioSourcePtr s = mixer.CreateSource();
        s->SetClip(MakeTone("tone", Waveform::Sine, 440.0f, 0.25, 0.5f));
        s->Play();
        // Thirty steps make 0.5 s, twice the length of the clip, so the comparison covers the tone
        // and the silence after it. LastMix holds one step only and must be collected after each.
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
    // Advancing must still work when the capture file could not be opened.
    device->Advance(0.1);
}

TEST(SdlAudioDevice, FallsBackToNullWhenNoDeviceOpens) {
    LogCapture log;
    // SDL reads this variable when its audio starts, so it is set only around the opening and then
    // removed, to keep it from affecting later tests.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Mixer mixer;
    auto device = OpenAudioDevice(mixer, {AudioBackend::Sdl, ""});
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(device->Backend(), AudioBackend::Null);
    EXPECT_TRUE(log.Contains("falling back to the null device"));

    // The fallback really plays: clip ends follow Advance.
    AudioSourcePtr s = mixer.CreateSource();
    s->SetClip(MakeTone("tone", Waveform::Sine, 440.0f, 0.1, 0.5f));
    s->Play();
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
    // At 48000 frames a second this clip is 0.1 * 48000 = 4800 frames, the least the capture must
    // contain.
    s->SetClip(MakeTone("tone", Waveform::Sine, 440.0f, 0.1, 0.5f));
    s->Play();
    // The limit keeps the test from hanging if the driver stops asking for audio. The clip itself
    // needs only about 0.1 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        device->Advance(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(s->IsPlaying());
    // The capture is ended before the file is read, because the device is still open here and its
    // closing cannot be relied on to finish the file.
    device->StopCapture();
    const WavData wav = ReadWavFile(path);
    std::filesystem::remove(path);
    // The capture holds at least the whole clip.
    EXPECT_GE(wav.Frames(), 4800);
    device.reset();
}

}  // namespace
}  // namespace bf
