/*
 * Turns physics contacts of a balloon's body into actions on the Ballon that owns it: kill zones
 * and end zones pop it, and a fan's trigger sets the influenceDirection that the balloon's flight
 * loop adds to its target until the body leaves.
 */
#include "flight/BallonCollider.h"

#include "flight/Ballon.h"
#include "flight/BallonManager.h"
#include "flight/Fan.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

void BallonCollider::Awake() {
  // The Ballon sits on the parent, the balloon's root; with no parent the link stays empty and the
  // handlers return early.
  bf::SceneObject* parent = GameObject().Parent();
  linkedBallon.Reset(parent ? parent->GetComponent<Ballon>() : nullptr);
}

bool BallonCollider::CanPop() const { return linkedBallon && !linkedBallon->isInvulnerable; }

void BallonCollider::OnCollisionEnter(const bf::Collision& c) {
  if (!linkedBallon || !c.gameObject) return;
  if (!c.gameObject->CompareTag("Killzone")) return;
  // Hazards burst a balloon whatever its age, but not the player's during a revive's grace.
  if (!linkedBallon->fakeLinked && BallonManager::Instance()->InReviveGrace()) return;
  linkedBallon->Kill(false, false);
}

void BallonCollider::OnTriggerEnter(bf::Collider* other) {
  if (!linkedBallon || !other) return;
  bf::SceneObject& o = other->GameObject();
  if (o.CompareTag("endZone")) {
    // Neither invulnerability nor the revive grace holds an end zone back.
    linkedBallon->Kill(false, false);
  } else if (o.CompareTag("Fan")) {
    if (Fan* fan = o.GetComponent<Fan>()) linkedBallon->influenceDirection = fan->direction;
  }
}

void BallonCollider::OnTriggerExit(bf::Collider* other) {
  if (!linkedBallon || !other) return;
  if (other->GameObject().CompareTag("Fan")) linkedBallon->influenceDirection = bf::Vec3(0.0f);
}
