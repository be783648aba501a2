/*
 * Makes a group of small interface components known to the type registry and gives controls named
 * actions to call on some of them. Each component is registered under a text name, with text keys
 * bound to its members, so scene data can create and fill it without knowing the C++ class. The
 * actions are lambdas stored under names: most start from the object that sent the call and look
 * up its parents for the component to drive. Opening the credits is the exception, as it goes
 * through the screen manager's settings root. An action that finds no target does nothing.
 */
#include "ui/WidgetTypes.h"

#include "platform/canvas/CanvasCodecs.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Toggle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/tween/TweenFields.h"
#include "ui/BlinkText.h"
#include "ui/ButtonOnClick.h"
#include "ui/CreditsUI.h"
#include "ui/DebugCanvas.h"
#include "ui/ShakeAnimation.h"
#include "ui/Switch.h"
#include "ui/TextZoomIn.h"
#include "ui/ThemeColors.h"
#include "ui/UIDropDown.h"
#include "ui/UiActions.h"
#include "ui/Uimanager.h"

namespace {

// Returns null both for a missing sender and when no T is found up the hierarchy, so callers test
// the result before using it.
template <typename T>
T* InParent(bf::SceneObject* sender) {
  return sender ? sender->GetComponentInParent<T>() : nullptr;
}

}  // namespace

void RegisterWidgetTypes() {
  using bf::TypeRegistry;
  // The quoted names are what scene data refers to. A member can be renamed in C++ freely, but
  // changing its quoted key cuts off the scenes that use it.
  TypeRegistry::RegisterComponent<ButtonOnClick>("ButtonOnClick")
      .Field("ScaleFactor", &ButtonOnClick::ScaleFactor)
      .Field("Speed", &ButtonOnClick::Speed);
  TypeRegistry::RegisterComponent<TextZoomIn>("TextZoomIn")
      .Field("ZoomInTime", &TextZoomIn::ZoomInTime)
      .Field("Delay", &TextZoomIn::Delay)
      .Field("EaseType", &TextZoomIn::EaseType)
      .Field("DoAnimation", &TextZoomIn::DoAnimation);
  // Some keys repeat those of TextZoomIn; each chain binds them to its own class's members.
  TypeRegistry::RegisterComponent<TextZoomOutIn>("TextZoomOutIn")
      .Field("LargeZoomValue", &TextZoomOutIn::LargeZoomValue)
      .Field("OriginalScale", &TextZoomOutIn::OriginalScale)
      .Field("ZoomInTime", &TextZoomOutIn::ZoomInTime)
      .Field("TextFadeInTime", &TextZoomOutIn::TextFadeInTime)
      .Field("Delay", &TextZoomOutIn::Delay)
      .Field("EaseType", &TextZoomOutIn::EaseType)
      .Field("DoAnimation", &TextZoomOutIn::DoAnimation);
  TypeRegistry::RegisterComponent<ShakeAnimation>("ShakeAnimation")
      .Field("RotateValue", &ShakeAnimation::RotateValue)
      .Field("RotateTime", &ShakeAnimation::RotateTime)
      .Field("TimeGapAfterRotate", &ShakeAnimation::TimeGapAfterRotate)
      .Field("StartDelay", &ShakeAnimation::StartDelay)
      .Field("Loops", &ShakeAnimation::Loops);
  TypeRegistry::RegisterComponent<BlinkText>("BlinkText")
      .Field("blinkSpeed", &BlinkText::blinkSpeed)
      .Field("minAlpha", &BlinkText::minAlpha);
  TypeRegistry::RegisterComponent<Switch>("Switch")
      .Field("_spriteOff", &Switch::_spriteOff)
      .Field("_spriteOn", &Switch::_spriteOn)
      .Field("isGrouped", &Switch::isGrouped)
      .Field("isOption", &Switch::isOption);
  // The three colour setters expose no fields, so there is nothing on them for a scene to set.
  TypeRegistry::RegisterComponent<SetIconColor>("SetIconColor");
  TypeRegistry::RegisterComponent<SetPrimaryColor>("SetPrimaryColor");
  TypeRegistry::RegisterComponent<SetTextColor>("SetTextColor");
  // IsOpen is bound like the timings and eases, so scene data can carry the open state as well.
  TypeRegistry::RegisterComponent<UIDropDown>("UIDropDown")
      .Field("OpenTime", &UIDropDown::OpenTime)
      .Field("CloseTime", &UIDropDown::CloseTime)
      .Field("FadeInTime", &UIDropDown::FadeInTime)
      .Field("FadeOutTime", &UIDropDown::FadeOutTime)
      .Field("DropDownIcon", &UIDropDown::DropDownIcon)
      .Field("DropDownSubstituteIcon", &UIDropDown::DropDownSubstituteIcon)
      .Field("DropDownContainer", &UIDropDown::DropDownContainer)
      .Field("DropDownBG", &UIDropDown::DropDownBG)
      .Field("DropDownShield", &UIDropDown::DropDownShield)
      .Field("OpenEase", &UIDropDown::OpenEase)
      .Field("CloseEase", &UIDropDown::CloseEase)
      .Field("DropDownCanvas", &UIDropDown::DropDownCanvas)
      .Field("IsOpen", &UIDropDown::IsOpen);
  // The base is given by name, as text the compiler cannot check against the class.
  TypeRegistry::RegisterComponent<CreditsUI>("CreditsUI")
      .Base("UIPanel")
      .Field("CreditsRollPanel", &CreditsUI::CreditsRollPanel)
      .Field("CreditsText", &CreditsUI::CreditsText)
      .Field("CreditsRollTime", &CreditsUI::CreditsRollTime);
  TypeRegistry::RegisterComponent<DebugCanvas>("DebugCanvas").Field("DebugText", &DebugCanvas::DebugText);

  using A = UiActions;
  // The target is found from the sender, so several drop-downs can share one action name and each
  // control reaches its own. The string argument is ignored.
  A::Register("UIDropDown.OnClickDropDownIcon", [](bf::SceneObject* s, const std::string&) {
    if (auto* d = InParent<UIDropDown>(s)) d->OnClickDropDownIcon();
  });
  A::Register("UIDropDown.OnCloseDropDownIcon", [](bf::SceneObject* s, const std::string&) {
    if (auto* d = InParent<UIDropDown>(s)) d->OnCloseDropDownIcon();
  });
  // The settings screen's credits, from a control outside the panel.
  A::Register("CreditsUI.Open", [](bf::SceneObject*, const std::string&) {
    // Instance() is called only once a manager is known to exist, so a scene without one does not
    // get one created by this tap.
    const bool ui = Uimanager::HasInstance() || bf::World::Current().FindFirst<Uimanager>();
    bf::SceneObject* settings = ui ? Uimanager::Instance()->setting.Get() : nullptr;
    // Found while hidden too: a hidden panel is switched off.
    if (auto* c = settings ? settings->GetComponentInChildren<CreditsUI>(true) : nullptr) c->ActivatePanel();
  });
  // Unlike CreditsUI.Open, this works only from a control under the credits panel.
  A::Register("CreditsUI.OnActivatePanel", [](bf::SceneObject* s, const std::string&) {
    if (auto* c = InParent<CreditsUI>(s)) c->OnActivatePanel();
  });
  // Controls refer to this action by its exact text, so the spelling must stay the same on both
  // sides.
  A::Register("CreditsUI.OnDectivatePanel", [](bf::SceneObject* s, const std::string&) {
    if (auto* c = InParent<CreditsUI>(s)) c->OnDectivatePanel();
  });
}
