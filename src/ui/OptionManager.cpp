/*
 * Connects the settings screen to the saved player data. A change of sound, music or vibration is
 * written to the data, shown again through UpdateStatut and then saved. The language goes through
 * LocalizedText instead, and the button steps through a fixed table.
 */
#include "ui/OptionManager.h"

#include "audio/AudioManager.h"
#include "audio/TandrelAudioController.h"
#include "audio/VibrationManager.h"
#include "localization/LocalizedText.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/Toggle.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Application.h"
#include "ui/DailyRewardsInterface.h"
#include "ui/Uimanager.h"

// Brings the switches in line with the stored data. The setters below call it after their own
// change, and setting without notifying keeps that from calling them again.
void OptionManager::UpdateStatut() {
  CommonGameData& d = PlayerDataManager::playerData().CommonData;
  auto layer = [&d](EAudioLayer l) { return d.AudioLayerToggle.Get(l, true); };
  // Without notifying: showing a stored value must not store it again.
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(layer(EAudioLayer::Music));
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(layer(EAudioLayer::Sound));
  if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(d.IsVibrationOn);
  if (rateUp) rateUp->SetActive(false);
  ShowLanguage();
}

namespace {
// The order of the button, each in its own words.
struct LanguageChoice {
  EFIGSLanguage language;
  const char* name;
};
// The order here is the order in which NextLanguage steps, and the names are shown as they stand,
// not translated.
constexpr LanguageChoice kLanguages[] = {{EFIGSLanguage::English, "English"},
                                         {EFIGSLanguage::French, "Fran\u00e7ais"},
                                         {EFIGSLanguage::German, "Deutsch"},
                                         {EFIGSLanguage::Italian, "Italiano"},
                                         {EFIGSLanguage::Spanish, "Espa\u00f1ol"}};
}  // namespace

// A current language that is not in the table leaves the label as it was.
void OptionManager::ShowLanguage() {
  if (!languageLabel) return;
  const EFIGSLanguage now = LocalizedText::CurrentLanguage();
  for (const LanguageChoice& c : kLanguages)
    if (c.language == now) languageLabel->SetText(c.name);
}

void OptionManager::NextLanguage() {
  VibrationManager::Instance()->DoButtonClick();
  const EFIGSLanguage now = LocalizedText::CurrentLanguage();
  size_t i = 0;
  while (i < std::size(kLanguages) && kLanguages[i].language != now) ++i;
  // The remainder wraps the end to the start: from Spanish, i is 4 and (4 + 1) % 5 gives 0,
  // English. For a language not in the table i stops at 5, and 6 % 5 gives 1, French.
  LocalizedText::ChooseLanguage(kLanguages[(i + 1) % std::size(kLanguages)].language);
  ShowLanguage();
  // The texts the code writes, written again in the new language.
  if (Uimanager::HasInstance()) {
    Uimanager* ui = Uimanager::Instance();
    ui->UpdateLevelDisplay();
    if (ui->dailyReward) ui->dailyReward->Refresh();
  }
}

// The flag is stored before the rest, since UpdateStatut reads it back for the switches and the
// save has to hold the new value. The audio controller may be absent; the choice is still saved.
void OptionManager::SetLayer(EAudioLayer layer, bool active) {
  VibrationManager::Instance()->DoButtonClick();
  PlayerDataManager::playerData().CommonData.AudioLayerToggle[layer] = active;
  if (TandrelAudioController* c = AudioManager::Instance()->audioController.Get()) c->UpdateAudioSettings();
  UpdateStatut();
  PlayerDataManager::SavePlayerData();
}

void OptionManager::SetMusic(bool active) { SetLayer(EAudioLayer::Music, active); }
void OptionManager::SetSound(bool active) { SetLayer(EAudioLayer::Sound, active); }

void OptionManager::SetVibration(bool active) {
  // The click first: switching vibration off still knocks once, switching it on does not.
  VibrationManager::Instance()->DoButtonClick();
  PlayerDataManager::playerData().CommonData.IsVibrationOn = active;
  UpdateStatut();
  PlayerDataManager::SavePlayerData();
}

// The market scheme is the one Android's store app answers to; the application's own identifier
// selects the page.
std::string OptionManager::StorePageUrl() {
  return "market://details?id=" + std::string(bf::Application::Identifier());
}

void OptionManager::RateApp() { bf::Application::OpenUrl(StorePageUrl()); }

// The two icons are opposites: active shows icClose and hides icOption. Either may be unset.
void OptionManager::SwitchIcon(bool active) {
  if (icClose) icClose->SetActive(active);
  if (icOption) icOption->SetActive(!active);
}
