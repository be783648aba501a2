#pragma once

namespace bf {

// Two-pole Butterworth low-pass (RBJ biquad, Q = 1/sqrt(2)) on interleaved stereo.
// The cutoff glides towards its target in the log domain (about 10 ms time constant) and the
// coefficients are refreshed every few samples, so run-time changes do not click. A cutoff at or
// above kBypassHz (or <= 0) crossfades to the dry signal; the filter keeps running meanwhile so
// switching back in is smooth too.
class LowPassFilter {
public:
    static constexpr float kBypassHz = 22000.0f;

    explicit LowPassFilter(int sampleRate = 48000);

    void SetCutoff(float hz);
    float Cutoff() const { return target_; }
    bool IsBypassed() const { return bypass_; }
    // True once the glide and crossfade have settled: output equals input when bypassed.
    bool IsSettled() const;

    void Process(float* interleaved, int frames);
    void Reset();

private:
    void UpdateCoefficients();
    double Step(int channel, double x);

    int sampleRate_;
    float target_ = kBypassHz;
    bool bypass_ = true;
    double logCutoff_;      // current, gliding
    double logTarget_;
    double wet_ = 0.0;      // 0 = dry, 1 = filtered
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_[2] = {0, 0}, x2_[2] = {0, 0}, y1_[2] = {0, 0}, y2_[2] = {0, 0};
};

}  // namespace bf
