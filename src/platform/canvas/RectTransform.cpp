/*
 * Works out where an element's rectangle lies, in canvas units and in screen pixels, by calling
 * ComputeElementSpace afresh for each query and keeping no result of its own. The screen queries
 * map points of that space's rect through ToScreen. Without an owner or an element space each
 * query gives a fallback value instead of failing. The setters change only the anchors,
 * anchoredPosition and sizeDelta.
 */
#include "platform/canvas/RectTransform.h"

#include <algorithm>

#include "platform/canvas/ElementSpace.h"
#include "platform/core/SceneObject.h"

namespace bf {

// With the default fields the fallback puts x at 0 - 100 * 0.5 = -50, so the pivot falls on
// anchoredPosition. The anchors play no part there.
UiRect RectTransform::LocalRect() const {
  ElementSpace s;
  if (Owner() && ComputeElementSpace(Owner(), s)) return s.rect;
  // Not under a canvas: the rectangle relative to a zero-sized parent.
  return UiRect{anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y,
                sizeDelta.x, sizeDelta.y};
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  std::array<Vec2, 4> c{};
  ElementSpace s;
  if (!Owner() || !ComputeElementSpace(Owner(), s)) return c;
  const UiRect& r = s.rect;
  c[0] = s.ToScreen({r.x, r.y});
  c[1] = s.ToScreen({r.x, r.y + r.height});
  c[2] = s.ToScreen({r.x + r.width, r.y + r.height});
  c[3] = s.ToScreen({r.x + r.width, r.y});
  return c;
}

// Takes the extremes over all four corners, because a rotated or flipped element can have any of
// them leftmost or topmost.
UiRect RectTransform::ScreenRect() const {
  auto c = ScreenCorners();
  Vec2 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenPivot() const {
  ElementSpace s;
  if (!Owner() || !ComputeElementSpace(Owner(), s)) return Vec2(0.0f);
  return s.ToScreen(s.rect.Min() + s.rect.Size() * pivot);
}

bool RectTransform::ContainsScreenPoint(Vec2 px) const {
  ElementSpace s;
  return Owner() && ComputeElementSpace(Owner(), s) && s.ContainsScreenPoint(px);
}

// Adds the difference rather than assigning size, since stretched anchors already contribute some
// of it. If the rectangle is 380 wide with a sizeDelta of -20, asking for 300 adds -80 and leaves
// -100.
void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
  Vec2 current = LocalRect().Size();
  sizeDelta += size - current;
}

// Returns false without touching mn and mx when the preset has no anchors, so read them only after
// true.
bool RectTransform::PresetAnchors(AnchorPresets p, Vec2& mn, Vec2& mx) {
  switch (p) {
    case AnchorPresets::TopLeft: mn = mx = {0, 1}; return true;
    case AnchorPresets::TopCenter: mn = mx = {0.5f, 1}; return true;
    case AnchorPresets::TopRight: mn = mx = {1, 1}; return true;
    case AnchorPresets::MiddleLeft: mn = mx = {0, 0.5f}; return true;
    case AnchorPresets::MiddleCenter: mn = mx = {0.5f, 0.5f}; return true;
    case AnchorPresets::MiddleRight: mn = mx = {1, 0.5f}; return true;
    case AnchorPresets::BottomLeft: mn = mx = {0, 0}; return true;
    case AnchorPresets::BottonCenter: mn = mx = {0.5f, 0}; return true;
    case AnchorPresets::BottomRight: mn = mx = {1, 0}; return true;
    case AnchorPresets::BottomStretch: return false;
    case AnchorPresets::VertStretchLeft: mn = {0, 0}; mx = {0, 1}; return true;
    case AnchorPresets::VertStretchRight: mn = {1, 0}; mx = {1, 1}; return true;
    case AnchorPresets::VertStretchCenter: mn = {0.5f, 0}; mx = {0.5f, 1}; return true;
    case AnchorPresets::HorStretchTop: mn = {0, 1}; mx = {1, 1}; return true;
    case AnchorPresets::HorStretchMiddle: mn = {0, 0.5f}; mx = {1, 0.5f}; return true;
    case AnchorPresets::HorStretchBottom: mn = {0, 0}; mx = {1, 0}; return true;
    case AnchorPresets::StretchAll: mn = {0, 0}; mx = {1, 1}; return true;
  }
  return false;
}

void RectTransform::SetAnchorPreset(AnchorPresets preset) {
  Vec2 mn, mx;
  if (PresetAnchors(preset, mn, mx)) SetAnchors(mn, mx);
}

// The position is set even for a preset that leaves the anchors alone. A null rect is ignored.
void RectTransform::SetAnchor(RectTransform* rect, AnchorPresets preset, int offsetX, int offsetY) {
  if (!rect) return;
  rect->anchoredPosition = Vec2(static_cast<float>(offsetX), static_cast<float>(offsetY));
  rect->SetAnchorPreset(preset);
}

}  // namespace bf
