#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

enum class ShadowMode { None, Soft };

// The scene's directional light, shining along its transform's forward. The first enabled one
// lights the scene; others are ignored.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  ShadowMode shadows = ShadowMode::Soft;
  float shadowStrength = 0.6f;  // 0 = no darkening, 1 = black

  Vec3 Direction() const;
  static Light* Active();

  RegistrySlot& RegistrySlotRef() { return slot_; }
  ~Light() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RegistrySlot slot_;
};

}  // namespace bf
