#pragma once
#include "platform/core/Ref.h"
#include "ui/UIPanel.h"

namespace bf {
class RectTransform;
}

// A panel that slides in from the right instead of fading.
class SlideInOutUI : public UIPanel {
 public:
  bf::Ref<bf::RectTransform> MainCanvas;  // kept for the scene data; the slide does not read it

  bf::Tween ShowAnimation() override;
  bf::Tween HideAnimation() override;
};
