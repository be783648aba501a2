/*
 * Tracks hover, press and selection from the interface events and shows the resulting state as a
 * tint on the target graphic. Each event handler updates its flag and then calls ApplyState, which
 * derives the state anew and overwrites the graphic's tint.
 */
#include "platform/canvas/Selectable.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/core/SceneObject.h"

namespace bf {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectOn(Owner()).interactable; }

// The order of the tests is the priority: a control that is both pressed and hovered shows as
// Pressed, and a disabled one shows as Disabled whatever its flags say.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (CurrentState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  g->tint = c * colors.colorMultiplier;
  // The multiplier is meant for brightness only, so alpha is put back: 0.78 times 2 gives 1.56
  // while an alpha of 1 stays 1.
  g->tint.a = c.a;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic.Reset(Owner()->GetComponent<Graphic>());
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
  // UiExecute skips disabled components, so the matching exit, up or deselect may never arrive to
  // clear these.
  hovered_ = pressed_ = selected_ = false;
  if (Graphic* g = targetGraphic.Get()) g->tint = Color(1.0f);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyState();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != 0) return;
  pressed_ = true;
  ApplyState();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != 0) return;
  pressed_ = false;
  ApplyState();
}
void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  ApplyState();
}
void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  ApplyState();
}

}  // namespace bf
