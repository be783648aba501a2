/*
 * Forwards control events to the UiEvent configured on the same object: the button and switch
 * actions subscribe in Awake, while the pointer action is called directly as a handler. The owner
 * is passed along with each event.
 */
#include "ui/ControlBindings.h"

#include "platform/canvas/Button.h"
#include "platform/canvas/Toggle.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void ButtonAction::Awake() {
  auto* button = GameObject().GetComponent<bf::Button>();
  if (!button) {
    bf::Log::Warning("ButtonAction on " + GameObject().Name() + " has no button");
    return;
  }
  // The listener holds a Ref instead of a bare pointer and checks it per click, so a click
  // arriving after this component is gone does nothing.
  bf::Ref<ButtonAction> self(this);
  button->onClick.AddListener([self] {
    if (ButtonAction* a = self.Get()) a->onClick.Invoke(a->Owner());
  });
}

void ToggleAction::Awake() {
  auto* toggle = GameObject().GetComponent<bf::Toggle>();
  if (!toggle) {
    bf::Log::Warning("ToggleAction on " + GameObject().Name() + " has no switch");
    return;
  }
  bf::Ref<ToggleAction> self(this);
  toggle->onValueChanged.AddListener([self](bool on) {
    if (ToggleAction* a = self.Get()) a->onValueChanged.Invoke(a->Owner(), on ? "true" : "false");
  });
}

void PointerDownAction::OnPointerDown(bf::PointerEventData&) { onPointerDown.Invoke(Owner()); }
