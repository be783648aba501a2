/*
 * Runs two tween sequences under ids of their own per instance: a delay begun on enabling, then
 * the swings that it launches. Both are killed on disabling and before a new start.
 */
#include "ui/ShakeAnimation.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

void ShakeAnimation::StopShake() {
  GetTransform().SetRotation(bf::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  bf::Tweens::Kill(Id("NotifShakeAnim"));
  bf::Tweens::Kill(Id("NotifShakeAnim2"));
}

void ShakeAnimation::OnEnable() {
  StopShake();
  bf::Tweens::NewSequence()
      .AppendInterval(StartDelay)
      .AppendCallback([this] { StartShake(); })
      .SetId(Id("NotifShakeAnim2"))
      .SetTarget(this);
}

void ShakeAnimation::StartShake() {
  bf::Transform& t = GetTransform();
  // Five equal steps, the last one back to angle 0: a RotateTime of 0.5 gives 0.1 per swing.
  const float step = RotateTime / 5.0f;
  auto seq = bf::Tweens::NewSequence();
  for (float angle : {-RotateValue, RotateValue, -RotateValue, RotateValue, 0.0f})
    seq.Append(bf::Tweens::RotateTo(t, bf::Vec3(0.0f, 0.0f, angle), step));
  seq.AppendInterval(TimeGapAfterRotate).SetLoops(Loops).SetId(Id("NotifShakeAnim")).SetTarget(this);
  if (Loops != -1) seq.OnComplete([this] { SetEnabled(false); });
}

void ShakeAnimation::OnDisable() { StopShake(); }
