#pragma once
#include "platform/core/Component.h"

// The press area behind the screens: a press on the home screen starts play, a press during
// play is the balloon manager's Tap, a press on the win or game-over screen moves on to the next
// level or retries. Stands in for the screens' own controls until they exist.
class PlayAreaTap : public bf::Component {
 protected:
  void Update() override;
};
