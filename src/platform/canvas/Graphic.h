#pragma once
#include "platform/canvas/ElementSpace.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

class UiMeshBuilder;

// Base of everything the canvas draws (images, labels). `color` is the authored colour; `tint`
// is what a button's state transition multiplies it by.
class Graphic : public Component {
 public:
  Color color{1.0f};
  bool raycastTarget = true;
  Color tint{1.0f};  // runtime only

  Color DrawColor() const { return color * tint; }
  void SetAlpha(float a) { color.a = a; }

  // Emits this graphic's triangles for the element's space.
  virtual void Populate(UiMeshBuilder& mesh, const ElementSpace& space) {}
  // Whether px (screen pixels) hits this graphic; the rectangle by default.
  virtual bool HitTest(Vec2 px, const ElementSpace& space) const { return space.ContainsScreenPoint(px); }
};

}  // namespace bf
