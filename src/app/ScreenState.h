#pragma once

namespace bf::app {

// The --state-out fields of the screens and the end of a level: which screen is up, whether a
// transition or the distance run is going on, what the paying tile pays, what the win screen's
// coin label and the home screen's level label say, and what the level's ending paid.
void AddScreenStateFields();
// True while the screen manager runs a transition between screens.
bool ScreenInTransition();

}  // namespace bf::app
