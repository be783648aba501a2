/*
 * Drives a panel between hidden and shown with one tween each way. Derived panels replace only the
 * animation; ActivatePanel and DeactivatePanel attach the events, the input switching and the id
 * to whatever tween they get. Input goes on when the show ends but off as soon as the hide starts,
 * and IsPanelActive changes with it.
 */
#include "ui/UIPanel.h"

#include "persistence/DelegatesExtensions.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "ui/ComponentExtensions.h"
#include "ui/PanelTweens.h"

bf::CanvasGroup* UIPanel::GetCanvasGroup() {
  if (_CanvasGroup) return _CanvasGroup.Get();
  bf::CanvasGroup* g = GameObject().GetComponent<bf::CanvasGroup>();
  if (!g) g = GameObject().AddComponent<bf::CanvasGroup>();
  _CanvasGroup.Reset(g);
  return g;
}

bf::Tween UIPanel::ShowAnimation() { return PanelTweens::Fade(*GetCanvasGroup(), 1.0f, FadeInTime).SetUpdate(true); }

bf::Tween UIPanel::HideAnimation() { return PanelTweens::Fade(*GetCanvasGroup(), 0.0f, FadeOutTime).SetUpdate(true); }

void UIPanel::ActivatePanel() {
  if (Owner()) ComponentExtensions::Activate(Owner());
  // Otherwise a hide under way would go on working against the show, and its completion could
  // switch the object off.
  bf::Tweens::Kill(HideId());
  // The callbacks hold a Ref and test it, because the panel may be gone by the time the tween
  // calls them.
  bf::Ref<UIPanel> self(this);
  ShowAnimation()
      .OnStart([self] {
        if (UIPanel* p = self.Get()) DelegatesExtensions::SafeInvoke(&p->OnReadyToActivate);
      })
      .OnComplete([self] {
        UIPanel* p = self.Get();
        if (!p) return;
        // Comes before the event, so OnActivate listeners find the panel active and taking input.
        p->ActivateControl();
        DelegatesExtensions::SafeInvoke(&p->OnActivate);
      })
      .SetId(ShowId())
      .SetUpdate(true);
}

void UIPanel::DeactivatePanel() {
  bf::Tweens::Kill(ShowId());
  bf::Ref<UIPanel> self(this);
  HideAnimation()
      .OnStart([self] {
        UIPanel* p = self.Get();
        if (!p) return;
        p->DeactivateControl();
        DelegatesExtensions::SafeInvoke(&p->OnReadyToDeactivate);
      })
      .OnComplete([self] {
        UIPanel* p = self.Get();
        if (!p) return;
        if (p->DisableObjectOnDeactivation) ComponentExtensions::Deactivate(p->Owner());
        DelegatesExtensions::SafeInvoke(&p->OnDeactivate);
      })
      .SetId(HideId())
      .SetUpdate(true);
}

bool UIPanel::IsActivating() const { return bf::Tweens::IsRunning(ShowId()); }
bool UIPanel::IsDeactivating() const { return bf::Tweens::IsRunning(HideId()); }

void UIPanel::TogglePanel() {
  // IsPanelActive is already false while the panel hides, so a toggle then brings it back.
  if (IsPanelActive)
    DeactivatePanel();
  else
    ActivatePanel();
}

void UIPanel::TogglePanel(bool isOn) {
  if (isOn)
    ActivatePanel();
  else
    DeactivatePanel();
}

void UIPanel::ActivateControl() {
  bf::CanvasGroup* g = GetCanvasGroup();
  g->interactable = true;
  g->blocksRaycasts = true;
  IsPanelActive = true;
}

void UIPanel::DeactivateControl() {
  bf::CanvasGroup* g = GetCanvasGroup();
  g->interactable = false;
  g->blocksRaycasts = false;
  IsPanelActive = false;
}

void UIPanel::Awake() {
  if (isActiveOnStart)
    ActivatePanel();
  else
    DeactivatePanel();
}
