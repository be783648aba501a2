/*
 * Computes a window's opening rectangle with integer screen points and no windowing calls: it
 * picks a display area, takes off the frame to get the free room, shrinks the size if necessary,
 * then settles the position.
 */
#include "platform/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

DesktopRect Framed(const DesktopRect& r, const WindowFrame& f) {
  return {r.x - f.left, r.y - f.top, r.w + f.left + f.right, r.h + f.top + f.bottom};
}

}  // namespace

DesktopRect FitWindow(const std::vector<DesktopRect>& usable, const WindowFrame& frame, int wantW, int wantH,
                      std::optional<int> wantX, std::optional<int> wantY) {
  wantW = std::max(wantW, 1);
  wantH = std::max(wantH, 1);
  if (usable.empty()) return {wantX.value_or(0), wantY.value_or(0), wantW, wantH};

  // The display the window belongs to: the one holding the wanted position's window centre.
  const DesktopRect* area = &usable.front();
  // A wanted position counts only when both coordinates are given; with just one, the window is
  // centred on the first area.
  if (wantX && wantY) {
    const int cx = *wantX + wantW / 2, cy = *wantY + wantH / 2;
    for (const DesktopRect& u : usable)
      if (cx >= u.x && cx < u.x + u.w && cy >= u.y && cy < u.y + u.h) area = &u;
  }
  const int roomW = std::max(area->w - frame.left - frame.right, 1);
  const int roomH = std::max(area->h - frame.top - frame.bottom, 1);

  DesktopRect r{0, 0, wantW, wantH};
  if (wantW > roomW || wantH > roomH) {
    // The tighter side sets the scale: 540x960 under a 32-point title bar on a 1280x800 area has
    // 768 points of height, so s is 0.8 and the result 432x768 at (424, 32).
    const double s = std::min(static_cast<double>(roomW) / wantW, static_cast<double>(roomH) / wantH);
    r.w = std::clamp(static_cast<int>(std::floor(wantW * s)), 1, roomW);
    r.h = std::clamp(static_cast<int>(std::floor(wantH * s)), 1, roomH);
  }
  if (wantX && wantY) {
    r.x = *wantX;
    r.y = *wantY;
    if (area->Contains(Framed(r, frame))) return r;
  }
  r.x = area->x + frame.left + (roomW - r.w) / 2;
  r.y = area->y + frame.top + (roomH - r.h) / 2;
  return r;
}

}  // namespace bf
