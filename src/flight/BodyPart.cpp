/*
 * Turns what a limb touches into calls on the level, balloon and audio managers. Solid hits count
 * only against a Killzone object, while trigger entries branch on the other object's tag. Several
 * limbs can report the same event, so the kill and coin paths check for repeats first.
 */
#include "flight/BodyPart.h"

#include "audio/AudioManager.h"
#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

using bf::Vec3;

void BodyPart::Awake() {
  rigid.Reset(GameObject().GetComponent<bf::Rigidbody>());
  GameObject().SetTag("BodyPart");
}

void BodyPart::Explo(const Vec3& origin) {
  // The body is the one Awake looked up on this same object; without one a coin still counts but
  // gives no tug.
  bf::Rigidbody* rb = rigid.Get();
  if (!rb) return;
  Vec3 own = GetTransform().Position();
  Vec3 toward = origin - own;
  float len = glm::length(toward);
  if (len <= 1e-6f) return;  // no direction to pull in
  rb->AddForceAtPosition(toward / len * 25000.0f, own, bf::EForceMode::Force);
}

void BodyPart::OnCollisionEnter(const bf::Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("Killzone")) return;
  BallonManager* manager = BallonManager::Instance();
  if (manager->isGameover || manager->InReviveGrace()) return;
  // A collision may carry no contact points, and then the limb's own position places the effect.
  manager->SetVfxHurt(c.ContactCount() > 0 ? c.GetContact(0).point : GetTransform().Position());
  manager->GameOver();
  AudioManager::Instance()->SfxLose();
}

void BodyPart::OnTriggerEnter(bf::Collider* other) {
  if (!other) return;
  bf::SceneObject& o = other->GameObject();
  const std::string& tag = o.Tag();
  if (tag == "EndDistanceStart") {
    LevelManager::Instance()->BreakDistanceWall();
  } else if (tag == "EndDistanceStart2") {
    LevelManager::Instance()->StartDistanceChallenge();
  } else if (tag == "end" || tag == "end2" || tag == "end3") {
    // Confetti first: the win sets isGameover, after which no confetti shows.
    BallonManager::Instance()->SetVfxConffeti(o.GetTransform().Position());
    LevelManager::Instance()->Win(tag);
  } else if (tag == "Coin") {
    // Two limbs can enter the same coin in one step; it is collected once.
    if (o.IsDestroying()) return;
    // The position is taken before Destroy because the effect and the tug below still need it.
    Vec3 coinPos = o.GetTransform().Position();
    bf::World::Current().Destroy(&o);
    BallonManager::Instance()->SetVfxCollect(coinPos);
    AudioManager::Instance()->SfxCollect();
    LevelManager::Instance()->AddCurrency(1);
    Explo(coinPos);
  }
}
