/*
 * Filters interleaved stereo in place while its settings move smoothly. SetCutoff only stores
 * targets; Process walks the current cutoff and the dry/wet mix towards them, calling
 * UpdateCoefficients as the cutoff moves and Step for each sample. Step keeps separate history per
 * channel, so every frame must pass through in order. There is no lock here: the mixer calls in
 * while holding its own.
 */
#include "platform/sound/LowPassFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bf {
namespace {

constexpr int kCoefficientBlock = 16;
constexpr double kGlideSeconds = 0.01;
constexpr double kCrossfadeSeconds = 0.01;
constexpr double kMinHz = 10.0;

}  // namespace

LowPassFilter::LowPassFilter(int sampleRate) : sampleRate_(sampleRate) {
    // Idle position is the top of the usable range, so a first cutoff sweeps down from "open".
    logCutoff_ = logTarget_ = std::log(0.45 * sampleRate_);
    UpdateCoefficients();
}

void LowPassFilter::SetCutoff(float hz) {
    target_ = hz;
    // The negated comparison also sends NaN to bypass, which keeps it out of the clamp and the
    // logarithm below.
    bypass_ = !(hz > 0.0f) || hz >= kBypassHz;
    const double top = 0.45 * sampleRate_;
    logTarget_ = std::log(bypass_ ? top : std::clamp<double>(hz, kMinHz, top));
}

bool LowPassFilter::IsSettled() const {
    // Exact comparison works because Process snaps the cutoff onto its target and min/max land the
    // mix exactly on 0 or 1.
    return logCutoff_ == logTarget_ && (bypass_ ? wet_ == 0.0 : wet_ == 1.0);
}

void LowPassFilter::Reset() {
    for (int c = 0; c < 2; ++c) x1_[c] = x2_[c] = y1_[c] = y2_[c] = 0.0;
    logCutoff_ = logTarget_;
    wet_ = bypass_ ? 0.0 : 1.0;
    UpdateCoefficients();
}

void LowPassFilter::UpdateCoefficients() {
    const double f = std::exp(logCutoff_);
    const double w = 2.0 * std::numbers::pi * f / sampleRate_;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::numbers::sqrt2 / 2.0);  // sin(w) / (2Q), Q = 1/sqrt(2)
    const double a0 = 1.0 + alpha;
    b0_ = (1.0 - cosw) / 2.0 / a0;
    b1_ = (1.0 - cosw) / a0;
    b2_ = b0_;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double LowPassFilter::Step(int c, double x) {
    double y = b0_ * x + b1_ * x1_[c] + b2_ * x2_[c] - a1_ * y1_[c] - a2_ * y2_[c];
    if (std::abs(y) < 1e-25) y = 0.0;  // keep denormals out of the feedback path
    x2_[c] = x1_[c];
    x1_[c] = x;
    y2_[c] = y1_[c];
    y1_[c] = y;
    return y;
}

void LowPassFilter::Process(float* io, int frames) {
    // At 48 kHz this is 1 - exp(-16/480), so each block covers about 3.3% of the remaining log
    // distance.
    const double glide = 1.0 - std::exp(-static_cast<double>(kCoefficientBlock) / (kGlideSeconds * sampleRate_));
    const double fadeStep = 1.0 / (kCrossfadeSeconds * sampleRate_);
    const double wetTarget = bypass_ ? 0.0 : 1.0;
    if (bypass_ && wet_ == 0.0 && IsSettled()) {
        // Keep the state warm so re-enabling does not start from silence.
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < 2; ++c) Step(c, io[2 * i + c]);
        }
        return;
    }
    for (int i = 0; i < frames; ++i) {
        // The block count restarts with each call, so a buffer shorter than 16 frames still gets
        // one update.
        if (i % kCoefficientBlock == 0 && logCutoff_ != logTarget_) {
            logCutoff_ += (logTarget_ - logCutoff_) * glide;
            if (std::abs(logTarget_ - logCutoff_) < 1e-3) logCutoff_ = logTarget_;  // within 0.1%
            UpdateCoefficients();
        }
        if (wet_ != wetTarget) wet_ = wetTarget > wet_ ? std::min(wetTarget, wet_ + fadeStep) : std::max(wetTarget, wet_ - fadeStep);
        for (int c = 0; c < 2; ++c) {
            const double x = io[2 * i + c];
            const double y = Step(c, x);
            // wet_ 0 gives back x, 1 gives y, and values between blend the two.
            io[2 * i + c] = static_cast<float>(x + wet_ * (y - x));
        }
    }
}

}  // namespace bf
