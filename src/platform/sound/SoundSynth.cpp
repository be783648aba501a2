/*
 * Generates sound clips from arithmetic alone, with oscillators, seeded noise, a filter and volume
 * envelopes. A builder collects voice descriptions, and Build wraps a copy of it in a callback
 * that renders when the clip asks for samples. Rendering walks the voices in the order they were
 * added; each one shapes its signal frame by frame and adds it into one shared buffer. Scaling and
 * clamping come last, because they need the finished sum.
 */
#include "platform/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bf {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-limited step correction; keeps square and saw blips from aliasing into a harsh fizz.
double PolyBlep(double t, double dt) {
    // Just after the phase wraps. At t = 0 this returns -1, which puts the saw at 2 * 0 - 1 + 1 =
    // 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects phase in [0, 1) and dt in cycles per frame.
double Oscillate(Waveform wave, double phase, double dt) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // The falling edge sits at half a cycle, so the phase is shifted by 0.5 to bring that
            // edge to the wrap point PolyBlep corrects.
            v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return v;
        }
        case Waveform::Triangle:
            // Runs from -1 at phase 0 to 1 at 0.5 and back. It has no jump, so it needs no step
            // correction.
            return 1.0 - 4.0 * std::abs(phase - 0.5);
    }
    return 0.0;
}

// Zavalishin's trapezoidal state-variable filter: stable under cutoff sweeps.
class Svf {
public:
    // Replaces only the coefficients and keeps the filter's memory, so the cutoff can move
    // mid-voice without a click. The clamp stays below half the sample rate, where the tangent
    // would blow up.
    void Set(double hz, double q) {
        hz = std::clamp(hz, 10.0, 0.49 * kRate);
        const double g = std::tan(std::numbers::pi * hz / kRate);
        k_ = 1.0 / std::max(q, 0.1);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    void Run(double v0, double& low, double& band, double& high) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        band = v1;
        high = v0 - k_ * v1 - v2;
    }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// Covers the release as well as the body, rounded up so a partial last frame is still rendered.
std::int64_t VoiceFrames(double duration, const Envelope& e) {
    return static_cast<std::int64_t>(std::ceil((duration + std::max(0.0f, e.release)) * kRate));
}

}  // namespace

float Envelope::At(double t, double duration) const {
    if (t < 0.0) return 0.0f;
    auto held = [&](double u) {
        double level = attack > 0.0f && u < attack ? u / attack : 1.0;
        // At u == attack the exponential is 1, so decay joins the attack at full level. It
        // approaches sustain without a fixed end: with sustain 0, one decay time later the level
        // is about 0.37.
        if (u >= attack && decay > 0.0f) level = sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
        return level;
    };
    if (t < duration) return static_cast<float>(held(t));
    if (release <= 0.0f) return 0.0f;
    const double x = (t - duration) / release;
    if (x >= 1.0) return 0.0f;
    // Release starts from the level actually reached, so a note shorter than its attack doesn't
    // jump. With attack 0.1 and duration 0.05 it starts at 0.5, and halfway through the release it
    // is 0.5 * 0.25 = 0.125.
    return static_cast<float>(held(duration) * (1.0 - x) * (1.0 - x));
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Any channel count other than 2 becomes mono. At least one frame is kept, so the modulo in
// Accumulate never divides by zero.
ClipBuilder::ClipBuilder(int channels, double seconds, bool wrap)
    : channels_(channels == 2 ? 2 : 1),
      frames_(std::max<std::int64_t>(1, static_cast<std::int64_t>(std::llround(seconds * kRate)))),
      wrap_(wrap) {}

ClipBuilder::Pan ClipBuilder::PanGains(float pan) {
    // Constant-power pan, normalised so centre keeps the mono level on both sides.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    // Centre gives 1 on both sides; hard right gives 0 and about 1.41, so a panned voice can
    // exceed its own amplitude.
    return {static_cast<float>(std::cos(angle) * std::numbers::sqrt2), static_cast<float>(std::sin(angle) * std::numbers::sqrt2)};
}

void ClipBuilder::Accumulate(std::vector<float>& samples, std::int64_t frame, float value, Pan pan) const {
    if (frame < 0) return;
    if (frame >= frames_) {
        if (!wrap_) return;
        // Modulo rather than one subtraction, so a tail longer than the whole loop still lands
        // inside the buffer.
        frame %= frames_;
    }
    if (channels_ == 1) {
        samples[static_cast<std::size_t>(frame)] += value;
        return;
    }
    samples[static_cast<std::size_t>(2 * frame)] += value * pan.left;
    samples[static_cast<std::size_t>(2 * frame + 1)] += value * pan.right;
}

void ClipBuilder::AddTone(const ToneSpec& tone) { voices_.emplace_back(tone); }

void ClipBuilder::AddNoise(const NoiseSpec& noise) { voices_.emplace_back(noise); }

void ClipBuilder::RenderTone(const ToneSpec& tone, std::vector<float>& samples) const {
    const std::int64_t first = static_cast<std::int64_t>(std::llround(tone.start * kRate));
    const std::int64_t count = VoiceFrames(tone.duration, tone.envelope);
    const double hzEnd = tone.hzEnd > 0.0f ? tone.hzEnd : tone.hz;
    // Log of the frequency ratio per frame, making equal times equal intervals: 440 to 880 passes
    // about 622 halfway.
    const double glide = tone.duration > 0.0 ? std::log(hzEnd / tone.hz) / (tone.duration * kRate) : 0.0;
    const Pan pan = PanGains(tone.pan);
    Svf filter;
    if (tone.lowPassHz > 0.0f) filter.Set(tone.lowPassHz, 0.707);
    // The glide stops here, so the release rings at the final pitch.
    const auto glideEnd = static_cast<std::int64_t>(tone.duration * kRate);
    double phase = 0.0;
    double dt = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Pitch is a control signal: refreshing it every 16 samples is inaudible and much cheaper.
        if (i % 16 == 0) {
            double hz = tone.hz * std::exp(glide * static_cast<double>(std::min(i, glideEnd)));
            if (tone.vibratoSemitones != 0.0f)
                hz *= std::exp2(tone.vibratoSemitones / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
            dt = hz / kRate;
        }
        double v = Oscillate(tone.wave, phase, dt);
        // Phase is accumulated, not computed from t, so pitch changes bend the wave without
        // breaking it.
        phase += dt;
        phase -= std::floor(phase);
        if (tone.lowPassHz > 0.0f) {
            double low, band, high;
            filter.Run(v, low, band, high);
            v = low;
        }
        Accumulate(samples, first + i, static_cast<float>(v * tone.amplitude * tone.envelope.At(t, tone.duration)), pan);
    }
}

void ClipBuilder::RenderNoise(const NoiseSpec& noise, std::vector<float>& samples) const {
    const std::int64_t first = static_cast<std::int64_t>(std::llround(noise.start * kRate));
    const std::int64_t count = VoiceFrames(noise.duration, noise.envelope);
    const double endHz = noise.cutoffEndHz > 0.0f ? noise.cutoffEndHz : noise.cutoffHz;
    // Includes the release, so unlike a tone's glide the cutoff keeps sweeping through the tail.
    const double total = static_cast<double>(std::max<std::int64_t>(count, 1));
    // Xorshift never leaves zero, so a zero seed needs a substitute.
    std::uint32_t state = noise.seed ? noise.seed : 0x9E3779B9u;
    const Pan pan = PanGains(noise.pan);
    Svf filter;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // xorshift32: deterministic, so generated clips are identical on every run.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double v = static_cast<double>(state) / 2147483648.0 - 1.0;
        if (noise.filter != NoiseFilter::None) {
            if (i % 16 == 0)
                filter.Set(noise.cutoffHz * std::pow(endHz / noise.cutoffHz, static_cast<double>(i) / total), noise.q);
            double low, band, high;
            filter.Run(v, low, band, high);
            v = noise.filter == NoiseFilter::LowPass ? low : noise.filter == NoiseFilter::BandPass ? band : high;
        }
        Accumulate(samples, first + i, static_cast<float>(v * noise.amplitude * noise.envelope.At(t, noise.duration)), pan);
    }
}

// The callback holds its own copy of the builder, so the clip may outlive it and voices added
// later don't reach the clip.
std::shared_ptr<AudioClip> ClipBuilder::Build(std::string name, float peak) const {
    return std::make_shared<AudioClip>(std::move(name), channels_, frames_,
                                       [builder = *this, peak] { return builder.Render(peak); });
}

std::vector<float> ClipBuilder::Render(float peak) const {
    std::vector<float> out(static_cast<std::size_t>(frames_ * channels_), 0.0f);
    for (const auto& voice : voices_) {
        if (const auto* tone = std::get_if<ToneSpec>(&voice))
            RenderTone(*tone, out);
        else
            RenderNoise(std::get<NoiseSpec>(voice), out);
    }
    if (peak > 0.0f) {
        float largest = 0.0f;
        for (float v : out) largest = std::max(largest, std::abs(v));
        // A silent buffer has nothing to scale and would divide by zero.
        if (largest > 0.0f) {
            const float scale = peak / largest;
            for (float& v : out) v *= scale;
        }
    }
    // Without a peak, overlapping voices are clipped here: two at 0.7 in step sum to 1.4 and
    // become 1.
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

std::shared_ptr<AudioClip> MakeTone(std::string name, Waveform wave, float hz, double seconds, float amplitude,
                                    const Envelope& envelope) {
    ClipBuilder b(1, seconds);
    ToneSpec t;
    t.wave = wave;
    t.hz = hz;
    // The release is taken out of the requested length so the tail fits: 0.5 s with a 0.1 s
    // release leaves a 0.4 s body.
    t.duration = seconds - std::max(0.0f, envelope.release);
    t.amplitude = amplitude;
    t.envelope = envelope;
    b.AddTone(t);
    return b.Build(std::move(name));
}

std::shared_ptr<AudioClip> MakeNoiseBurst(std::string name, double seconds, float amplitude, const Envelope& envelope,
                                          std::uint32_t seed) {
    ClipBuilder b(1, seconds);
    NoiseSpec n;
    n.duration = seconds - std::max(0.0f, envelope.release);
    n.amplitude = amplitude;
    n.envelope = envelope;
    n.seed = seed;
    b.AddNoise(n);
    return b.Build(std::move(name));
}

}  // namespace bf
