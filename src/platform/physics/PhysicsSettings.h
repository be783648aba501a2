#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace bf {

// The scene's layer collision matrix: each entry of `ignoreLayerPairs` is a pair of layers that
// do not touch (e.g. [8, 9]: the figures' bodies pass through the balloons).
class PhysicsSettings : public Component {
 public:
  std::vector<std::vector<int>> ignoreLayerPairs;

 protected:
  void Awake() override;
};

}  // namespace bf
