#pragma once
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace bf {

// Surface look of a renderer. Shared between renderers unless a renderer asks for its own copy
// (MeshRenderer::GetMaterial). Data asset: {"type": "Material", "color": "#ff3040", ...}.
class Material : public Asset {
 public:
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};  // added light, rgb; alpha unused
  float smoothness = 0.3f;     // 0 = matte, 1 = glossy highlight
  // Transparent materials blend with color.a and are drawn after the opaque ones, far to near.
  bool transparent = false;
  bool receiveShadows = true;
  bool unlit = false;          // colour as is: no light, no shadow (skyline cards, effects)

  bool IsTransparent() const { return transparent || color.a < 0.999f; }
};

}  // namespace bf
