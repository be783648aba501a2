#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace bf {
class CanvasGroup;
class RectTransform;
class SceneObject;
}  // namespace bf

// A panel that grows down from its header to show a list of entries. It ignores its buttons
// while it moves (its own canvas group stops taking pointer rays), and any tap closes it.
class UIDropDown : public bf::Component {
 public:
  float OpenTime = 1.0f;
  float CloseTime = 1.0f;
  float FadeInTime = 0.5f;
  float FadeOutTime = 0.5f;
  bf::Ref<bf::SceneObject> DropDownIcon;
  bf::Ref<bf::SceneObject> DropDownSubstituteIcon;
  // Shown while the list is open: keeps presses off what the list lies over.
  bf::Ref<bf::SceneObject> DropDownShield;
  bf::Ref<bf::RectTransform> DropDownContainer;
  bf::Ref<bf::RectTransform> DropDownBG;
  bf::Ease OpenEase = bf::Ease::OutQuad;  // the tweening library's default ease
  bf::Ease CloseEase = bf::Ease::OutQuad;
  bf::Ref<bf::CanvasGroup> DropDownCanvas;
  bool IsOpen = false;
  float OnCloseHeight = 0.0f;
  float OnOpenHeight = 0.0f;
  bf::Ref<bf::CanvasGroup> inputRaycaster;

  void OnClickDropDownIcon();
  void OnCloseDropDownIcon();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetReceiver(bool on);
  static bool Moving();
};
