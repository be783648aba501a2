#pragma once
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

// A burst of coins for the interface: the coins spring out around this object and then fly to an
// interface element. Only a picture: it credits nothing.
class CoinExplosion : public bf::Component {
 public:
  std::shared_ptr<bf::Template> templateObject;  // the coin
  bf::Ref<bf::SceneObject> targetUI;             // the element the coins fly to
  bf::Ref<bf::SceneObject> targetUIcanvas;       // the canvas holding targetUI
  int amount = 40;
  float sphereRange = 4.0f;
  float delayRange = 0.0f;
  float timeToExpand = 1.0f;
  float timeToTarget = 1.5f;

  void SetExplosion();

  // The world point under targetUI on the plane of its canvas, seen through the main camera; the
  // last such point when it cannot be computed (no camera, no rectangle, parallel view).
  bf::Vec3 TargetWorldPoint();

 private:
  bf::Co FlyToTarget(bf::Ref<bf::SceneObject> coin);

  bf::Vec3 target{0.0f};
};
