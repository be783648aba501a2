#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace bf {

// What an interface handler is told about a pointer. Positions are screen pixels (top-left
// origin, y down).
struct PointerEventData {
  int pointerId = 0;
  int button = 0;  // 0 primary
  Vec2 position{0.0f};
  Vec2 delta{0.0f};
  Vec2 pressPosition{0.0f};
  Vec2 scrollDelta{0.0f};
  Ref<SceneObject> pointerEnter;     // hovered handler root
  Ref<SceneObject> pointerPress;     // receives up and click
  Ref<SceneObject> rawPointerPress;  // what was hit on press
  Ref<SceneObject> pointerDrag;
  Ref<SceneObject> lastPress;        // the press handler of the previous press (click counting)
  Ref<SceneObject> pointerCurrentRaycast;  // top-most raycast target under the pointer now
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  double clickTime = -1.0;
  bool used = false;
  void Use() { used = true; }
};

struct BaseEventData {
  Ref<SceneObject> selectedObject;
  bool used = false;
  void Use() { used = true; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
  MoveDirection moveDir = MoveDirection::None;
  Vec2 moveVector{0.0f};
};

// Interfaces a component implements to receive interface events. The event system sends each
// event to the nearest object, from the one hit up the parent chain, with an active and enabled
// component implementing it.
struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct InitializePotentialDragHandler {
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct DropHandler {
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
struct ScrollHandler {
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
struct UpdateSelectedHandler {
  virtual ~UpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
struct SelectHandler {
  virtual ~SelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};
struct DeselectHandler {
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};
struct MoveHandler {
  virtual ~MoveHandler() = default;
  virtual void OnMove(AxisEventData& e) = 0;
};
struct SubmitHandler {
  virtual ~SubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& e) = 0;
};
struct CancelHandler {
  virtual ~CancelHandler() = default;
  virtual void OnCancel(BaseEventData& e) = 0;
};

// Sending events by hand (tests, widgets that forward).
class UiExecute {
 public:
  // Calls fn on every active, enabled component of o implementing H; true if there was one.
  template <typename H, typename Fn>
  static bool Execute(SceneObject* o, Fn&& fn) {
    if (!o || !o->ActiveInHierarchy()) return false;
    std::vector<H*> handlers;
    for (auto& c : o->Components())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled())
        if (H* h = dynamic_cast<H*>(c.get())) handlers.push_back(h);
    Ref<SceneObject> keep(o);
    for (H* h : handlers) {
      if (!keep) break;
      fn(*h);
    }
    return !handlers.empty();
  }
  template <typename H>
  static bool Has(const SceneObject* o) {
    if (!o || !o->ActiveInHierarchy()) return false;
    for (auto& c : o->Components())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }
  // The nearest object from o up the parents that handles H.
  template <typename H>
  static SceneObject* GetHandler(SceneObject* o) {
    for (SceneObject* p = o; p; p = p->Parent())
      if (Has<H>(p)) return p;
    return nullptr;
  }
  // Sends to the nearest handler up the chain; returns the object that took it.
  template <typename H, typename Fn>
  static SceneObject* ExecuteHierarchy(SceneObject* o, Fn&& fn) {
    SceneObject* h = GetHandler<H>(o);
    if (h) Execute<H>(h, fn);
    return h;
  }
};

}  // namespace bf
