#pragma once
#include "platform/core/Component.h"
#include "ui/UiEvent.h"

// The home screen's tap-to-play area: a press that lands outside every interface element
// raises OnTapDown (after the frame's updates) and is reported as the main menu's game launch.
class TapDownButton : public bf::Component {
 public:
  UiEvent OnTapDown;

  // Whether the primary pointer (or a finger that just went down) is over an element.
  static bool IsPointerOverUi();

 protected:
  void LateUpdate() override;
};
