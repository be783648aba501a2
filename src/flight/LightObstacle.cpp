/*
 * Removes an obstacle after an object tagged BodyPart hits it. With a fragment list, even an empty
 * one, Break frees the pieces to physics and later destroys the owner; with none, the obstacle
 * shrinks as a whole.
 */
#include "flight/LightObstacle.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

void LightObstacle::OnCollisionEnter(const bf::Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("BodyPart")) return;
  if (listFrag) {
    StartSequence(Break());
    return;
  }
  bf::Ref<bf::SceneObject> self(Owner());
  bf::Tweens::ScaleTo(GetTransform(), 0.0f, 0.5f).SetDelay(2.0f).OnComplete([self] {
    if (self) bf::World::Current().Destroy(self.Get());
  });
}

bf::Co LightObstacle::Break() {
  co_await bf::WaitSeconds{1.0};
  if (auto* own = GameObject().GetComponent<bf::Collider>()) own->SetEnabled(false);
  if (listFrag) {
    for (auto& frag : *listFrag) {
      bf::Rigidbody* rb = frag.Get();
      if (!rb) continue;
      rb->isKinematic = false;
      bf::Tweens::ScaleTo(rb->GetTransform(), 0.0f, 0.5f).SetDelay(1.0f);
    }
  }
  // Outlasts the fragments' shrinking, which ends 1.0 + 0.5 = 1.5 seconds after it was started.
  co_await bf::WaitSeconds{2.0};
  bf::World::Current().Destroy(Owner());
}
