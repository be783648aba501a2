/*
 * Click and submit both flip the state through SetIsOn, which updates the graphic before listeners
 * run. OnEnable shows the graphic again to match isOn, which can also be set directly.
 */
#include "platform/canvas/Toggle.h"

namespace bf {

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn == on) return;
  isOn = on;
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

}  // namespace bf
