/*
 * Opens and closes a list panel as a chain of tweens. Opening fades the background in, then grows
 * it while the entries fade in; closing shrinks it while the entries fade out, then fades the
 * background. The background's tweens share one id, by which Moving refuses a new open or close
 * while one runs. Update turns a press on an open list into a delayed close.
 */
#include "ui/UIDropDown.h"

#include <cmath>

#include "audio/TandrelAudioController.h"
#include "boot/GameManager.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/VerticalLayoutGroup.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "ui/PanelTweens.h"

namespace {
// One id for the whole class: while one drop-down moves, the others refuse to open or close as
// well.
constexpr const char* kId = "OnDropDown";
}

bool UIDropDown::Moving() { return bf::Tweens::IsRunning(kId); }

void UIDropDown::SetReceiver(bool on) {
  if (bf::CanvasGroup* g = inputRaycaster.Get()) g->blocksRaycasts = on;
}

void UIDropDown::Awake() {
  inputRaycaster.Reset(Owner()->GetComponent<bf::CanvasGroup>());
  float padding = 0.0f;
  if (DropDownContainer)
    if (auto* layout = DropDownContainer->GameObject().GetComponent<bf::VerticalLayoutGroup>())
      padding = static_cast<float>(layout->padding.top);
  auto* own = Owner()->GetComponent<bf::RectTransform>();
  if (own && DropDownBG) {
    // A header 100 high, a top padding of 10 and a background at y -20 give a closed height of 100
    // + 10 + 20 = 130. The open height is the authored one, so it must be read before the first
    // close shrinks the background.
    OnCloseHeight = own->Size().y + padding + std::fabs(DropDownBG->anchoredPosition.y);
    OnOpenHeight = DropDownBG->sizeDelta.y;
  }
  // The start state at once: the first step happens now, the rest with the authored durations.
  const float times[] = {OpenTime, CloseTime, FadeInTime, FadeOutTime};
  OpenTime = CloseTime = FadeInTime = FadeOutTime = 0.0f;
  if (IsOpen) OnClickDropDownIcon();
  else OnCloseDropDownIcon();
  OpenTime = times[0];
  CloseTime = times[1];
  FadeInTime = times[2];
  FadeOutTime = times[3];
}

void UIDropDown::OnClickDropDownIcon() {
  if (Moving()) return;
  if (DropDownSubstituteIcon) DropDownSubstituteIcon->SetActive(true);
  if (DropDownIcon) DropDownIcon->SetActive(false);
  if (DropDownShield) DropDownShield->SetActive(true);
  // The entries take presses only while they show: faded out they would still catch them.
  if (DropDownCanvas) DropDownCanvas->blocksRaycasts = true;
  if (GameManager::HasInstance())
    if (TandrelAudioController* c = GameManager::Instance()->audioController.Get()) c->TriggerAudio("OnClick", false);
  SetReceiver(false);
  bf::RectTransform* bg = DropDownBG.Get();
  bf::CanvasGroup* bgGroup = bg ? bg->GameObject().GetComponent<bf::CanvasGroup>() : nullptr;
  if (!bg || !bgGroup) return;
  PanelTweens::Fade(*bgGroup, 1.0f, FadeInTime).SetId(kId).OnComplete([this, bg] {
    // Read when the fade ends: the durations are the authored ones by then.
    PanelTweens::Size(*bg, bf::Vec2(bg->sizeDelta.x, OnOpenHeight), OpenTime)
        .SetEase(OpenEase)
        .SetId(kId)
        .OnComplete([this] {
          SetReceiver(true);
          // Set only after the growth, so Update does not take a press during it as a closing tap.
          IsOpen = true;
        });
    if (DropDownCanvas) PanelTweens::Fade(*DropDownCanvas, 1.0f, OpenTime);
  });
}

void UIDropDown::OnCloseDropDownIcon() {
  if (Moving()) return;
  SetReceiver(false);
  if (DropDownIcon) DropDownIcon->SetActive(true);
  if (DropDownSubstituteIcon) DropDownSubstituteIcon->SetActive(false);
  if (DropDownShield) DropDownShield->SetActive(false);
  if (DropDownCanvas) DropDownCanvas->blocksRaycasts = false;
  bf::RectTransform* bg = DropDownBG.Get();
  if (!bg) return;
  PanelTweens::Size(*bg, bf::Vec2(bg->sizeDelta.x, OnCloseHeight), CloseTime)
      .SetEase(CloseEase)
      .SetId(kId)
      .OnComplete([this, bg] {
        SetReceiver(true);
        // Carries the id too: the header takes presses again, but opening is refused until this
        // fade ends.
        if (auto* g = bg->GameObject().GetComponent<bf::CanvasGroup>()) PanelTweens::Fade(*g, 0.0f, FadeOutTime).SetId(kId);
        IsOpen = false;
      });
  if (DropDownCanvas) PanelTweens::Fade(*DropDownCanvas, 0.0f, CloseTime);
}

void UIDropDown::Update() {
  if (!IsOpen || !bf::Input::PointerDown()) return;
  // Cleared before the delay, so a second press within the 0.2 seconds does not queue another
  // close. The entries still take presses meanwhile, as blocksRaycasts is dropped only when the
  // close starts.
  IsOpen = false;
  bf::Tweens::DelayedCall(0.2f, [this] { OnCloseDropDownIcon(); }).SetTarget(this);
}
