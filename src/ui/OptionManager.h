#pragma once
#include "boot/GenericSingleton.h"
#include "platform/core/Ref.h"

namespace bf {
class Toggle;
class SceneObject;
}  // namespace bf

// The settings screen's switches. Refreshing them from the stored settings is here; changing
// the settings comes with the settings screen's own work.
class OptionManager : public GenericSingleton<OptionManager> {
 public:
  bf::Ref<bf::Toggle> musicToggle;
  bf::Ref<bf::Toggle> soundToggle;
  bf::Ref<bf::Toggle> vibrationToggle;
  bf::Ref<bf::SceneObject> icOption;
  bf::Ref<bf::SceneObject> icClose;
  bf::Ref<bf::SceneObject> rateUp;

  // Shows the stored music, sound and vibration settings on the switches; hides rateUp.
  void UpdateStatut();
};
