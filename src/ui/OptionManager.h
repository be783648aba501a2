#pragma once
#include <string>

#include "boot/GenericSingleton.h"
#include "persistence/EAudioLayer.h"
#include "platform/core/Ref.h"

namespace bf {
class Label;
class Toggle;
class SceneObject;
}  // namespace bf

// The settings screen's switches: music, sound and vibration, stored in the player data.
class OptionManager : public GenericSingleton<OptionManager> {
 public:
  bf::Ref<bf::Toggle> musicToggle;
  bf::Ref<bf::Toggle> soundToggle;
  bf::Ref<bf::Toggle> vibrationToggle;
  bf::Ref<bf::SceneObject> icOption;
  bf::Ref<bf::SceneObject> icClose;
  bf::Ref<bf::SceneObject> rateUp;
  bf::Ref<bf::Label> languageLabel;  // the language button's caption: the language's own name

  // Shows the stored music, sound and vibration settings on the switches; hides rateUp.
  void UpdateStatut();
  // The switches' handlers: the click, the stored value, the audio layers, the save.
  void SetMusic(bool active);
  void SetSound(bool active);
  void SetVibration(bool active);
  // Shows icClose and hides icOption when active, the reverse otherwise.
  void SwitchIcon(bool active);
  // The language button: the next of the five languages, stored and applied at once.
  void NextLanguage();
  // Opens this application's page in the platform's store.
  void RateApp();
  static std::string StorePageUrl();

 private:
  void SetLayer(EAudioLayer layer, bool active);
  void ShowLanguage();
};
