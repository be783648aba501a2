#pragma once
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {
class Rigidbody;
class SceneObject;
class SpringJoint;
}  // namespace bf
class Ballon;
class FakePlayer;

// The balloon attachment of one figure (model child 0/0): makes balloons from `dragger` and ties
// them to the figure's bodies.
class DragRigidbody : public bf::Component {
 public:
  std::shared_ptr<bf::Template> dragger;
  bf::Ref<bf::SceneObject> hips;
  bf::Ref<bf::SpringJoint> springJoint;

  // A new balloon tied to bodyp; fakelinked is the owning rival, nullptr for the player.
  // Returns the balloon (nullptr when there is no template or body).
  Ballon* AddBallon(bf::Rigidbody* bodyp, FakePlayer* fakelinked);
};
