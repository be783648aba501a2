#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

// A strip through `positions`, drawn as a ribbon of constant width that faces the camera
// (the balloon string), optionally over a wider outline ribbon. Unlit.
class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions are in the object's local space
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  // A wider ribbon of outlineColor drawn beneath the line, so that a thin line reads on any
  // background; 0: none.
  float outlineWidth = 0.0f;
  Color outlineColor{0, 0, 0, 1};

  void SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  int PositionCount() const { return static_cast<int>(positions.size()); }
  void SetPosition(int i, const Vec3& p) {
    if (i >= 0 && static_cast<size_t>(i) < positions.size()) positions[static_cast<size_t>(i)] = p;
  }
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(const Color& c) { startColor = endColor = c; }
  // The positions in world space.
  void WorldPositions(std::vector<Vec3>& out) const;

  RegistrySlot& RegistrySlotRef() { return slot_; }
  ~LineRenderer() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RegistrySlot slot_;
};

}  // namespace bf
