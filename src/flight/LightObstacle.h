#pragma once
#include <optional>
#include <vector>

#include "flight/OptionalListCodec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace bf {
class Rigidbody;
}

// An obstacle that breaks apart when the figure hits it. Without a fragment list (missing, not
// merely empty) it shrinks away instead.
class LightObstacle : public bf::Component {
 public:
  std::optional<std::vector<bf::Ref<bf::Rigidbody>>> listFrag;

  void OnCollisionEnter(const bf::Collision& c) override;

 private:
  bf::Co Break();
};
