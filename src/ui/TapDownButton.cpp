/*
 * Raises OnTapDown for a press outside the interface, then reports it if the analytics manager
 * exists.
 */
#include "ui/TapDownButton.h"

#include "analytics/TandrelAnalyticsManager.h"
#include "platform/canvas/EventSystem.h"
#include "platform/input/Input.h"

bool TapDownButton::IsPointerOverUi() {
  if (bf::UiEvents::IsPointerOverUi()) return true;
  for (int i = 0; i < bf::Input::TouchCount(); ++i) {
    const bf::Touch t = bf::Input::GetTouch(i);
    // Only touches in their Began phase are tested here; a finger held down since an earlier frame
    // is passed over.
    if (t.phase == bf::TouchPhase::Began && bf::UiEvents::IsPointerOverUi(t.fingerId)) return true;
  }
  return false;
}

void TapDownButton::LateUpdate() {
  if (!bf::Input::PointerDown() || IsPointerOverUi()) return;
  OnTapDown.Invoke(Owner());
  if (TandrelAnalyticsManager::HasInstance())
    TandrelAnalyticsManager::Instance()->TrackButtonTap(GameEvents::Main_menu, "Launch_game", "");
}
