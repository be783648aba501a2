/*
 * Plays one clip as a voice: the public calls change its state, and the mixer moves it on through
 * RenderLocked or SkipLocked. Both share the mixer's mutex, which the public calls take themselves
 * and the Locked methods expect to be held already. That mutex is not recursive, so a Locked
 * method that called a public one would deadlock. The play position is counted in clip frames and
 * may be fractional, and both paths must leave position, playing state and gain in step.
 */
#include "platform/sound/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace bf {
namespace {

// Gain changes are spread over this many frames (5 ms) to avoid clicks.
constexpr int kGainRampFrames = 240;

}  // namespace

AudioSource::AudioSource(std::shared_ptr<std::mutex> lock, int id) : lock_(std::move(lock)), id_(id) {}

void AudioSource::SetClip(AudioClipPtr clip) {
    std::lock_guard g(*lock_);
    clip_ = std::move(clip);
    playing_ = paused_ = false;
    position_ = 0.0;
}

AudioClipPtr AudioSource::Clip() const {
    std::lock_guard g(*lock_);
    return clip_;
}

double AudioSource::ClipLength() const {
    std::lock_guard g(*lock_);
    return clip_ ? clip_->Length() : 0.0;
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard g(*lock_);
    loop_ = loop;
}
bool AudioSource::Loop() const {
    std::lock_guard g(*lock_);
    return loop_;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard g(*lock_);
    // The finite test comes first because clamp would let a NaN through, and it would then spread
    // into the whole mix. A non-finite volume becomes silence, while a non-finite pitch becomes
    // the normal rate.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
float AudioSource::Volume() const {
    std::lock_guard g(*lock_);
    return volume_;
}

void AudioSource::SetPitch(float pitch) {
    std::lock_guard g(*lock_);
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 4.0f) : 1.0f;
}
float AudioSource::Pitch() const {
    std::lock_guard g(*lock_);
    return pitch_;
}

void AudioSource::SetMute(bool mute) {
    std::lock_guard g(*lock_);
    mute_ = mute;
}
bool AudioSource::Mute() const {
    std::lock_guard g(*lock_);
    return mute_;
}

double AudioSource::Time() const {
    std::lock_guard g(*lock_);
    return position_ / AudioClip::kSampleRate;
}
void AudioSource::SetTime(double seconds) {
    std::lock_guard g(*lock_);
    SetPositionLocked(seconds * AudioClip::kSampleRate);
}
std::int64_t AudioSource::TimeSamples() const {
    std::lock_guard g(*lock_);
    return static_cast<std::int64_t>(position_);
}
void AudioSource::SetTimeSamples(std::int64_t frame) {
    std::lock_guard g(*lock_);
    SetPositionLocked(static_cast<double>(frame));
}

// Limits a seek to the clip's last frame, so that RenderLocked can index with the position without
// checking it. In a clip of 48000 frames, a seek to 2 s asks for frame 96000 and lands on 47999.
// Without a clip the position is 0.
void AudioSource::SetPositionLocked(double frame) {
    const double last = clip_ ? static_cast<double>(std::max<std::int64_t>(0, clip_->SampleCount() - 1)) : 0.0;
    position_ = std::isfinite(frame) ? std::clamp(frame, 0.0, last) : 0.0;
}

void AudioSource::Play() {
    std::lock_guard g(*lock_);
    if (!clip_ || clip_->SampleCount() == 0) return;
    // A stopped source keeps its position, so an earlier SetTime takes effect here. A paused one
    // starts over; UnPause is the call that resumes it.
    if (playing_ || paused_) position_ = 0.0;
    playing_ = true;
    paused_ = false;
    // A fresh start takes the current volume at once; the clip's own attack shapes the onset.
    appliedGain_ = mute_ ? 0.0f : volume_;
}

void AudioSource::Stop() {
    std::lock_guard g(*lock_);
    playing_ = paused_ = false;
    position_ = 0.0;
}

void AudioSource::Pause() {
    std::lock_guard g(*lock_);
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    std::lock_guard g(*lock_);
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

bool AudioSource::IsPlaying() const {
    std::lock_guard g(*lock_);
    return playing_;
}
bool AudioSource::IsPaused() const {
    std::lock_guard g(*lock_);
    return paused_;
}

// Adds to out instead of overwriting it, since other voices may already be in the buffer.
void AudioSource::RenderLocked(float* out, int frames) {
    if (!playing_ || !clip_) return;
    const AudioClip& clip = *clip_;
    const std::int64_t n = clip.SampleCount();
    if (n == 0) {
        playing_ = false;
        return;
    }
    const float* data = clip.Samples().data();
    const bool stereo = clip.Channels() == 2;
    const float target = mute_ ? 0.0f : volume_;
    const int rampFrames = std::min(frames, kGainRampFrames);
    // The whole ramp fits into this call: going from gain 0 to 1 over 480 frames, the step is
    // 1/240, frame 0 gets 1/240 and frame 239 onwards gets 1. A call shorter than 240 frames ramps
    // faster, so the gain still arrives by its end.
    const float gainStep = (target - appliedGain_) / static_cast<float>(std::max(rampFrames, 1));
    const double step = pitch_;

    for (int i = 0; i < frames; ++i) {
        const float gain = i < rampFrames ? appliedGain_ + gainStep * static_cast<float>(i + 1) : target;
        const auto k = static_cast<std::int64_t>(position_);
        // The fraction weighs two neighbouring frames: at position 10.25, k is 10 and t is 0.25,
        // giving three quarters of frame 10 and one quarter of frame 11.
        const float t = static_cast<float>(position_ - static_cast<double>(k));
        // The neighbour past the end wraps for loops so the seam interpolates like any other sample.
        const std::int64_t k1 = k + 1 < n ? k + 1 : (loop_ ? 0 : k);
        float l, r;
        if (stereo) {
            l = data[2 * k] + t * (data[2 * k1] - data[2 * k]);
            r = data[2 * k + 1] + t * (data[2 * k1 + 1] - data[2 * k + 1]);
        } else {
            l = r = data[k] + t * (data[k1] - data[k]);
        }
        out[2 * i] += gain * l;
        out[2 * i + 1] += gain * r;

        // Once a one-shot has ended, the rest of the buffer keeps what the other voices put there.
        if (!AdvanceLocked(step, n)) break;
    }
    appliedGain_ = target;
}

// With a step of 0 the position holds still and the source goes on playing.
bool AudioSource::AdvanceLocked(double step, std::int64_t n) {
    position_ += step;
    if (position_ >= static_cast<double>(n)) {
        if (loop_) {
            // The remainder keeps the fraction, so a pitched loop does not drift: in a clip of 100
            // frames, 101.5 becomes 1.5.
            position_ = std::fmod(position_, static_cast<double>(n));
        } else {
            playing_ = false;
            position_ = 0.0;
            return false;
        }
    }
    return true;
}

void AudioSource::SkipLocked(int frames) {
    if (!playing_ || !clip_) return;
    const std::int64_t n = clip_->SampleCount();
    if (n == 0) {
        playing_ = false;
        return;
    }
    const double step = pitch_;
    const auto whole = static_cast<double>(static_cast<std::int64_t>(position_));
    // With 1000 frames, position 900 and 250 frames to skip, end is 1150: a loop lands on 150, a
    // one-shot stops at 0. Other rates and fractional positions take the loop below, whose
    // repeated additions round just as RenderLocked's do.
    if (step == 1.0 && position_ == whole && frames > 0) {
        // Whole frames at the normal rate: every step is exact, so the position is a sum.
        const auto end = static_cast<std::int64_t>(position_) + frames;
        if (end < n) {
            position_ = static_cast<double>(end);
        } else if (loop_) {
            position_ = static_cast<double>(end % n);
        } else {
            playing_ = false;
            position_ = 0.0;
        }
    } else {
        for (int i = 0; i < frames; ++i)
            if (!AdvanceLocked(step, n)) break;
    }
    // RenderLocked ends each ramp within its call, so the gain arrives here too.
    appliedGain_ = mute_ ? 0.0f : volume_;
}

}  // namespace bf
