#pragma once

class Uimanager;

// The phone's back key (Escape on the desktop): pauses a flight and otherwise closes what is on
// top, a pop-up before the screen under it, by pressing that thing's own close control, so the
// key does exactly what the player's finger would.
namespace BackKey {
// Acts on one press; false when nothing on screen answers to it (home, win, game over, an ad,
// a transition, the consent question).
bool Press(Uimanager& ui);
}  // namespace BackKey
