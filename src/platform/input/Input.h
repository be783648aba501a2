#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace bf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One pointer (the mouse or a finger) as seen in the current frame. Positions are in pixels of
// the drawable area, origin top-left, y down.
struct PointerState {
  int id = 0;                // Input::kMousePointerId for the mouse, the finger id for touches
  Vec2 position{0.0f};
  Vec2 delta{0.0f};          // movement since the previous frame
  Vec2 pressPosition{0.0f};  // where it last went down
  bool held = false;         // down at the end of this frame's events
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool isTouch = false;
};

// A finger in the phone-style view of the pointers.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// Latches the queued input events into this frame's state at the start of every frame, so every
// component of the frame sees the same presses. Installing it resets the input state.
class InputSystem : public EngineSystem {
 public:
  InputSystem();
  void BeginFrame() override;
  void OnPause(bool paused) override;
  int Order() const override { return -1000; }
};

// Read side for game code and the interface, write side (Inject*) for the window backend and the
// runner's scripted input; both go through the same event queue.
class Input {
 public:
  static constexpr int kMousePointerId = -1;

  // With multi-touch off only the first finger down is tracked until it lifts.
  static bool multiTouchEnabled;

  // --- primary pointer: the mouse, or the first tracked finger -----------------------------
  static bool PointerDown();  // went down in this frame
  static bool PointerUp();    // went up in this frame
  static bool PointerHeld();
  static Vec2 PointerPosition();
  // Mouse-style shorthands (button 0 is the primary pointer; 1 right, 2 middle: mouse only).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static Vec2 MousePosition() { return PointerPosition(); }
  static Vec2 ScrollDelta();

  // --- every pointer -----------------------------------------------------------------------
  // Pointers that exist this frame: the mouse once it was seen, touching fingers and fingers
  // that lifted in this frame.
  static const std::vector<PointerState>& Pointers();
  static const PointerState* FindPointer(int id);
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool TouchSupported() { return true; }

  // --- keys by name: "Escape", "Space", "Return", "A", "Left", ... (SDL key names) -----------
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetKey(std::string_view name);
  static bool AnyKeyDown();

  // --- injection: applied at the start of the next frame -------------------------------------
  static void InjectPointerDown(int id, Vec2 px);
  static void InjectPointerUp(int id, Vec2 px);
  static void InjectPointerMove(int id, Vec2 px);
  // Mouse buttons other than the primary one.
  static void InjectMouseButton(int button, bool down, Vec2 px);
  static void InjectScroll(Vec2 delta);
  static void InjectKey(std::string_view name, bool down);
  // A primary-pointer press at px: down in the next frame, up in the frame after.
  static void InjectTap(Vec2 px);
  // Lifts every pointer and key (focus loss).
  static void ReleaseAll();

  // What a recording keeps of the injected input: taps, primary presses and releases of a pointer
  // (mouse or finger), key presses and the lifting of everything at once (ReleaseAll). Moves,
  // scrolls and key releases are left out.
  struct Injected {
    enum class Kind { Tap, Down, Up, Key, Release } kind = Kind::Tap;
    int id = kMousePointerId;
    Vec2 px{0.0f};
    std::string key;
  };
  // Called for every such injection as it is made; an empty function stops the calls.
  static void SetInjectionObserver(std::function<void(const Injected&)> observer);

  // Empties the queue and the state (new world, tests).
  static void Reset();
  // Applies the queued events; called by InputSystem::BeginFrame.
  static void Latch();
};

}  // namespace bf
