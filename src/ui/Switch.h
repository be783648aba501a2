#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {
class SceneObject;
class Toggle;
}  // namespace bf

// Shows the on or the off picture of the switch on the same object, following its state.
class Switch : public bf::Component {
 public:
  bf::Ref<bf::SceneObject> _spriteOff;
  bf::Ref<bf::SceneObject> _spriteOn;
  bool isGrouped = false;
  bool isOption = false;
  bf::Ref<bf::Toggle> _toggle;
  bool canTrackData = false;

  void ActiveSpriteOff(bool active);
  void ActiveSpriteOff(bool active, bool track);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool armTracking_ = false;
};
