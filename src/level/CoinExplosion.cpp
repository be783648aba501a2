/*
 * Plays a burst of coins that spread from this object and then fly to a point under an interface
 * element. SetExplosion spawns them and tweens each outwards; when a tween ends, FlyToTarget moves
 * that coin a step per frame towards TargetWorldPoint and destroys it on arrival.
 */
#include "level/CoinExplosion.h"

#include <algorithm>

#include "platform/canvas/RectTransform.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

void CoinExplosion::SetExplosion() {
  if (!templateObject || !templateObject->Root()) return;
  const bf::Vec3 origin = GetTransform().Position();
  bf::Ref<CoinExplosion> self(this);
  for (int i = 0; i < amount; ++i) {
    bf::SceneObject* coin = bf::World::Current().Instantiate(*templateObject->Root(), origin, bf::QuatIdentity());
    if (!coin) continue;
    bf::Ref<bf::SceneObject> ref(coin);
    bf::Tweens::MoveTo(coin->GetTransform(), origin + bf::Random::InsideUnitSphere() * sphereRange, timeToExpand)
        .SetDelay(bf::Random::Range(0.0f, delayRange))
        .OnComplete([self, ref] {
          if (self) self->StartSequence(self->FlyToTarget(ref));
        });
  }
}

bf::Co CoinExplosion::FlyToTarget(bf::Ref<bf::SceneObject> coin) {
  if (!coin) co_return;
  const bf::Vec3 from = coin->GetTransform().Position();
  float elapsed = 0.0f;
  while (elapsed < timeToTarget) {
    elapsed += bf::Time::DeltaTime();
    // The element may move (layout, resolution), so it is looked up every frame.
    const bf::Vec3 to = TargetWorldPoint();
    // With timeToTarget 1.5, an elapsed 0.75 puts the coin halfway; the clamp keeps a long last
    // frame from overshooting.
    const float k = timeToTarget > 0.0f ? std::min(elapsed / timeToTarget, 1.0f) : 1.0f;
    if (!coin) co_return;
    coin->GetTransform().SetPosition(from + (to - from) * k);
    co_await bf::NextFrame{};
  }
  if (coin) bf::World::Current().Destroy(coin.Get());
}

bf::Vec3 CoinExplosion::TargetWorldPoint() {
  bf::Camera* cam = bf::Camera::Main();
  auto* rect = targetUI ? targetUI->GetComponent<bf::RectTransform>() : nullptr;
  if (!cam || !rect) return target;
  bf::Vec3 planePoint(0.0f);
  bf::Vec3 planeNormal(0.0f, 0.0f, 1.0f);
  if (targetUIcanvas) {
    planePoint = targetUIcanvas->GetTransform().Position();
    // The canvas's local z axis, turned by its rotation, is the plane's normal.
    planeNormal = targetUIcanvas->GetTransform().Rotation() * planeNormal;
  }
  bf::Vec3 hit;
  // target changes only on a hit, so a failed projection returns the previous point, or the origin
  // if none has been found yet.
  if (cam->ScreenPointToPlane(rect->ScreenPivot(), planePoint, planeNormal, hit)) target = hit;
  return target;
}
