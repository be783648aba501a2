#pragma once
#include "platform/canvas/PointerEvents.h"
#include "platform/core/Component.h"
#include "ui/UiEvent.h"

// Scene bindings of the screens' controls: which operation a button, a switch or a press area
// calls is written in the scene as a UiEvent on one of these components.

// Runs onClick when the button on the same object is clicked.
class ButtonAction : public bf::Component {
 public:
  UiEvent onClick;

 protected:
  void Awake() override;
};

// Runs onValueChanged with the new state ("true"/"false") when the switch on the same object
// changes.
class ToggleAction : public bf::Component {
 public:
  UiEvent onValueChanged;

 protected:
  void Awake() override;
};

// Runs onPointerDown when a pointer goes down on this element (the play area during a flight).
class PointerDownAction : public bf::Component, public bf::PointerDownHandler {
 public:
  UiEvent onPointerDown;
  void OnPointerDown(bf::PointerEventData& e) override;
};
