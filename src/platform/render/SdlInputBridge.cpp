/*
 * Turns SDL mouse, touch, wheel and key events into Input calls, with positions converted to
 * pixels of the rendered screen. FeedInputEvent picks the case by event type and uses the small
 * helpers for coordinates, finger ids and button numbers; it keeps no state between events.
 */
#include "platform/render/SdlInputBridge.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace bf {

namespace {
// With a scale of 2, a mouse event at x 400 lands on pixel 800.
Vec2 MousePx(int x, int y, const InputScale& s) { return Vec2(x * s.x, y * s.y); }
// SDL gives touches as fractions of the window: 0.5 on a screen 1920 wide becomes 960.
Vec2 FingerPx(float x, float y, const InputScale& s) { return Vec2(x * s.width, y * s.height); }
// Touch ids are 64-bit and may be large; the mouse owns -1, so fingers stay non-negative.
int FingerId(SDL_FingerID id) { return static_cast<int>(static_cast<uint64_t>(id) & 0x7fffffffu); }
// SDL counts left, middle, right; Input gets left 0, right 1, middle 2. Other buttons give -1,
// which the caller drops while still reporting the event as input.
int MouseButtonIndex(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

bool FeedInputEvent(const SDL_Event& e, const InputScale& s) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
      Input::InjectPointerMove(Input::kMousePointerId, MousePx(e.motion.x, e.motion.y, s));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 px = MousePx(e.button.x, e.button.y, s);
      int b = MouseButtonIndex(e.button.button);
      // The left button acts as the pointer itself, sharing the press and release path of fingers;
      // right and middle go in as plain buttons.
      if (b == 0) {
        if (down)
          Input::InjectPointerDown(Input::kMousePointerId, px);
        else
          Input::InjectPointerUp(Input::kMousePointerId, px);
      } else if (b > 0) {
        Input::InjectMouseButton(b, down, px);
      }
      return true;
    }
    case SDL_MOUSEWHEEL:
      Input::InjectScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY));
      return true;
    case SDL_FINGERDOWN:
      Input::InjectPointerDown(FingerId(e.tfinger.fingerId), FingerPx(e.tfinger.x, e.tfinger.y, s));
      return true;
    case SDL_FINGERMOTION:
      Input::InjectPointerMove(FingerId(e.tfinger.fingerId), FingerPx(e.tfinger.x, e.tfinger.y, s));
      return true;
    case SDL_FINGERUP:
      Input::InjectPointerUp(FingerId(e.tfinger.fingerId), FingerPx(e.tfinger.x, e.tfinger.y, s));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat of a held key is swallowed, so Input sees one press and one release.
      if (e.key.repeat) return true;
      bool down = e.type == SDL_KEYDOWN;
      SDL_Keycode k = e.key.keysym.sym;
      const char* name = SDL_GetKeyName(k);
      // SDL returns an empty string for a key it has no name for.
      if (name && *name) Input::InjectKey(name, down);
      // The desktop's Escape is the phone's back button.
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) Input::InjectKey("back", down);
      return true;
    }
    default:
      return false;
  }
}

void ReleaseAllInput() { Input::ReleaseAll(); }

}  // namespace bf
