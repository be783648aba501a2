#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Sits on the first child of a level template (its name contains "levelinfo"). Tells the level
// manager where this level's end object stands and whether the level climbs.
class LevelInfo : public bf::Component {
 public:
  bool verticalLevel = true;
  bf::Ref<bf::SceneObject> endTarget;

 protected:
  void OnEnable() override;
};
