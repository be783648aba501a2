/*
 * Moves the figure to a target once, when a body part enters the trigger. Awake draws a line from
 * gate to target; OnTriggerEnter sets used_ and starts Teleport, which moves the player, drops the
 * balloons, hides the figure for half a second and then shows it again.
 */
#include "flight/Teleporter.h"

#include "flight/BallonManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/tween/Tweens.h"

void Teleporter::Awake() {
  coll.Reset(GameObject().GetComponent<bf::Collider>());
  ln.Reset(GameObject().GetComponent<bf::LineRenderer>());
  if (ln && target) {
    ln->SetPositionCount(2);
    ln->SetPosition(0, GetTransform().Position());
    ln->SetPosition(1, target->GetTransform().Position());
  }
}

void Teleporter::OnTriggerEnter(bf::Collider* other) {
  if (!other || !other->GameObject().CompareTag("BodyPart")) return;
  // Several limbs enter in the same step; the gate works once.
  if (used_) return;
  used_ = true;
  StartSequence(Teleport());
}

bf::Co Teleporter::Teleport() {
  if (coll) coll->SetEnabled(false);
  bf::Tweens::ScaleTo(GetTransform(), 0.0f, 0.5f).SetEase(bf::Ease::OutBack);

  BallonManager* manager = BallonManager::Instance();
  manager->TeleportPlayerTo(target.Get());
  manager->CleanBalloon();
  if (manager->player) manager->player->SetActive(false);

  co_await bf::WaitSeconds{0.5};

  // Read again, since the pointer taken before the wait may be stale by now.
  manager = BallonManager::Instance();
  if (ln) ln->SetEnabled(false);
  if (manager->player) manager->player->SetActive(true);
  if (bf::SceneObject* exit = target.Get()) {
    bf::Ref<bf::SceneObject> exitRef(exit);
    // The exit grows to full size in 1 second, then shrinks away in 0.5.
    bf::Tweens::ScaleTo(exit->GetTransform(), 1.0f, 1.0f).SetEase(bf::Ease::OutBack).OnComplete([exitRef] {
      if (exitRef) bf::Tweens::ScaleTo(exitRef->GetTransform(), 0.0f, 0.5f).SetEase(bf::Ease::InBack);
    });
  }
}
