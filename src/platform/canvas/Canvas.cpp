/*
 * Derives a canvas's scale and size from the current screen and ties its enabled state to the
 * CanvasSystem. Scale is worked out again on each call, so it follows a resized screen.
 */
#include "platform/canvas/Canvas.h"

#include <cmath>

#include "platform/canvas/CanvasSystem.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace bf {

namespace {
int g_enableSerial = 0;
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blending logarithms makes the mean geometric: at match 0.5, a doubled width and unchanged
  // height give 1 and 0, so the scale is 2^0.5, about 1.41.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
  if (!Owner()) return 1.0f;
  const auto* scaler = Owner()->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->Enabled()) return 1.0f;
  return scaler->ScaleFor(Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

Vec2 Canvas::Size() const {
  float k = ScaleFactor();
  return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / k;
}

bool Canvas::IsRootCanvas() const {
  if (overrideSorting) return true;
  for (SceneObject* p = Owner() ? Owner()->Parent() : nullptr; p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnEnable() {
  // A canvas enabled again gets a new, higher serial and so moves in front of its ties.
  enableSerial_ = ++g_enableSerial;
  World& w = Owner()->GetWorld();
  w.GetOrAddSystem<InputSystem>();
  w.GetOrAddSystem<CanvasSystem>()->AddCanvas(this);
}

void Canvas::OnDisable() {
  // GetSystem, not GetOrAddSystem, so that disabling never creates the system.
  if (auto* s = Owner()->GetWorld().GetSystem<CanvasSystem>()) s->RemoveCanvas(this);
}

}  // namespace bf
