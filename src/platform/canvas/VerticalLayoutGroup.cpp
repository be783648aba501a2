/*
 * Stacks the active children that have a RectTransform from top to bottom, in child order. Sizes
 * are worked out for all of them first, because the alignment offset depends on their total
 * height; only then are the transforms rewritten.
 */
#include "platform/canvas/VerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/canvas/RectTransform.h"
#include "platform/core/SceneObject.h"

namespace bf {

void VerticalLayoutGroup::Apply(const UiRect& rect) {
  std::vector<RectTransform*> kids;
  for (SceneObject* c : Owner()->Children())
    if (c->ActiveSelf())
      if (auto* rt = c->GetComponent<RectTransform>()) kids.push_back(rt);
  if (kids.empty()) return;

  float innerW = rect.width - static_cast<float>(padding.left + padding.right);
  float innerH = rect.height - static_cast<float>(padding.top + padding.bottom);
  float gaps = spacing * static_cast<float>(kids.size() - 1);
  std::vector<Vec2> sizes;
  for (RectTransform* rt : kids) {
    // The child's own size when the group does not set it (anchors collapse to a point).
    Vec2 own = rt->sizeDelta + (rt->anchorMax - rt->anchorMin) * rect.Size();
    float w = own.x, h = own.y;
    // The group sets a side only when both its control and expand flags are on.
    if (childControlWidth && childForceExpandWidth) w = innerW;
    if (childControlHeight && childForceExpandHeight)
      h = (innerH - gaps) / static_cast<float>(kids.size());
    sizes.emplace_back(std::max(0.0f, w), std::max(0.0f, h));
  }
  float total = gaps;
  for (Vec2 s : sizes) total += s.y;
  int a = static_cast<int>(childAlignment);
  // The alignment is a row and column in a 3x3 grid, so the integer division matters: 5 gives row
  // 1, column 2, or middle right.
  float vf = (a / 3) * 0.5f, hf = (a % 3) * 0.5f;
  // Children that are too tall start at the top padding and run over the bottom.
  float y = static_cast<float>(padding.top) + std::max(0.0f, innerH - total) * vf;  // from the top
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* rt = kids[i];
    Vec2 s = sizes[i];
    float x = static_cast<float>(padding.left) + (innerW - s.x) * hf;
    rt->anchorMin = rt->anchorMax = Vec2(0.0f, 1.0f);
    rt->sizeDelta = s;
    // Anchored to the parent's top-left with y up, so downward offsets are negative. At y = 10, a
    // height of 40 and pivot 0.5 give -30.
    rt->anchoredPosition = Vec2(x + s.x * rt->pivot.x, -(y + s.y * (1.0f - rt->pivot.y)));
    y += s.y + spacing;
  }
}

void VerticalLayoutGroup::SetLayoutNow() {
  ElementSpace s;
  if (Owner() && ComputeElementSpace(Owner(), s)) Apply(s.rect);
}

}  // namespace bf
