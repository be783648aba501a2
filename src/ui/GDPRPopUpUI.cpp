/*
 * Provides a single consent panel and carries the player's acceptance to the save, the ad network
 * and the ads manager. Instance looks for an existing panel before creating one from the template,
 * and a static flag lets Awake recognise a surplus copy. Both statics are cleared through the
 * registered reset.
 */
#include "ui/GDPRPopUpUI.h"

#include "ads/TandrelAdsManager.h"
#include "boot/GameStatics.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/RichLabel.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/services/AdNetwork.h"

namespace {
// Called from both Instance and Awake, so the reset is registered whichever of them runs first.
void Touch() { GameStatics::Register(&GDPRPopUpUI::ResetStatics); }
}  // namespace

void GDPRPopUpUI::ResetStatics() {
  IsSpawnedAlready = false;
  _instance.Reset();
}

GDPRPopUpUI* GDPRPopUpUI::Instance() {
  Touch();
  if (!_instance) _instance.Reset(bf::World::Current().FindFirst<GDPRPopUpUI>());
  if (!_instance) {
    auto t = bf::Resources::Load<bf::Template>("GDPRPanel");
    bf::SceneObject* o = t && t->Root() ? bf::World::Current().Instantiate(*t->Root()) : nullptr;
    if (GDPRPopUpUI* p = o ? o->GetComponent<GDPRPopUpUI>() : nullptr) {
      _instance.Reset(p);
      o->SetName("GDPRPopUpUI");
    } else {
      bf::Log::Error("no consent pop-up template at the resource \"GDPRPanel\"");
    }
  }
  // Set after the instantiation above, because an Awake that finds the flag true destroys its own
  // object.
  IsSpawnedAlready = true;
  return _instance.Get();
}

void GDPRPopUpUI::Awake() {
  Touch();
  if (IsSpawnedAlready) bf::World::Current().Destroy(Owner());
  if (!GameObject().Parent()) bf::World::Current().DontDestroyOnLoad(Owner());
  IsSpawnedAlready = true;
  if (bf::RichLabel* name = GameName.Get()) name->SetText(std::string(bf::Application::ProductName()));
  UIPanel::Awake();
}

void GDPRPopUpUI::OnDestroy() {
  // A surplus copy being destroyed must not clear the reference to the panel in use.
  if (_instance.Get() == this) _instance.Reset();
}

void GDPRPopUpUI::OnRecieveGDPRConsent() {
  DeactivatePanel();
  PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent = true;
  // Saved now: a crash before the next save would ask the player again.
  PlayerDataManager::SavePlayerData();
  // The network receives the consent before the ad set-up resumes on the next line, so the set-up
  // runs with it in place.
  bf::AdNetwork::SetHasUserConsent(true);
  TandrelAdsManager::Instance()->PostInitStuff();
}

void GDPRPopUpUI::OnClickPrivacyPolicyLink() {
  // An empty link short-circuits, so OpenUrl is not called; both cases log the warning.
  if (PrivacyPolicyLink.empty() || !bf::Application::OpenUrl(PrivacyPolicyLink))
    bf::Log::Warning("cannot open the privacy policy \"" + PrivacyPolicyLink + "\"");
}
