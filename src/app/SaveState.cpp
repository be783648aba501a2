/*
 * Registers two callbacks with the state report that turn the reported save-trouble causes and the
 * notice on screen into JSON.
 */
#include "app/SaveState.h"

#include <nlohmann/json.hpp>

#include "persistence/SaveTrouble.h"
#include "platform/core/StateReport.h"
#include "ui/Uimanager.h"

namespace bf::app {

void AddSaveStateFields() {
  StateReport::Set("saveTrouble", []() -> nlohmann::json {
    nlohmann::json out = nlohmann::json::array();
    for (SaveTroubleCause c : SaveTrouble::Reported()) out.push_back(SaveTrouble::Name(c));
    return out;
  });
  StateReport::Set("saveNotice", []() -> nlohmann::json {
    // Without a screen manager the field is an empty string, not null.
    return Uimanager::HasInstance() ? Uimanager::Instance()->SaveNoticeShown() : std::string();
  });
}

}  // namespace bf::app
