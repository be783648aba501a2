#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Click feedback: the button on the same object swells by ScaleFactor over Speed and settles back.
class ButtonOnClick : public bf::Component {
 public:
  float ScaleFactor = 1.1f;
  float Speed = 0.05f;

  // The target is the scale at the moment of the click times ScaleFactor; the bounce always ends
  // at the scale the button had when created, so quick clicks never leave it enlarged.
  void OnClickAnimation();

 protected:
  void Awake() override;

 private:
  bf::Vec3 restScale_{1.0f};
};
