/*
 * Builds each element's space as a rectangle in canvas units plus an affine matrix to screen
 * pixels, working from the canvas down. ChildSpace needs only the parent's finished space, so
 * parents must be resolved before children, and the matrix product carries ancestor scale and
 * rotation down.
 */
#include "platform/canvas/ElementSpace.h"

#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"

namespace bf {

bool ElementSpace::ContainsScreenPoint(Vec2 px) const {
  // Such a matrix cannot be inverted, so FromScreen must not be reached with it.
  if (std::abs(glm::determinant(toScreen)) < 1e-12f) return false;  // scaled to nothing
  return rect.Contains(FromScreen(px));
}

ElementSpace CanvasRootSpace(const Canvas& canvas) {
  ElementSpace s;
  float k = canvas.ScaleFactor();
  float h = static_cast<float>(Screen::Height());
  Vec2 size = canvas.Size();
  s.rect = UiRect{0, 0, size.x, size.y};
  s.toScreen = glm::mat3(1.0f);
  s.toScreen[0] = glm::vec3(k, 0, 0);
  // Flips y: with k = 2 and a 1080 pixel high screen, canvas point (10, 20) lands at pixel (20,
  // 1040).
  s.toScreen[1] = glm::vec3(0, -k, 0);
  s.toScreen[2] = glm::vec3(0, h, 1);
  s.canvas = &canvas;
  return s;
}

ElementSpace ChildSpace(const ElementSpace& parent, const SceneObject& child) {
  Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, pos{0, 0}, delta{0, 0};
  if (const auto* rt = child.GetComponent<RectTransform>()) {
    aMin = rt->anchorMin;
    aMax = rt->anchorMax;
    pivot = rt->pivot;
    pos = rt->anchoredPosition;
    delta = rt->sizeDelta;
  }
  const Transform& t = child.GetTransform();
  const UiRect& pr = parent.rect;
  Vec2 lo = pr.Min() + aMin * pr.Size();
  Vec2 hi = pr.Min() + aMax * pr.Size();
  // Anchors 0 to 1 in a 200 wide parent with a delta of -20 give 180; equal anchors make delta the
  // whole size.
  Vec2 size = (hi - lo) + delta;
  Vec2 pivotPos = lo + (hi - lo) * pivot + pos + Vec2(t.LocalPosition());

  ElementSpace s;
  s.canvas = parent.canvas;
  s.rect = UiRect{pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};

  glm::mat3 r = glm::mat3_cast(t.LocalRotation());
  Vec3 sc = t.LocalScale();
  glm::mat3 local(1.0f);
  local[0] = glm::vec3(r[0].x * sc.x, r[0].y * sc.x, 0);
  local[1] = glm::vec3(r[1].x * sc.y, r[1].y * sc.y, 0);
  // About the pivot: p' = pivot + RS (p - pivot).
  Vec2 offset = pivotPos - Vec2(local * glm::vec3(pivotPos, 0.0f));
  local[2] = glm::vec3(offset, 1.0f);
  s.toScreen = parent.toScreen * local;
  return s;
}

bool ComputeElementSpace(const SceneObject* o, ElementSpace& out) {
  std::vector<const SceneObject*> chain;
  const SceneObject* root = nullptr;
  size_t rootIndex = 0;
  // The walk continues past the first canvas, so with nested canvases the outermost is the root.
  for (const SceneObject* p = o; p; p = p->Parent()) {
    chain.push_back(p);
    if (p->GetComponent<Canvas>()) {
      root = p;
      rootIndex = chain.size() - 1;
    }
  }
  if (!root) return false;
  ElementSpace s = CanvasRootSpace(*root->GetComponent<Canvas>());
  for (size_t i = rootIndex; i-- > 0;) s = ChildSpace(s, *chain[i]);
  out = s;
  return true;
}

}  // namespace bf
