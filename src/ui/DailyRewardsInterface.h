#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {
class Canvas;
}

// The daily-reward calendar's interface, of which the screens only show or hide the canvas. The
// calendar itself comes with the shop's daily prize.
class DailyRewardsInterface : public bf::Component {
 public:
  bf::Ref<bf::Canvas> canvas;

  void SetCanvasShown(bool shown);
  bool CanvasShown() const;
};
