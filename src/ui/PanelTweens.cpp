/*
 * Builds the tweens for a group's opacity, a rectangle's size and a note's pop-up from the
 * library's general ones.
 */
#include "ui/PanelTweens.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

bf::Tween PanelTweens::Fade(bf::CanvasGroup& g, float alpha, float duration) {
  // The group is captured by reference, so it must stay alive while the tween runs.
  return bf::Tweens::To<float>(&g, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, alpha, duration);
}

bf::Tween PanelTweens::Size(bf::RectTransform& r, bf::Vec2 size, float duration) {
  return bf::Tweens::To<bf::Vec2>(&r, [&r] { return r.sizeDelta; }, [&r](bf::Vec2 s) { r.sizeDelta = s; }, size,
                                  duration);
}

void PanelTweens::PopIn(bf::Transform& t) {
  // Drops an earlier pop first, so that two do not write the same scale at once.
  bf::Tweens::KillTweensOf(t);
  t.SetLocalScale(bf::Vec3(0.0f));
  bf::Tweens::ScaleTo(t, bf::Vec3(1.0f), 0.2f).SetEase(bf::Ease::OutBack).SetUpdate(true);
}
