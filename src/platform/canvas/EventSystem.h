#pragma once
#include <map>

#include "platform/canvas/PointerEvents.h"
#include "platform/input/Input.h"

namespace bf {

class CanvasSystem;

// Turns this frame's pointers and keys into interface events: hover enter/exit, down, up, click
// (down and up on the same handler), drag with a threshold, drop, scroll, and selection with
// update-selected, move (arrow keys), submit (Return) and cancel (Escape) to the selected object.
class EventSystem {
 public:
  float dragThreshold = 10.0f;  // pixels
  bool sendNavigationEvents = true;

  void Process(CanvasSystem& canvases);

  SceneObject* Selected() const { return selected_.Get(); }
  // Sends deselect to the old and select to the new selection.
  void SetSelected(SceneObject* o);
  // The pointer was over a raycast target when this frame's events were processed.
  bool IsPointerOver(int pointerId) const;
  const PointerEventData* PointerData(int pointerId) const;
  void Clear();

 private:
  void Hover(PointerEventData& d, SceneObject* hit);
  void Press(PointerEventData& d, SceneObject* hit);
  void Drag(PointerEventData& d);
  void Release(PointerEventData& d, SceneObject* hit);

  std::map<int, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
};

// The current world's event system, for game code.
class UiEvents {
 public:
  // Whether the pointer (the mouse by default, or a finger id) is over an interface element
  // that takes raycasts, as of this frame's event processing.
  static bool IsPointerOverUi(int pointerId = Input::kMousePointerId);
  // The top-most raycast target under a screen pixel, now.
  static SceneObject* Raycast(Vec2 px);
  static SceneObject* Selected();
  static void SetSelected(SceneObject* o);
  static EventSystem* Current();
};

}  // namespace bf
