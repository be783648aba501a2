#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/sound/AudioClip.h"

namespace bf {

enum class Waveform { Sine, Square, Saw, Triangle };

// Attack (linear), then an exponential decay towards sustain with time constant `decay`
// (0 = hold at full level), held until the note's duration ends, then a smooth release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;

    float At(double t, double duration) const;
};

// One pitched voice. Frequencies glide exponentially from hz to hzEnd over the duration.
struct ToneSpec {
    Waveform wave = Waveform::Sine;
    double start = 0.0;     // seconds into the clip
    double duration = 0.1;  // until the release begins
    float hz = 440.0f;
    float hzEnd = 0.0f;  // 0 keeps hz
    float amplitude = 0.5f;
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float lowPassHz = 0.0f;  // 0 = unfiltered; softens square and saw voices
    float pan = 0.0f;        // -1 left .. 1 right, stereo builders only
    Envelope envelope;
};

enum class NoiseFilter { None, LowPass, BandPass, HighPass };

// White noise through an optional resonant filter whose cutoff glides from cutoffHz to cutoffEndHz.
struct NoiseSpec {
    double start = 0.0;
    double duration = 0.1;
    float amplitude = 0.5f;
    NoiseFilter filter = NoiseFilter::None;
    float cutoffHz = 2000.0f;
    float cutoffEndHz = 0.0f;  // 0 keeps cutoffHz
    float q = 0.707f;
    float pan = 0.0f;
    std::uint32_t seed = 1;
    Envelope envelope;
};

float MidiToHz(float note);

// Accumulates voices into a buffer at the mixer rate. With wrap set, anything past the end is
// folded back onto the start, which makes loops seamless: release tails of the last bar ring
// into the first. Voices are only written down as they are added; the built clip renders them,
// in order, when its samples are first needed.
class ClipBuilder {
public:
    ClipBuilder(int channels, double seconds, bool wrap = false);

    void AddTone(const ToneSpec& tone);
    void AddNoise(const NoiseSpec& noise);

    int Channels() const { return channels_; }
    std::int64_t Frames() const { return frames_; }

    // peak > 0 scales the result so its largest magnitude equals peak.
    std::shared_ptr<AudioClip> Build(std::string name, float peak = 0.0f) const;

private:
    struct Pan {
        float left, right;
    };
    static Pan PanGains(float pan);
    std::vector<float> Render(float peak) const;
    void RenderTone(const ToneSpec& tone, std::vector<float>& samples) const;
    void RenderNoise(const NoiseSpec& noise, std::vector<float>& samples) const;
    void Accumulate(std::vector<float>& samples, std::int64_t frame, float value, Pan pan) const;

    int channels_;
    std::int64_t frames_;
    bool wrap_;
    std::vector<std::variant<ToneSpec, NoiseSpec>> voices_;
};

// Quick one-voice clips.
std::shared_ptr<AudioClip> MakeTone(std::string name, Waveform wave, float hz, double seconds, float amplitude,
                                    const Envelope& envelope = {0.0f, 0.0f, 1.0f, 0.0f});
std::shared_ptr<AudioClip> MakeNoiseBurst(std::string name, double seconds, float amplitude,
                                          const Envelope& envelope = {0.001f, 0.03f, 0.0f, 0.01f},
                                          std::uint32_t seed = 1);

}  // namespace bf
