#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/services/AdNetwork.h"

namespace bf {

class SceneObject;
class Label;

// What the ad network draws: the full-screen card of a shown ad ("AdCard": a backdrop that takes
// every tap, a title saying it is an ad, a countdown and the close control "AdCard/Card/Close")
// and the banner strip ("AdBanner/Strip"). Both are canvases above every game canvas, on objects
// that survive scene loads, built with the engine's interface parts like any other view; the
// game never sees them. Escape closes the card while its close control is offered.
class AdCardView {
 public:
  // 1080x1920 reference units: a phone banner is 50 of its 640 points high.
  static constexpr float kBannerHeight = 150.0f;
  static constexpr int kSortingOrder = 30000;

  // onClose: the close control or Escape was used (the network decides whether it is offered);
  // onFrame: every frame while the card is up.
  static void ShowCard(FullScreenAd kind, std::function<void()> onClose, std::function<void()> onFrame);
  // Texts of the card this frame: the countdown line and whether the close control is offered.
  static void SetCard(const std::string& countdown, bool closable);
  static void HideCard();
  static bool CardShown();

  static void ShowBanner(BannerAnchor anchor, Color background, std::function<void()> onClick);
  static void HideBanner();
  static bool BannerShown();

  // How the views' own texts read in the player's language (English without one).
  static void SetTranslator(std::function<std::string(const std::string&)> translate);

  // Drops both views (the network was reset).
  static void Clear();
};

// Sits on the card's root: polls Escape and asks the network for the countdown every frame, on
// real time (the game clock is held while the card is up).
class AdCardDriver : public Component {
 public:
  std::function<void()> onFrame;
  std::function<void()> onEscape;

 protected:
  void Update() override;
};

}  // namespace bf
