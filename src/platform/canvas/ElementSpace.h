#pragma once
#include <glm/mat3x3.hpp>

#include "platform/canvas/RectTransform.h"

namespace bf {

class Canvas;
class SceneObject;

// Geometry of one interface element: its rectangle (canvas units, y up) in its own frame and
// the affine map from that frame to screen pixels (top-left origin, y down), which already
// includes the element's own scale and rotation about its pivot.
struct ElementSpace {
  UiRect rect;
  glm::mat3 toScreen{1.0f};
  const Canvas* canvas = nullptr;

  Vec2 ToScreen(Vec2 local) const {
    glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
    return {p.x, p.y};
  }
  // Screen pixel back to the element's frame.
  Vec2 FromScreen(Vec2 px) const {
    glm::vec3 p = glm::inverse(toScreen) * glm::vec3(px, 1.0f);
    return {p.x, p.y};
  }
  bool ContainsScreenPoint(Vec2 px) const;
  // Pixels per canvas unit along this element's x axis.
  float PixelScale() const { return glm::length(glm::vec2(toScreen[0])); }
};

// The whole canvas, filling the screen.
ElementSpace CanvasRootSpace(const Canvas& canvas);
// A child inside its parent's space. Objects without a RectTransform fill their parent.
ElementSpace ChildSpace(const ElementSpace& parent, const SceneObject& child);
// The space of any object under a canvas, walking up to the canvas; false when there is none.
bool ComputeElementSpace(const SceneObject* o, ElementSpace& out);

}  // namespace bf
