#pragma once
#include "platform/render/Window.h"

namespace bf::app {

struct Options;

// The window a windowed run opens: the size given with --window exactly; otherwise the place and
// size the player last left it at (kept in the settings store), or the phone's shape fitted to
// the desktop, centred.
WindowSettings DesktopWindowSettings(const Options& options);

// Keeps the window's place and size in the settings store once the player has moved or resized
// it, for the next start. Does nothing for a window sized by --window or a replay.
void RememberWindowPlacement(const Options& options, const Window& window);

}  // namespace bf::app
