#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/UiEvent.h"

namespace bf {
class CanvasGroup;
}

// Base of the animated panels: fades in when activated and out when deactivated, on real time
// (panels animate while the game is paused), and takes input only once fully shown.
//
//   hidden --ActivatePanel--> showing --fade done--> shown --DeactivatePanel--> hiding --> hidden
//
// The show and hide tweens carry the ids "<instance id>Activate" / "<instance id>Deactivate", so
// each cancels the other and IsActivating / IsDeactivating can ask about them.
class UIPanel : public bf::Component {
 public:
  bool IsPanelActive = false;
  bool DisableObjectOnDeactivation = false;
  bool isActiveOnStart = true;
  float FadeInTime = 0.2f;
  float FadeOutTime = 0.2f;
  bf::Ref<bf::CanvasGroup> _CanvasGroup;
  UiEvent OnReadyToActivate;
  UiEvent OnActivate;
  UiEvent OnReadyToDeactivate;
  UiEvent OnDeactivate;

  // The cached group, else the one on this object, else a new one added to it.
  bf::CanvasGroup* GetCanvasGroup();

  virtual bf::Tween ShowAnimation();
  virtual bf::Tween HideAnimation();
  virtual void ActivatePanel();
  void DeactivatePanel();

  bool IsActivating() const;
  bool IsDeactivating() const;
  void TogglePanel();
  void TogglePanel(bool isOn);
  void ActivateControl();
  void DeactivateControl();

  std::string ShowId() const { return std::to_string(InstanceId()) + "Activate"; }
  std::string HideId() const { return std::to_string(InstanceId()) + "Deactivate"; }

 protected:
  // Animates into the start state chosen by isActiveOnStart (never snaps).
  void Awake() override;
};
