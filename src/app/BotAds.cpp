#include "app/Bot.h"
#include "app/Runner.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "ui/GDPRPopUpUI.h"

namespace bf::app {

namespace {
// A player reads the pop-up and finds the close control before pressing.
constexpr double kReadSeconds = 1.0;

bool PressCentre(const char* root, const char* path) {
  SceneObject* r = World::Current().FindObjectByName(root);
  SceneObject* target = r ? r->Find(path) : nullptr;
  Vec2 centre;
  if (!target || !target->ActiveInHierarchy() || !ScreenCentreOf(target, centre)) return false;
  Input::InjectTap(centre);
  return true;
}
}  // namespace

bool Bot::ThinkAds() {
  // A full-screen ad: watched to its end (a rewarded one pays only then), then closed.
  if (AdNetwork::AdOnScreen() != FullScreenAd::None) {
    if (AdNetwork::AdOnScreenEnded() && AdNetwork::CanCloseAdOnScreen() && now_ - lastAdPress_ > kReadSeconds &&
        PressCentre("AdCard", "Card/Close"))
      lastAdPress_ = now_;
    return true;
  }
  GDPRPopUpUI* consent = GDPRPopUpUI::_instance.Get();
  if (consent && consent->IsPanelActive) {
    if (now_ - lastAdPress_ > kReadSeconds && PressCentre("GDPRPopUpUI", "Panel/Accept")) lastAdPress_ = now_;
    return true;
  }
  return false;
}

}  // namespace bf::app
