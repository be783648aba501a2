#pragma once
#include "platform/canvas/ElementSpace.h"
#include "platform/canvas/Label.h"
#include "platform/core/Component.h"

namespace bf {

// Padding inside a layout group, in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
};

// Stacks the active children (those with a RectTransform) from the top down. The group drives
// the children's anchors (top-left), positions and, with childControl*, their sizes.
class VerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = false;

  // Enabled layout groups in the process; without any the canvas skips its layout pass.
  static int ActiveCount() { return activeCount_; }

  // Places the children inside the given rectangle of this element (its space's rect).
  void Apply(const UiRect& rect);
  // Places them now from the current geometry.
  void SetLayoutNow();
 protected:
  void OnEnable() override { ++activeCount_; }
  void OnDisable() override { --activeCount_; }

 private:
  static inline int activeCount_ = 0;
};

}  // namespace bf
