#pragma once

namespace bf {
class SceneObject;
}

// Lets an automated player through the screens: when a screen other than play is up, it presses
// what a player would (tap to play on the home screen, next level on the win screen, retry on
// game over, resume on pause, back from the shop and the settings) by tapping the centre of that
// element through the input queue, once the screen has settled.
class UiAutomation {
 public:
  // Once a frame, before the world steps. True while a menu screen is up or a transition runs:
  // the caller then leaves the play area alone.
  static bool Think();
  // The element a player would press now, or null (during play, or while nothing is settled).
  static bf::SceneObject* Target();
  // Seconds a screen must have been up before the first press (the win screen's new item has
  // popped in by then), and between two presses.
  static constexpr double kSettleSeconds = 2.0;
  static constexpr double kRepeatSeconds = 1.5;
};
