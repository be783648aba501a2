/*
 * Pointer clicks with button 0 and submits both go through Press, which drops them unless the
 * control is active and interactable.
 */
#include "platform/canvas/Button.h"

namespace bf {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != 0) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace bf
