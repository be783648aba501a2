#pragma once
#include "platform/canvas/RectTransform.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Root of an interface tree drawn over the 3D view. Canvases draw in rising sortingOrder (ties:
// the order they were enabled); a canvas inside another canvas draws as part of it unless it
// overrides the sorting. Enabling a canvas installs the CanvasSystem.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // every mode draws as an overlay here
  int sortingOrder = 0;
  bool overrideSorting = false;

  // Pixels per canvas unit (from the CanvasScaler on the same object, else 1).
  float ScaleFactor() const;
  // Size of the canvas in canvas units (the screen divided by the scale factor).
  Vec2 Size() const;
  // True for a canvas that draws by itself (no enclosing canvas, or overrideSorting).
  bool IsRootCanvas() const;
  int EnableSerial() const { return enableSerial_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int enableSerial_ = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales a canvas so that layouts made for a phone's reference resolution fit the screen:
// the scale is taken between the width ratio (match 0) and the height ratio (match 1),
// geometrically, as phone interface tools do.
class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize

  float ScaleFor(Vec2 screen) const;
};

}  // namespace bf
