#pragma once
#include "platform/core/Component.h"

// Marks a level that is flown with the two rivals. Placed anywhere inside a level template, it
// switches the level manager's activeFakePlayer on while the level is built and off again when
// the level goes away and the level that replaced it has no marker of its own. This keeps the
// balloon manager's single switch while letting each level decide.
class LevelRivals : public bf::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};
