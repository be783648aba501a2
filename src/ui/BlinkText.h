#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {
class Label;
}

// Fades the label on the same object in and out, blinkSpeed alpha per second of game time.
class BlinkText : public bf::Component {
 public:
  bf::Ref<bf::Label> text;
  bool increase = true;
  float blinkSpeed = 1.0f;
  bf::Color newColor{1.0f};

 protected:
  void Start() override;
  void Update() override;
};
