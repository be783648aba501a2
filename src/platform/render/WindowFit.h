#pragma once
#include <optional>
#include <vector>

namespace bf {

// A rectangle on the desktop, in screen points.
struct DesktopRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(const DesktopRect& r) const {
    return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
  }
  bool operator==(const DesktopRect&) const = default;
};

// What the window manager adds around the window's own area (title bar on top).
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Where a window of the wanted size opens on a desktop whose displays offer `usable` areas (the
// first is the primary). The wanted size is kept when it fits with its frame, otherwise it is
// scaled down, keeping its shape, to the largest that does. A wanted position is kept when the
// framed window lies wholly inside one usable area; otherwise the window is centred on the
// primary one (or on the one holding the wanted position). Returns the window's own area.
DesktopRect FitWindow(const std::vector<DesktopRect>& usable, const WindowFrame& frame, int wantW, int wantH,
                      std::optional<int> wantX = std::nullopt, std::optional<int> wantY = std::nullopt);

}  // namespace bf
