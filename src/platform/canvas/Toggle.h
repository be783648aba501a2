#pragma once
#include "platform/canvas/Listeners.h"
#include "platform/canvas/Selectable.h"

namespace bf {

// An on/off switch: a click flips isOn and runs the change listeners with the new state. The
// optional graphic (a check mark) is shown while on.
class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  ListenerList<bool> onValueChanged;

  // Sets the state; listeners run only when it changes and notify is set.
  void SetIsOn(bool on, bool notify = true);
  void SetIsOnWithoutNotify(bool on) { SetIsOn(on, false); }
  bool IsOn() const { return isOn; }

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void ShowGraphic();
};

}  // namespace bf
