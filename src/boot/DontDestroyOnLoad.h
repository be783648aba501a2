#pragma once
#include "platform/core/Component.h"

// Marks the object it sits on (its root, as the engine moves whole trees) to survive scene loads.
class DontDestroyOnLoad : public bf::Component {
 protected:
  void Awake() override;
};
