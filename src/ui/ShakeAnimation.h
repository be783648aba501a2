#pragma once
#include <string>

#include "platform/core/Component.h"

// Swings the element about z to draw the eye: five swings per shake, Loops shakes (-1 endless),
// then the component switches itself off.
class ShakeAnimation : public bf::Component {
 public:
  float RotateValue = 10.0f;
  float RotateTime = 0.5f;
  float TimeGapAfterRotate = 0.2f;
  float StartDelay = 0.2f;
  int Loops = -1;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StopShake();
  void StartShake();
  std::string Id(const char* prefix) const { return prefix + std::to_string(InstanceId()); }
};
