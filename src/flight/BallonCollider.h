#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Ballon;

// Contact listener on a balloon body (the balloon root's child 0, layer 9).
class BallonCollider : public bf::Component {
 public:
  bf::Ref<Ballon> linkedBallon;

  // The linked balloon is no longer invulnerable.
  bool CanPop() const;

  void OnCollisionEnter(const bf::Collision& c) override;
  void OnTriggerEnter(bf::Collider* other) override;
  void OnTriggerExit(bf::Collider* other) override;

 protected:
  void Awake() override;
};
