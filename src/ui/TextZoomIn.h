#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

// Grows the element from nothing to its scale each time it is enabled (titles of the end screens).
class TextZoomIn : public bf::Component {
 public:
  bf::Vec3 OriginalScale{1.0f};
  float ZoomInTime = 0.2f;
  float Delay = 0.0f;
  bf::Ease EaseType = bf::Ease::InOutBack;
  bool DoAnimation = false;

 protected:
  void Awake() override;
  void OnEnable() override;
};

// Shrinks the element from LargeZoomValue to its scale while its label fades in.
class TextZoomOutIn : public bf::Component {
 public:
  bf::Vec3 LargeZoomValue{2.0f};
  bf::Vec3 OriginalScale{0.0f};  // (0, 0, 0): the scale at creation
  float ZoomInTime = 0.2f;
  float TextFadeInTime = 0.2f;
  float Delay = 0.0f;
  bf::Ease EaseType = bf::Ease::InOutBack;
  bool DoAnimation = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetLabelAlpha(float a);
};
