#include "app/ScreenState.h"

#include <string>

#include "level/LevelManager.h"
#include "level/MetterCount.h"
#include "localization/LocalizedText.h"
#include "platform/canvas/RichLabel.h"
#include "platform/core/StateReport.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/Application.h"
#include "ui/Uimanager.h"

using nlohmann::json;

namespace bf::app {

namespace {

// Managers are scene-bound: outside the main scene there are none, and Instance() would make one.
LevelManager* Level() { return LevelManager::IsDestroyed() ? nullptr : LevelManager::Instance(); }
Uimanager* Ui() { return Uimanager::IsDestroyed() ? nullptr : Uimanager::Instance(); }

json TextOf(const Ref<RichLabel>& label) { return label ? json(label->Text()) : json(nullptr); }

}  // namespace

bool ScreenInTransition() {
  Uimanager* ui = Ui();
  return ui && ui->isIntransition;
}

void AddScreenStateFields() {
  StateReport::Set("currenScreen", []() -> json {
    Uimanager* ui = Ui();
    if (!ui) return nullptr;
    return std::string(EnumNames<SCREEN_TYPE>::names[static_cast<int>(ui->currenScreen)]);
  });
  StateReport::Set("isIntransition", []() -> json {
    Uimanager* ui = Ui();
    return ui ? json(ui->isIntransition) : json(nullptr);
  });
  StateReport::Set("isInChallenge", []() -> json {
    LevelManager* lm = Level();
    return lm ? json(lm->isInChallenge) : json(nullptr);
  });
  // The tile whose bonus the last win paid; null before a win and once its level is gone.
  StateReport::Set("payingTileBonus", []() -> json {
    LevelManager* lm = Level();
    return lm && lm->metterCount ? json(lm->metterCount->bonus) : json(nullptr);
  });
  StateReport::Set("levelWinnings", []() -> json {
    LevelManager* lm = Level();
    return lm && lm->levelWinnings ? json(*lm->levelWinnings) : json(nullptr);
  });
  StateReport::Set("coinCount", []() -> json {
    Uimanager* ui = Ui();
    return ui ? TextOf(ui->coinCount) : json(nullptr);
  });
  StateReport::Set("homelevelCount", []() -> json {
    Uimanager* ui = Ui();
    return ui ? TextOf(ui->homelevelCount) : json(nullptr);
  });
  // The language whose table is on screen, and the home screen's tap-to-play text as shown.
  StateReport::Set("language", []() -> json { return LocalizedText::TableInUse(); });
  StateReport::Set("homeTapText", []() -> json {
    Uimanager* ui = Ui();
    SceneObject* caption = ui && ui->home ? ui->home->Find("TapToPlay/Caption") : nullptr;
    Label* label = caption ? caption->GetComponent<Label>() : nullptr;
    return label ? json(label->Text()) : json(nullptr);
  });
}

}  // namespace bf::app
