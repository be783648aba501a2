/*
 * Turns polled pointer and key state into handler calls on scene objects, once per Process call.
 * For each pointer the canvas raycast picks a hit object, then hover, press, drag and release run
 * in that order on data kept by pointer id between frames, which carries the press, drag and hover
 * targets from one step to the next. Key events follow and go to the selected object. Several
 * steps look their targets up again between handler calls, because a handler can change them.
 */
#include "platform/canvas/EventSystem.h"

#include <set>

#include "platform/canvas/CanvasSystem.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bf {

namespace {

// Climbs from a until it meets b or an object that contains b; nullptr means the two share no
// ancestor.
SceneObject* CommonAncestor(SceneObject* a, SceneObject* b) {
  for (SceneObject* p = a; p; p = p->Parent())
    if (b == p || b->IsChildOf(p)) return p;
  return nullptr;
}

}  // namespace

void EventSystem::Clear() {
  pointers_.clear();
  selected_.Reset();
}

// The stored selection changes between the two events, so OnDeselect still sees the old object
// through Selected() and OnSelect sees the new one. Selecting the current object again sends
// nothing.
void EventSystem::SetSelected(SceneObject* o) {
  SceneObject* old = selected_.Get();
  if (old == o) return;
  BaseEventData e;
  e.selectedObject = o;
  if (old) UiExecute::Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(e); });
  selected_.Reset(o);
  if (o) UiExecute::Execute<SelectHandler>(o, [&](SelectHandler& h) { h.OnSelect(e); });
}

// Reads the raycast stored by Process rather than pointerEnter, so a finger lifted this frame
// still counts as over. An unknown id gives false.
bool EventSystem::IsPointerOver(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerCurrentRaycast.Get() != nullptr;
}

// The result points into the map, so it stays valid only until Process drops that pointer or Clear
// is called.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

// Both paths are collected before a handler runs, so reparenting inside one does not change who is
// notified. Moving between two children of one button exits the first and enters the second, while
// the button itself hears nothing. A null hit exits the whole chain up to the root.
void EventSystem::Hover(PointerEventData& d, SceneObject* hit) {
  SceneObject* old = d.pointerEnter.Get();
  if (old == hit) return;
  SceneObject* common = (old && hit) ? CommonAncestor(old, hit) : nullptr;
  // Exit runs up from the old object to the common ancestor, enter down to the new one.
  std::vector<Ref<SceneObject>> exits;
  for (SceneObject* o = old; o && o != common; o = o->Parent()) exits.emplace_back(o);
  std::vector<Ref<SceneObject>> enters;
  for (SceneObject* o = hit; o && o != common; o = o->Parent()) enters.emplace_back(o);
  d.pointerEnter.Reset(hit);
  for (auto& r : exits)
    if (SceneObject* o = r.Get()) UiExecute::Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(d); });
  for (auto& r : enters)
    if (SceneObject* o = r.Get()) UiExecute::Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Press(PointerEventData& d, SceneObject* hit) {
  d.eligibleForClick = true;
  d.dragging = false;
  d.used = false;
  d.pressPosition = d.position;
  d.delta = Vec2(0.0f);

  // When no select handler is found, null is passed on and the current selection is dropped.
  SetSelected(UiExecute::GetHandler<SelectHandler>(hit));

  SceneObject* pressed = UiExecute::ExecuteHierarchy<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that handles clicks but not pointer-down must still be recorded as pressed, or
  // Release would have nothing to match the click against.
  if (!pressed) pressed = UiExecute::GetHandler<PointerClickHandler>(hit);
  double now = Time::State().unscaledTime;
  // A second press on the same object 0.2 seconds after the first gives clickCount 2; a different
  // object or a longer gap starts again at 1.
  if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < 0.3)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress.Reset(pressed);
  d.rawPointerPress.Reset(hit);
  SceneObject* drag = UiExecute::GetHandler<DragHandler>(hit);
  d.pointerDrag.Reset(drag);
  if (drag)
    UiExecute::Execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(PointerEventData& d) {
  SceneObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  // Distance is measured from the press position, not per frame: with a threshold of 10, a press
  // at (0, 0) becomes a drag when the pointer reaches (6, 8).
  if (!d.dragging && glm::length(d.position - d.pressPosition) >= dragThreshold) {
    UiExecute::Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  if (!d.dragging) return;
  // A drag takes over the press: no click at the end.
  if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
    UiExecute::Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  if (d.delta != Vec2(0.0f) && d.pointerDrag.Get())
    UiExecute::Execute<DragHandler>(d.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, SceneObject* hit) {
  if (SceneObject* press = d.pointerPress.Get())
    UiExecute::Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
  SceneObject* clickHandler = UiExecute::GetHandler<PointerClickHandler>(hit);
  SceneObject* press = d.pointerPress.Get();
  // A click needs the click handler under the release point to be the object still pressed. One
  // object that handles both press and drag keeps its press, so releasing over it clicks even
  // after a drag, and no drop is sent.
  if (press && press == clickHandler && d.eligibleForClick) {
    UiExecute::Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
  } else if (d.pointerDrag.Get() && d.dragging) {
    UiExecute::ExecuteHierarchy<DropHandler>(hit, [&](DropHandler& h) { h.OnDrop(d); });
  }
  if (SceneObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    UiExecute::Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(d); });
  d.eligibleForClick = false;
  // Copied before pointerPress is cleared, since the next Press compares against it. A press taken
  // over by a drag leaves null here and ends the click streak.
  d.lastPress.Reset(d.pointerPress.Get());
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  d.dragging = false;
}

void EventSystem::Process(CanvasSystem& canvases) {
  std::set<int> seen;
  // Copy: handlers may inject input, which only queues events.
  std::vector<PointerState> pointers = Input::Pointers();
  for (const PointerState& p : pointers) {
    seen.insert(p.id);
    PointerEventData& d = pointers_[p.id];
    d.pointerId = p.id;
    d.button = 0;
    d.position = p.position;
    d.delta = p.delta;
    SceneObject* hit = canvases.Raycast(p.position);
    d.pointerCurrentRaycast.Reset(hit);

    Hover(d, hit);
    // Press, drag and release are tested separately and in this order, so a tap that begins and
    // ends within one frame still produces down, up and click.
    if (p.pressedThisFrame) Press(d, hit);
    if (p.held) Drag(d);
    if (p.releasedThisFrame) {
      Release(d, hit);
      // A lifted finger no longer hovers anything; the mouse stays where it is.
      if (p.isTouch) Hover(d, nullptr);
    }
    if (!p.isTouch && Input::ScrollDelta() != Vec2(0.0f)) {
      d.scrollDelta = Input::ScrollDelta();
      UiExecute::ExecuteHierarchy<ScrollHandler>(hit, [&](ScrollHandler& h) { h.OnScroll(d); });
    } else {
      d.scrollDelta = Vec2(0.0f);
    }
  }
  // Pointers gone since the last frame leave what they hovered.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    // The exit events receive this entry by reference, so they must be sent before it is erased.
    Hover(it->second, nullptr);
    it = pointers_.erase(it);
  }

  SceneObject* sel = selected_.Get();
  if (!sel) return;
  BaseEventData base;
  base.selectedObject = sel;
  UiExecute::Execute<UpdateSelectedHandler>(sel, [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(base); });
  if (!sendNavigationEvents || !selected_.Get()) return;
  // OnUpdateSelected may have moved the selection, so navigation uses the object selected now.
  sel = selected_.Get();
  AxisEventData axis;
  axis.selectedObject = sel;
  // Later tests overwrite earlier ones, so Left and Down in the same frame send a single Down
  // move.
  if (Input::GetKeyDown("Left")) axis.moveDir = MoveDirection::Left, axis.moveVector = {-1, 0};
  if (Input::GetKeyDown("Right")) axis.moveDir = MoveDirection::Right, axis.moveVector = {1, 0};
  if (Input::GetKeyDown("Up")) axis.moveDir = MoveDirection::Up, axis.moveVector = {0, 1};
  if (Input::GetKeyDown("Down")) axis.moveDir = MoveDirection::Down, axis.moveVector = {0, -1};
  if (axis.moveDir != MoveDirection::None)
    UiExecute::Execute<MoveHandler>(sel, [&](MoveHandler& h) { h.OnMove(axis); });
  if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) {
    if (SceneObject* s = selected_.Get()) UiExecute::Execute<SubmitHandler>(s, [&](SubmitHandler& h) { h.OnSubmit(base); });
  }
  if (Input::GetKeyDown("Escape")) {
    if (SceneObject* s = selected_.Get()) UiExecute::Execute<CancelHandler>(s, [&](CancelHandler& h) { h.OnCancel(base); });
  }
}

bool UiEvents::IsPointerOverUi(int pointerId) {
  EventSystem* e = Current();
  return e && e->IsPointerOver(pointerId);
}

SceneObject* UiEvents::Raycast(Vec2 px) {
  if (!World::HasCurrent()) return nullptr;
  auto* cs = World::Current().GetSystem<CanvasSystem>();
  return cs ? cs->Raycast(px, true) : nullptr;
}

SceneObject* UiEvents::Selected() {
  EventSystem* e = Current();
  return e ? e->Selected() : nullptr;
}

void UiEvents::SetSelected(SceneObject* o) {
  if (EventSystem* e = Current()) e->SetSelected(o);
}

EventSystem* UiEvents::Current() {
  if (!World::HasCurrent()) return nullptr;
  auto* cs = World::Current().GetSystem<CanvasSystem>();
  return cs ? &cs->Events() : nullptr;
}

}  // namespace bf
