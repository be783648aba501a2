#pragma once
#include <functional>

#include "platform/sound/AudioSystem.h"

// Volume and pitch moves of a sound source on the tween system. The tween ends quietly with the
// source. A duration of zero or less sets the value at once and runs onDone straight away.
void FadeVolume(bf::SoundSource& source, float volume, float seconds, std::function<void()> onDone = {});
void TweenPitch(bf::SoundSource& source, float pitch, float seconds);
