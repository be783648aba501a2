/*
 * Bounces a button when it is clicked: Awake records the resting scale and subscribes to the
 * click, and a click drops the transform's running tweens, then plays a grow step followed by a
 * return to that scale.
 */
#include "ui/ButtonOnClick.h"

#include "platform/canvas/Button.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

void ButtonOnClick::Awake() {
  restScale_ = GetTransform().LocalScale();
  if (auto* b = Owner()->GetComponent<bf::Button>()) b->onClick.AddListener([this] { OnClickAnimation(); });
}

void ButtonOnClick::OnClickAnimation() {
  bf::Transform& t = GetTransform();
  bf::Tweens::KillTweensOf(t);
  bf::Tweens::NewSequence()
      .Append(bf::Tweens::ScaleTo(t, t.LocalScale() * ScaleFactor, Speed))
      .Append(bf::Tweens::ScaleTo(t, restScale_, Speed))
      .SetTarget(Owner());
}
