/*
 * Keeps the desktop window's place and size as four integers in the settings store, read when the
 * window's settings are built and written back from its windowed placement. One shared test guards
 * both directions, so a replay or a run sized on the command line neither uses nor overwrites the
 * stored values.
 */
#include "app/WindowPlacement.h"

#include "app/Options.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"

namespace bf::app {

namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";

// The window follows the player's choice only when nothing on the command line sized it.
bool Chosen(const Options& o) { return !o.windowSet && o.replayFile.empty(); }

}  // namespace

WindowSettings DesktopWindowSettings(const Options& o) {
  WindowSettings ws;
  ws.width = o.windowWidth;
  ws.height = o.windowHeight;
  if (!Chosen(o)) return ws;
  ws.fitToDesktop = true;
  if (Prefs::HasKey(kWidth) && Prefs::HasKey(kHeight)) {
    // Width and height stand or fall together: a stored 50 by 800 fails the width test, so the
    // size from the options stays.
    const int w = Prefs::GetInt(kWidth), h = Prefs::GetInt(kHeight);
    // A stored size out of reason is ignored, not obeyed.
    if (w >= 64 && h >= 64 && w <= 16384 && h <= 16384) {
      ws.width = w;
      ws.height = h;
      // The position is used only beside an accepted size, and only when both coordinates are
      // stored.
      if (Prefs::HasKey(kX) && Prefs::HasKey(kY)) {
        ws.x = Prefs::GetInt(kX);
        ws.y = Prefs::GetInt(kY);
      }
    }
  }
  return ws;
}

void RememberWindowPlacement(const Options& o, const Window& window) {
  if (!Chosen(o) || !window.PlayerPlaced()) return;
  const Window::Placement p = window.WindowedPlacement();
  // Returning here leaves the last stored placement untouched.
  if (p.width <= 0 || p.height <= 0) return;
  Prefs::SetInt(kX, p.x);
  Prefs::SetInt(kY, p.y);
  Prefs::SetInt(kWidth, p.width);
  Prefs::SetInt(kHeight, p.height);
  std::string why;
  if (!Prefs::Save(&why)) Log::Warning("cannot keep the window's place: " + why);
}

}  // namespace bf::app
