#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Sets the playback speed of the tutorial hint's animations on its first frame.
class tutorialSpeed : public bf::Component {
 public:
  float animSpeed = 1.0f;
  bf::Ref<bf::SceneObject> player;
  bf::Ref<bf::SceneObject> balloon;
  bf::Ref<bf::SceneObject> balloonExpl;
  bf::Ref<bf::SceneObject> Cloud;
  bf::Ref<bf::SceneObject> hand;

 protected:
  void Start() override;
};
