#pragma once
#include "platform/tween/Tween.h"

namespace bf {
class CanvasGroup;
class RectTransform;
}  // namespace bf

// Tweens of interface values that the tweening library leaves to its users.
namespace PanelTweens {
bf::Tween Fade(bf::CanvasGroup& group, float alpha, float duration);
bf::Tween Size(bf::RectTransform& rect, bf::Vec2 size, float duration);
}  // namespace PanelTweens
