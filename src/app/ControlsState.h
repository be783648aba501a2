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

// Every text on screen now, back to front: {"path", "text", "rect" (the drawn text's bounds in
// window pixels), "lines" (what each line reads; an inline sprite is U+FFFC), "control" and
// "controlRect" (the control holding the text, or null)}. Texts faded out are left out.
nlohmann::json ScreenTexts();

// The --state-out fields "controls" and "texts".
void AddControlStateFields();

}  // namespace bf::app
