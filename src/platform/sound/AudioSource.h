#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/sound/AudioClip.h"

namespace bf {

// One voice of the mixer. Created by Mixer::CreateSource and shared with the caller; every setter
// and getter takes the mixer's lock, so it is safe to call while a device callback mixes.
// Play position and volume semantics:
// - Play() starts at the current position when stopped (0 unless SetTime was called), and
//   restarts from 0 when already playing or paused.
// - A non-looping source stops by itself once the position passes the clip's end and rewinds to 0.
// - Volume and mute changes are ramped over a few milliseconds by the mixer, so tweens can
//   drive SetVolume every frame without zipper noise.
class AudioSource {
public:
    explicit AudioSource(std::shared_ptr<std::mutex> lock, int id);

    int Id() const { return id_; }

    // Changing the clip stops the source and rewinds it.
    void SetClip(AudioClipPtr clip);
    AudioClipPtr Clip() const;
    double ClipLength() const;  // seconds; 0 without a clip

    void SetLoop(bool loop);
    bool Loop() const;
    void SetVolume(float volume);  // clamped to [0, 1]
    float Volume() const;
    void SetPitch(float pitch);  // playback rate, clamped to [0, 4]; 2 plays an octave up in half the time
    float Pitch() const;
    void SetMute(bool mute);
    bool Mute() const;

    double Time() const;  // seconds into the clip
    void SetTime(double seconds);
    std::int64_t TimeSamples() const;
    void SetTimeSamples(std::int64_t frame);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;  // false while paused
    bool IsPaused() const;

private:
    friend class Mixer;
    // Adds this voice into interleaved stereo; the mixer holds the lock.
    void RenderLocked(float* out, int frames);
    // Moves the play position, state and gain as RenderLocked would, without making a sample.
    void SkipLocked(int frames);
    // One frame on: false once a non-looping source has run off its clip's end (and stopped).
    bool AdvanceLocked(double step, std::int64_t n);
    void SetPositionLocked(double frame);

    std::shared_ptr<std::mutex> lock_;
    int id_;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;  // in clip frames, fractional while pitched
    float appliedGain_ = 0.0f;
};

using AudioSourcePtr = std::shared_ptr<AudioSource>;

}  // namespace bf
