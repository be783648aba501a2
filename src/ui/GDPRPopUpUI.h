#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/UIPanel.h"

namespace bf {
class RichLabel;
}

// The consent pop-up the ads manager raises when the ad network says consent rules apply and the
// player has not given it. Accepting records the consent in the save at once, tells the network
// and lets the ad set-up go on. One per run: found in the scenes or made from the resource
// "GDPRPanel"; its canvas sits above the loading overlay, so it can be answered while the
// loader waits for it.
class GDPRPopUpUI : public UIPanel {
 public:
  static inline bool IsSpawnedAlready = false;
  static inline bf::Ref<GDPRPopUpUI> _instance;
  std::string PrivacyPolicyLink;
  bf::Ref<bf::RichLabel> GameName;

  static GDPRPopUpUI* Instance();
  // The accept control.
  void OnRecieveGDPRConsent();
  // The privacy link: opens PrivacyPolicyLink in the system's browser.
  void OnClickPrivacyPolicyLink();
  // Up or coming up.
  bool IsShown() const { return IsPanelActive || IsActivating(); }

  static void ResetStatics();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
