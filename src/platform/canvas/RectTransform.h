#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

// Anchor layouts for SetAnchor (misspelling kept: scene data names it so).
enum class AnchorPresets {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottonCenter = 7,
  BottomRight = 8,
  BottomStretch = 9,
  VertStretchLeft = 10,
  VertStretchRight = 11,
  VertStretchCenter = 12,
  HorStretchTop = 13,
  HorStretchMiddle = 14,
  HorStretchBottom = 15,
  StretchAll = 16,
};

// An axis-aligned rectangle. In canvas space y points up (x, y is the bottom-left corner); in
// screen space (ScreenRect) y points down and x, y is the top-left corner.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

// Where an interface element sits inside its parent's rectangle. The anchors are fractions of
// the parent (0 = left/bottom, 1 = right/top); the pivot is a fraction of the element itself.
// The object's Transform adds to this: its local position offsets the pivot (in canvas units,
// y up), its local scale and rotation act about the pivot. Canvas units become pixels through
// the canvas scaler.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // The rectangle in the parent's space, relative to the parent rectangle's bottom-left corner
  // (its position ignores this object's Transform offset, scale and rotation).
  UiRect LocalRect() const;
  // Width and height in canvas units.
  Vec2 Size() const { return LocalRect().Size(); }
  // Pixel corners on screen (top-left origin), in the order bottom-left, top-left, top-right,
  // bottom-right; rotation and scale included. All zero when not under a canvas.
  std::array<Vec2, 4> ScreenCorners() const;
  // Bounding box of the corners in pixels.
  UiRect ScreenRect() const;
  // Pixel position of the pivot.
  Vec2 ScreenPivot() const;
  bool ContainsScreenPoint(Vec2 px) const;

  // Sets the size along the anchors, keeping the anchors: sizeDelta changes so that the
  // rectangle becomes `size` wide/high.
  void SetSizeWithCurrentAnchors(Vec2 size);
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors from a preset; BottomStretch leaves them unchanged.
  void SetAnchorPreset(AnchorPresets preset);
  static bool PresetAnchors(AnchorPresets preset, Vec2& min, Vec2& max);
  // Anchored position first, then the anchors from the preset.
  static void SetAnchor(RectTransform* rect, AnchorPresets preset, int offsetX = 0, int offsetY = 0);
};

}  // namespace bf
