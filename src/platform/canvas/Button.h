#pragma once
#include "platform/canvas/Listeners.h"
#include "platform/canvas/Selectable.h"

namespace bf {

// A control that runs its click listeners when pressed and released over it, or submitted
// while selected, as long as it is interactable.
class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  ListenerList<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  // Clicks it from code, with the same checks as a pointer click.
  void Press();
};

}  // namespace bf
