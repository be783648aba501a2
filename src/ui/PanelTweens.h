#pragma once
#include "platform/tween/Tween.h"

namespace bf {
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace bf

// Tweens of interface values that the tweening library leaves to its users.
namespace PanelTweens {
bf::Tween Fade(bf::CanvasGroup& group, float alpha, float duration);
bf::Tween Size(bf::RectTransform& rect, bf::Vec2 size, float duration);
// A note popping up: grown from nothing with a little overshoot, in real time (it shows over a
// paused game too).
void PopIn(bf::Transform& t);
}  // namespace PanelTweens
