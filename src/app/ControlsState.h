#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace bf {
class SceneObject;
}

namespace bf::app {

// The path a press input line names an element by: its screen or pop-up first
// ("Shop/ShopBack", "ConfirmBuy/Body/BuyYes", "DailyReward/Gift").
std::string PressPathOf(const SceneObject* element);

// Every interactive control a press reaches now, topmost first: {"path", "rect": [x, y, w, h]}
// in window pixels. A control counts when a tap on its centre lands on it (not on whatever
// covers it) and it is interactable.
nlohmann::json ReachableControls();

// The --state-out field "controls".
void AddControlStateFields();

}  // namespace bf::app
