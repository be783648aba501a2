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
  // The dimmest it gets: above 0 the text never quite goes, so its box never stands empty.
  float minAlpha = 0.0f;
  bf::Color newColor{1.0f};

 protected:
  void Start() override;
  void Update() override;
};
