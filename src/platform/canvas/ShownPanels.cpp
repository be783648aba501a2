/*
 * Walks an object tree depth first and appends the screen rectangle of the first drawn image on
 * each branch; a disabled or nearly clear image is passed over and its children searched instead.
 */
#include "platform/canvas/ShownPanels.h"

#include "platform/canvas/UiImage.h"
#include "platform/core/SceneObject.h"

namespace bf {

namespace {
constexpr float kClearAlpha = 0.05f;
}

// Adds to out without clearing it.
void ShownPanels(const SceneObject* root, std::vector<ShownPanel>& out) {
  if (!root || !root->ActiveInHierarchy()) return;
  const auto* img = root->GetComponent<UiImage>();
  const auto* rect = root->GetComponent<RectTransform>();
  if (img && rect && img->Enabled() && img->DrawColor().a > kClearAlpha) {
    out.push_back({root, rect->ScreenRect()});
    return;
  }
  for (const SceneObject* child : root->Children()) ShownPanels(child, out);
}

}  // namespace bf
