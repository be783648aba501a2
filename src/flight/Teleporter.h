#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace bf {
class Collider;
class LineRenderer;
class SceneObject;
}  // namespace bf

// A one-shot gate: a body part entering it moves the figure to `target` without its balloons.
class Teleporter : public bf::Component {
 public:
  bf::Ref<bf::SceneObject> target;
  bf::Ref<bf::Collider> coll;
  bf::Ref<bf::LineRenderer> ln;

  void OnTriggerEnter(bf::Collider* other) override;

 protected:
  void Awake() override;

 private:
  bf::Co Teleport();
  bool used_ = false;
};
