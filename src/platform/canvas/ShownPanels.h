#pragma once
#include <vector>

#include "platform/canvas/RectTransform.h"

namespace bf {

class SceneObject;

struct ShownPanel {
  const SceneObject* object;
  UiRect rect;  // screen pixels, top-left origin
};

// The images shown under root (root included), outermost only: what lies on a shown image is part
// of it. Clear images (press areas over the 3D view) are left out.
void ShownPanels(const SceneObject* root, std::vector<ShownPanel>& out);

}  // namespace bf
