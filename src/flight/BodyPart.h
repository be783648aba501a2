#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {
class Rigidbody;
}

// On every body of a figure's ragdoll: reports kill zones, end and challenge triggers and coins.
class BodyPart : public bf::Component {
 public:
  bf::Ref<bf::Rigidbody> rigid;

  // Tugs this body toward origin for one physics step.
  void Explo(const bf::Vec3& origin);

  void OnCollisionEnter(const bf::Collision& c) override;
  void OnTriggerEnter(bf::Collider* other) override;

 protected:
  void Awake() override;
};
