#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

// Scene-wide look: ambient sky light and fog. The first enabled one applies; without one the
// defaults below are used.
class RenderSettings : public Component {
 public:
  // Hemisphere ambient: surfaces facing up get the sky colour, facing down the ground colour.
  Color ambientSkyColor{0.55f, 0.62f, 0.75f, 1.0f};
  Color ambientGroundColor{0.35f, 0.32f, 0.30f, 1.0f};
  float ambientIntensity = 1.0f;

  // Distance fog between fogStart and fogEnd from the camera, thickened below fogHeight.
  bool fog = false;
  Color fogColor{0.80f, 0.88f, 0.98f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 250.0f;
  float fogHeight = 0.0f;          // world height where the height fog begins
  float fogHeightDensity = 0.0f;   // extra fog per unit below fogHeight (0 = none)

  float shadowDistance = 50.0f;    // shadows are drawn up to this far from the camera
  int shadowMapSize = 768;
  // A shadow map that has to change (a caster or the light's box moved) is drawn again at most
  // every this many frames; the frames between read the newest one. At 2, moving casters' shadows
  // trail by one or two frames and software GL pays for half the shadow passes of a flight.
  int shadowRedrawFrames = 2;

  static const RenderSettings& Active();  // the enabled one or the defaults

  RegistrySlot& RegistrySlotRef() { return slot_; }
  ~RenderSettings() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RegistrySlot slot_;
};

}  // namespace bf
