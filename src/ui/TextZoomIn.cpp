/*
 * Plays a zoom, after an optional delay, when the element is enabled: one component grows it from
 * nothing, the other shrinks it from a large size while fading its label in. DoAnimation marks a
 * sequence under way, and its last callback clears it.
 */
#include "ui/TextZoomIn.h"

#include "platform/canvas/Label.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

void TextZoomIn::Awake() { OriginalScale = GetTransform().LocalScale(); }

void TextZoomIn::OnEnable() {
  if (DoAnimation) return;
  DoAnimation = true;
  bf::Transform& t = GetTransform();
  bf::Tweens::NewSequence()
      .AppendInterval(Delay)
      .AppendCallback([&t] { t.SetLocalScale(bf::Vec3(0.0f)); })
      .Append(bf::Tweens::ScaleTo(t, OriginalScale, ZoomInTime).SetEase(EaseType))
      .AppendCallback([this] { DoAnimation = false; })
      .SetTarget(this);
}

void TextZoomOutIn::Awake() {
  // A scale set in the scene data wins over the transform's own.
  if (OriginalScale == bf::Vec3(0.0f)) OriginalScale = GetTransform().LocalScale();
}

void TextZoomOutIn::SetLabelAlpha(float a) {
  if (auto* l = Owner()->GetComponent<bf::Label>()) l->color.a = a;
}

void TextZoomOutIn::OnEnable() {
  if (DoAnimation) return;
  DoAnimation = true;
  bf::Transform& t = GetTransform();
  auto* label = Owner()->GetComponent<bf::Label>();
  auto seq = bf::Tweens::NewSequence();
  seq.AppendInterval(Delay).AppendCallback([this, &t] {
    t.SetLocalScale(LargeZoomValue);
    SetLabelAlpha(0.0f);
  });
  seq.Append(bf::Tweens::ScaleTo(t, OriginalScale, ZoomInTime).SetEase(EaseType));
  // Join runs the fade alongside the scaling; without a label only the scaling plays.
  if (label)
    seq.Join(bf::Tweens::To<float>(label, [label] { return label->color.a; }, [label](float a) { label->color.a = a; },
                                   1.0f, TextFadeInTime));
  seq.AppendCallback([this] { DoAnimation = false; }).SetTarget(this);
}

void TextZoomOutIn::OnDisable() {
  // Leaves the pose the next zoom starts from, so the element does not show at full size during
  // Delay.
  GetTransform().SetLocalScale(LargeZoomValue);
  SetLabelAlpha(0.0f);
}
