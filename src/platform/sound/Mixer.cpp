/*
 * Keeps the list of voices and turns them into one stereo buffer, or moves them on silently. Mix
 * sums the voices, then applies master gain, low-pass filter and clamp in that order; Skip
 * advances the same playback state without output. The mutex is shared with every source, so a
 * voice cannot change halfway through a buffer.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace bf {

Mixer::Mixer() : lock_(std::make_shared<std::mutex>()), lowPass_(kSampleRate) {}

AudioSourcePtr Mixer::CreateSource() {
    // Must run before the lock is taken, since it locks the same non-recursive mutex.
    ReleaseUnused();
    std::lock_guard g(*lock_);
    auto source = std::make_shared<AudioSource>(lock_, nextId_++);
    sources_.push_back(source);
    return source;
}

void Mixer::DestroySource(const AudioSourcePtr& source) {
    if (!source) return;
    AudioSourcePtr keep;  // released after unlocking so the clip is freed outside the lock
    std::lock_guard g(*lock_);
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    // Handles held elsewhere then report the source as stopped.
    source->playing_ = source->paused_ = false;
    keep = std::move(*it);
    sources_.erase(it);
}

void Mixer::ReleaseUnused() {
    // Declared outside the inner block, so the dropped sources are destroyed after the mutex is
    // released and a running mix does not wait for clip memory to be freed.
    std::vector<AudioSourcePtr> dropped;
    {
        std::lock_guard g(*lock_);
        // use_count cannot grow while we hold the lock: the list is the only way to reach an
        // otherwise unowned source. Unowned sources still playing are kept, so a one-shot can be
        // fired and forgotten.
        auto it = std::stable_partition(sources_.begin(), sources_.end(),
                                        [](const AudioSourcePtr& s) { return s.use_count() > 1 || s->playing_; });
        dropped.assign(std::make_move_iterator(it), std::make_move_iterator(sources_.end()));
        sources_.erase(it, sources_.end());
    }
}

std::size_t Mixer::SourceCount() const {
    std::lock_guard g(*lock_);
    return sources_.size();
}

std::size_t Mixer::PlayingCount() const {
    std::lock_guard g(*lock_);
    return static_cast<std::size_t>(
        std::count_if(sources_.begin(), sources_.end(), [](const AudioSourcePtr& s) { return s->playing_; }));
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    std::lock_guard g(*lock_);
    for (const AudioSourcePtr& s : sources_) s->RenderLocked(out, frames);

    const int ramp = std::min(frames, 240);
    // Going from 1 to 0.5 over 240 frames, the step is -1/480 and frame 239 reaches 0.5. The early
    // return above keeps ramp from being 0.
    const float step = (masterVolume_ - appliedMaster_) / static_cast<float>(ramp);
    for (int i = 0; i < frames; ++i) {
        const float gain = i < ramp ? appliedMaster_ + step * static_cast<float>(i + 1) : masterVolume_;
        out[2 * i] *= gain;
        out[2 * i + 1] *= gain;
    }
    appliedMaster_ = masterVolume_;

    lowPass_.Process(out, frames);
    // The clamp comes last because summed voices can exceed full scale and the filter can
    // overshoot: two peaks of 0.8 add up to 1.6 and leave as 1.
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard g(*lock_);
    for (const AudioSourcePtr& s : sources_) s->SkipLocked(frames);
    // Mix would have finished its ramp by now, so a later Mix starts from the full master volume.
    appliedMaster_ = masterVolume_;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard g(*lock_);
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float Mixer::MasterVolume() const {
    std::lock_guard g(*lock_);
    return masterVolume_;
}

void Mixer::SetLowPassCutoff(float hz) {
    std::lock_guard g(*lock_);
    lowPass_.SetCutoff(hz);
}

float Mixer::LowPassCutoff() const {
    std::lock_guard g(*lock_);
    return lowPass_.Cutoff();
}

bool Mixer::LowPassActive() const {
    std::lock_guard g(*lock_);
    return !lowPass_.IsBypassed();
}

}  // namespace bf
