/*
 * Keeps the screen size, density and full-screen flag in one shared state, along with a single
 * pending resolution request that SetResolution stores and TakeResolutionRequest hands out once.
 */
#include "platform/core/Screen.h"

namespace bf {
namespace {
struct ScreenState {
  int width = 540, height = 960;
  float dpi = 160.0f;
  bool fullScreen = false;
  bool pending = false;
  int reqW = 0, reqH = 0;
  bool reqFull = false;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
bool Screen::FullScreen() { return S().fullScreen; }
void Screen::SetSize(int w, int h) {
  // A zero or negative size is ignored and the previous one stays.
  if (w > 0 && h > 0) {
    S().width = w;
    S().height = h;
  }
}
void Screen::SetDpi(float d) { S().dpi = d; }
void Screen::SetResolution(int w, int h, bool full) {
  auto& s = S();
  // One slot only: a second request before the first is taken replaces it.
  s.pending = true;
  s.reqW = w;
  s.reqH = h;
  s.reqFull = full;
  // Headless has no window to wait for: the size is what was asked.
  SetSize(w, h);
  s.fullScreen = full;
}
bool Screen::TakeResolutionRequest(int& w, int& h, bool& full) {
  auto& s = S();
  if (!s.pending) return false;
  s.pending = false;
  w = s.reqW;
  h = s.reqH;
  full = s.reqFull;
  return true;
}

}  // namespace bf
