#include "ui/UiAutomation.h"

#include "platform/canvas/EventSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "shop/DailyRewards.h"
#include "ui/DailyRewardsInterface.h"
#include "ui/Uimanager.h"

namespace {

struct State {
  const bf::World* world = nullptr;
  SCREEN_TYPE screen = SCREEN_TYPE::Home;
  double since = 0.0;
  double lastPress = -1e9;
};
State& S() {
  static State s;
  return s;
}

// The scene's screen manager, without making one.
Uimanager* Ui() {
  if (Uimanager::HasInstance() || bf::World::Current().FindFirst<Uimanager>()) return Uimanager::Instance();
  return nullptr;
}

double Now() { return bf::World::Current().time.unscaledTime; }

bf::SceneObject* Element(const char* path) {
  bf::SceneObject* o = bf::World::Current().FindObjectByName(path);
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

bool CentreOf(bf::SceneObject* o, bf::Vec2& px) {
  auto* rect = o ? o->GetComponent<bf::RectTransform>() : nullptr;
  if (!rect) return false;
  const bf::UiRect r = rect->ScreenRect();
  if (r.width < 4.0f || r.height < 4.0f) return false;  // still popping in
  px = r.Center();
  return true;
}

// The press lands where meant: on the control itself, or on no element at all for the
// tap-to-play area (it reacts to presses outside the interface).
bool Reachable(bf::SceneObject* target, bf::Vec2 px, bool outsideUi) {
  bf::SceneObject* hit = bf::UiEvents::Raycast(px);
  if (outsideUi) return hit == nullptr;
  return hit && (hit == target || hit->IsChildOf(target));
}

// The daily calendar first, like a player who sees the badge: open it, claim, close it.
bf::SceneObject* DailyTarget(const Uimanager& ui) {
  DailyRewardsInterface* daily = ui.dailyReward.Get();
  if (!daily || !daily->CanvasShown()) return nullptr;
  const bool waiting = daily->calendar && daily->calendar->IsClaimable();
  if (daily->CalendarOpen()) return Element(waiting ? "Claim" : "CalendarClose");
  if (!waiting) return nullptr;
  // At the end of a level, as a player who has just played; the home screen goes straight to play.
  switch (ui.currenScreen) {
    case SCREEN_TYPE::Winscreen:
    case SCREEN_TYPE::GameOver: return Element("Gift");
    default: return nullptr;
  }
}

}  // namespace

bf::SceneObject* UiAutomation::Target() {
  Uimanager* ui = Ui();
  if (!ui || ui->isIntransition) return nullptr;
  if (bf::SceneObject* daily = DailyTarget(*ui)) return daily;
  switch (ui->currenScreen) {
    case SCREEN_TYPE::Home: return Element("TapToPlay");
    case SCREEN_TYPE::Winscreen:
      // The new-outfit pop-up covers the screen's own buttons: no thanks first.
      if (bf::SceneObject* skip = Element("SkipItem")) return skip;
      if (bf::SceneObject* next = Element("NextLevel")) return next;
      return Element("TapToContinue");
    case SCREEN_TYPE::GameOver: return Element("Retry");
    case SCREEN_TYPE::Pause: return Element("Resume");
    case SCREEN_TYPE::Shop: return Element("ShopBack");
    case SCREEN_TYPE::Setting: return Element("SettingsBack");
    default: return nullptr;
  }
}

bool UiAutomation::Think() {
  Uimanager* ui = Ui();
  if (!ui) return true;
  State& s = S();
  const double now = Now();
  if (s.world != &bf::World::Current()) s = State{&bf::World::Current(), ui->currenScreen, now, -1e9};
  if (ui->currenScreen != s.screen || ui->isIntransition) {
    s.screen = ui->currenScreen;
    s.since = now;
  }
  const bool menu = ui->isIntransition || ui->currenScreen != SCREEN_TYPE::Hud;
  if (!menu) return false;
  if (now - s.since < kSettleSeconds || now - s.lastPress < kRepeatSeconds) return true;
  bf::SceneObject* target = Target();
  bf::Vec2 px;
  if (!target || !CentreOf(target, px)) return true;
  if (!Reachable(target, px, target->Name() == "TapToPlay")) return true;
  bf::Input::InjectTap(px);
  s.lastPress = now;
  return true;
}
