/*
 * Collects the active children that have a rectangle and places them around the container's
 * centre; hidden ones leave no gap.
 */
#include "shop/ShopGridLayout.h"

#include <algorithm>
#include <vector>

#include "platform/canvas/RectTransform.h"
#include "platform/core/SceneObject.h"

void ShopGridLayout::Arrange() {
  std::vector<bf::RectTransform*> cells;
  for (int i = 0; i < Owner()->ChildCount(); ++i)
    if (bf::SceneObject* c = Owner()->GetChild(i); c && c->ActiveSelf())
      if (auto* r = c->GetComponent<bf::RectTransform>()) cells.push_back(r);
  if (cells.empty()) return;
  const int cols = std::max(columns, 1);
  const int n = static_cast<int>(cells.size());
  const int rows = (n + cols - 1) / cols;
  const bf::Vec2 step = cellSize + spacing;
  for (int i = 0; i < n; ++i) {
    const int row = i / cols, col = i % cols;
    // The last row is centred on its own, so a short row does not hang to the left.
    const int inRow = row == rows - 1 ? n - row * cols : cols;
    bf::RectTransform* r = cells[i];
    r->anchorMin = r->anchorMax = r->pivot = bf::Vec2(0.5f);
    r->sizeDelta = cellSize;
    // With 6 cells, 4 columns and a step of 240, the first row has x from -360 to 360 at y 120;
    // the last holds 2 cells at x -120 and 120, y -120.
    r->anchoredPosition = {(col - (inRow - 1) * 0.5f) * step.x, ((rows - 1) * 0.5f - row) * step.y};
  }
}
