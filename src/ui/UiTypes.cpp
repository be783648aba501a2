/*
 * Ties the interface code to scene data. RegisterComponents gives component types and their fields
 * the names a scene uses, and RegisterActions gives operations the names that a UiEvent calls.
 * When a control raises an event, UiActions looks the name up and runs the lambda stored here,
 * which finds its target either through a singleton or by walking up from the sender.
 * RegisterUiTypes runs both steps and also installs the ad card translator and the consent
 * pop-up's opener. Registration must come before a scene that uses these names is loaded.
 */
#include "ui/UiTypes.h"

#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "localization/LocalizedText.h"
#include "platform/canvas/Animator.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasCodecs.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/Toggle.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/AdCardView.h"
#include "shop/DailyRewards.h"
#include "shop/ItemShopUI.h"
#include "shop/ShopManager.h"
#include "ui/ControlBindings.h"
#include "ui/DailyRewardsInterface.h"
#include "ui/OptionManager.h"
#include "ui/SlideInOutUI.h"
#include "ui/TapDownButton.h"
#include "ui/UILoader.h"
#include "ui/GDPRPopUpUI.h"
#include "ads/TandrelAdsManager.h"
#include "ui/UiActions.h"
#include "ui/WidgetTypes.h"
#include "ui/Uimanager.h"

namespace {

// The strings are the keys scene data uses, the member pointers say where the values go. A member
// can be renamed freely as long as its string stays; changing a string cuts off the scenes that
// already use it. A new member stays out of reach of scene data until it gets a Field line.
void RegisterComponents() {
  using U = Uimanager;
  bf::TypeRegistry::RegisterComponent<Uimanager>("Uimanager")
      .Field("isInMenu", &U::isInMenu)
      .Field("currenScreen", &U::currenScreen)
      .Field("currencyCount", &U::currencyCount)
      .Field("currencyIcon", &U::currencyIcon)
      .Field("listSpeedIcon", &U::listSpeedIcon)
      .Field("transition", &U::transition)
      .Field("gameOver", &U::gameOver)
      .Field("winScreen", &U::winScreen)
      .Field("shop", &U::shop)
      .Field("home", &U::home)
      .Field("hud", &U::hud)
      .Field("pause", &U::pause)
      .Field("setting", &U::setting)
      .Field("dailyReward", &U::dailyReward)
      .Field("fillLevel", &U::fillLevel)
      .Field("coinCount", &U::coinCount)
      .Field("coinBonus", &U::coinBonus)
      .Field("buttonNextlvl", &U::buttonNextlvl)
      .Field("buttonTapToContinue", &U::buttonTapToContinue)
      .Field("buttonDoubleReward", &U::buttonDoubleReward)
      .Field("currentLevel", &U::currentLevel)
      .Field("nextLevel", &U::nextLevel)
      .Field("newItem", &U::newItem)
      .Field("newItemPreview", &U::newItemPreview)
      .Field("newItemPrice", &U::newItemPrice)
      .Field("newPin", &U::newPin)
      .Field("distanceWinHint", &U::distanceWinHint)
      .Field("distanceCountDuration", &U::distanceCountDuration)
      .Field("distanceJaugeDuration", &U::distanceJaugeDuration)
      .Field("distanceCount", &U::distanceCount)
      .Field("isIntransition", &U::isIntransition)
      .Field("isInTuto", &U::isInTuto)
      .Field("tutoIndex", &U::tutoIndex)
      .Field("shopModel", &U::shopModel)
      .Field("shopCurrencyCount", &U::shopCurrencyCount)
      .Field("confirmBuy", &U::confirmBuy)
      .Field("confirmBuytext", &U::confirmBuytext)
      .Field("popMoreMoney", &U::popMoreMoney)
      .Field("noAdMessage", &U::noAdMessage)
      .Field("buttonGetMore", &U::buttonGetMore)
      .Field("confirmReset", &U::confirmReset)
      .Field("homelevelCount", &U::homelevelCount)
      .Field("isInSeqDistanceCount", &U::isInSeqDistanceCount)
      .Field("adRewardWatched", &U::adRewardWatched);

  // The four On... fields are UiEvents, written in a scene as one call or a list of calls. With
  // OnDeactivate set to "Uimanager.OpenHud", raising that event opens the play screen without any
  // code in the panel.
  bf::TypeRegistry::RegisterComponent<UIPanel>("UIPanel")
      .Field("IsPanelActive", &UIPanel::IsPanelActive)
      .Field("DisableObjectOnDeactivation", &UIPanel::DisableObjectOnDeactivation)
      .Field("isActiveOnStart", &UIPanel::isActiveOnStart)
      .Field("FadeInTime", &UIPanel::FadeInTime)
      .Field("FadeOutTime", &UIPanel::FadeOutTime)
      .Field("_CanvasGroup", &UIPanel::_CanvasGroup)
      .Field("OnReadyToActivate", &UIPanel::OnReadyToActivate)
      .Field("OnActivate", &UIPanel::OnActivate)
      .Field("OnReadyToDeactivate", &UIPanel::OnReadyToDeactivate)
      .Field("OnDeactivate", &UIPanel::OnDeactivate);
  // Base refers to the parent by its registered string, so it must match the "UIPanel" above
  // exactly. Through it a sliding panel takes the inherited fields, such as FadeInTime, without
  // listing them again.
  bf::TypeRegistry::RegisterComponent<SlideInOutUI>("SlideInOutUI").Base("UIPanel").Field("MainCanvas",
                                                                                         &SlideInOutUI::MainCanvas);
  // Only the tuning values and the spinner image are listed. _Canvas, _LoaderTriggerCount and
  // _loadingSeq are left out: they are state of the running loader, not settings for a scene to
  // fill in.
  bf::TypeRegistry::RegisterComponent<UILoader>("UILoader")
      .Base("UIPanel")
      .Field("CriticalLayerSortingOrder", &UILoader::CriticalLayerSortingOrder)
      .Field("AngleIncreaseFactor", &UILoader::AngleIncreaseFactor)
      .Field("DelayFactor", &UILoader::DelayFactor)
      .Field("Loader", &UILoader::Loader);

  bf::TypeRegistry::RegisterComponent<GDPRPopUpUI>("GDPRPopUpUI")
      .Base("UIPanel")
      .Field("PrivacyPolicyLink", &GDPRPopUpUI::PrivacyPolicyLink)
      .Field("GameName", &GDPRPopUpUI::GameName);

  // OnTapDown is a UiEvent, so the scene chooses what a tap outside the interface starts.
  bf::TypeRegistry::RegisterComponent<TapDownButton>("TapDownButton").Field("OnTapDown", &TapDownButton::OnTapDown);
  bf::TypeRegistry::RegisterComponent<ButtonAction>("ButtonAction").Field("onClick", &ButtonAction::onClick);
  bf::TypeRegistry::RegisterComponent<ToggleAction>("ToggleAction")
      .Field("onValueChanged", &ToggleAction::onValueChanged);
  bf::TypeRegistry::RegisterComponent<PointerDownAction>("PointerDownAction")
      .Field("onPointerDown", &PointerDownAction::onPointerDown);
  bf::TypeRegistry::RegisterComponent<DailyRewardsInterface>("DailyRewardsInterface")
      .Field("canvas", &DailyRewardsInterface::canvas)
      .Field("calendar", &DailyRewardsInterface::calendar)
      .Field("gift", &DailyRewardsInterface::gift)
      .Field("badge", &DailyRewardsInterface::badge)
      .Field("panel", &DailyRewardsInterface::panel)
      .Field("daySlots", &DailyRewardsInterface::daySlots)
      .Field("claimButton", &DailyRewardsInterface::claimButton)
      .Field("claimLabel", &DailyRewardsInterface::claimLabel);
  // These references lead to the objects OptionManager updates, so a settings screen has to fill
  // them in for its switches and its language caption to follow the stored values.
  bf::TypeRegistry::RegisterComponent<OptionManager>("OptionManager")
      .Field("musicToggle", &OptionManager::musicToggle)
      .Field("soundToggle", &OptionManager::soundToggle)
      .Field("vibrationToggle", &OptionManager::vibrationToggle)
      .Field("icOption", &OptionManager::icOption)
      .Field("icClose", &OptionManager::icClose)
      .Field("rateUp", &OptionManager::rateUp)
      .Field("languageLabel", &OptionManager::languageLabel);
}

template <typename T>
T* PanelOf(bf::SceneObject* sender) {
  // A null sender gives null, and the actions below then do nothing. That happens when an event is
  // raised with a plain Invoke(), whose sender defaults to null, so calls that depend on the
  // sender need an event raised by a control.
  return sender ? sender->GetComponentInParent<T>() : nullptr;
}

// Only stores lambdas: no manager is looked up until an action runs, so none has to exist yet. The
// names are matched as text, so renaming one here turns the scene calls that use it into logged
// errors.
void RegisterActions() {
  using A = UiActions;
  // Wraps a Uimanager method that takes no parameters. The method pointer is captured by value
  // because the returned lambda outlives this function. Instance() is asked at each run, so the
  // call reaches the current manager and not one remembered from registration. The sender and a
  // written argument are ignored.
  auto ui = [](void (Uimanager::*op)()) {
    return [op](bf::SceneObject*, const std::string&) { (Uimanager::Instance()->*op)(); };
  };
  A::Register("Uimanager.OpenHome", ui(&Uimanager::OpenHome));
  A::Register("Uimanager.OpenShop", ui(&Uimanager::OpenShop));
  A::Register("Uimanager.OpenHud", ui(&Uimanager::OpenHud));
  A::Register("Uimanager.OpenPause", ui(&Uimanager::OpenPause));
  A::Register("Uimanager.OpenSetting", ui(&Uimanager::OpenSetting));
  A::Register("Uimanager.LoadPlayScene", ui(&Uimanager::LoadPlayScene));
  A::Register("Uimanager.ShowInterstitial", ui(&Uimanager::ShowInterstitial));
  A::Register("Uimanager.ShowRewardMoney", ui(&Uimanager::ShowRewardMoney));
  A::Register("Uimanager.ShowRewardXTwo", ui(&Uimanager::ShowRewardXTwo));
  A::Register("Uimanager.ShowRewardRevive", ui(&Uimanager::ShowRewardRevive));
  A::Register("Uimanager.TapToContinue", ui(&Uimanager::TapToContinue));
  A::Register("Uimanager.WinBackShop", ui(&Uimanager::WinBackShop));
  A::Register("Uimanager.WinBackHome", ui(&Uimanager::WinBackHome));
  A::Register("Uimanager.CloseNewItem", ui(&Uimanager::CloseNewItem));
  A::Register("Uimanager.GameOverBackShop", ui(&Uimanager::GameOverBackShop));
  A::Register("Uimanager.GameOverBackHome", ui(&Uimanager::GameOverBackHome));
  A::Register("Uimanager.UpdateSpeedIcon", ui(&Uimanager::UpdateSpeedIcon));
  A::Register("Uimanager.UpdateModelShop", ui(&Uimanager::UpdateModelShop));
  A::Register("Uimanager.RateApp", ui(&Uimanager::RateApp));
  // Written out because the method needs a bool, which the helper above cannot pass.
  // "Uimanager.ActiveConfirmReset(true)" arrives with the text "true", which ArgBool turns into
  // true; a word such as "yes" would read as false.
  A::Register("Uimanager.ActiveConfirmReset", [](bf::SceneObject*, const std::string& a) {
    Uimanager::Instance()->ActiveConfirmReset(A::ArgBool(a));
  });
  A::Register("Uimanager.ActiveMoreMoney", [](bf::SceneObject*, const std::string& a) {
    Uimanager::Instance()->ActiveMoreMoney(A::ArgBool(a));
  });

  A::Register("OptionManager.RateApp", [](bf::SceneObject*, const std::string&) { OptionManager::Instance()->RateApp(); });
  A::Register("OptionManager.NextLanguage", [](bf::SceneObject*, const std::string&) { OptionManager::Instance()->NextLanguage(); });
  A::Register("OptionManager.SwitchIcon", [](bf::SceneObject*, const std::string& a) {
    OptionManager::Instance()->SwitchIcon(A::ArgBool(a));
  });
  // Meant for a switch: a call written without an argument receives the control's value. Turning
  // the switch on passes "true" or "1", so SetMusic(true) runs. A written argument would replace
  // that value and fix the setting whatever the switch shows.
  A::Register("OptionManager.SetMusic", [](bf::SceneObject*, const std::string& a) {
    OptionManager::Instance()->SetMusic(A::ArgBool(a));
  });
  A::Register("OptionManager.SetSound", [](bf::SceneObject*, const std::string& a) {
    OptionManager::Instance()->SetSound(A::ArgBool(a));
  });
  A::Register("OptionManager.SetVibration", [](bf::SceneObject*, const std::string& a) {
    OptionManager::Instance()->SetVibration(A::ArgBool(a));
  });

  A::Register("LevelManager.NextLevel", [](bf::SceneObject*, const std::string&) {
    LevelManager::Instance()->NextLevel();
  });
  A::Register("LevelManager.ResetLevel", [](bf::SceneObject*, const std::string& a) {
    LevelManager::Instance()->ResetLevel(A::ArgBool(a));
  });
  // Runs at once, with no question asked here: a confirmation has to come from the controls that
  // lead to this call.
  A::Register("LevelManager.ResetSave", [](bf::SceneObject*, const std::string&) {
    LevelManager::Instance()->ResetSave();
  });
  A::Register("BallonManager.Tap", [](bf::SceneObject*, const std::string&) { BallonManager::Instance()->Tap(); });
  A::Register("ShopManager.CancelBuy", [](bf::SceneObject*, const std::string&) {
    ShopManager::Instance()->CancelBuy();
  });
  // No item is passed along, so the purchase being confirmed has to be known to ShopManager
  // already.
  A::Register("ShopManager.ConfirmBuy", [](bf::SceneObject*, const std::string&) {
    ShopManager::Instance()->ConfirmBuy();
  });
  A::Register("ShopManager.CheckItemOnWinscreen", [](bf::SceneObject*, const std::string&) {
    ShopManager::Instance()->CheckItemOnWinscreen();
  });
  // An item button acts for the item it shows.
  A::Register("ItemShopUI.ClickButton", [](bf::SceneObject* s, const std::string&) {
    // One name serves the whole list of items; the sender's place in the hierarchy tells which
    // item was pressed.
    if (ItemShopUI* b = PanelOf<ItemShopUI>(s)) b->ClickButton();
  });

  // Panels act on the panel the control sits in.
  A::Register("UIPanel.ActivatePanel", [](bf::SceneObject* s, const std::string&) {
    // ActivatePanel is virtual, so a panel type with its own version gets that one.
    // DeactivatePanel below is not, and runs the base version.
    if (UIPanel* p = PanelOf<UIPanel>(s)) p->ActivatePanel();
  });
  A::Register("UIPanel.DeactivatePanel", [](bf::SceneObject* s, const std::string&) {
    if (UIPanel* p = PanelOf<UIPanel>(s)) p->DeactivatePanel();
  });
  A::Register("UIPanel.TogglePanel", [](bf::SceneObject* s, const std::string&) {
    // Picks the overload without a parameter, so an argument written in the scene has no effect.
    if (UIPanel* p = PanelOf<UIPanel>(s)) p->TogglePanel();
  });
  // The daily calendar's controls act on the calendar interface they sit under.
  auto daily = [](void (DailyRewardsInterface::*op)()) {
    // The counterpart of the ui helper for a target found from the sender: the method pointer is
    // again held by value, and a control outside a calendar interface does nothing.
    return [op](bf::SceneObject* s, const std::string&) {
      if (DailyRewardsInterface* d = PanelOf<DailyRewardsInterface>(s)) (d->*op)();
    };
  };
  A::Register("DailyRewardsInterface.OpenCalendar", daily(&DailyRewardsInterface::OpenCalendar));
  A::Register("DailyRewardsInterface.CloseCalendar", daily(&DailyRewardsInterface::CloseCalendar));
  A::Register("DailyRewardsInterface.ClaimToday", daily(&DailyRewardsInterface::ClaimToday));
  A::Register("UILoader.OnClickLoaderBG", [](bf::SceneObject* s, const std::string&) {
    if (UILoader* l = PanelOf<UILoader>(s)) l->OnClickLoaderBG();
  });
  A::Register("GDPRPopUpUI.OnRecieveGDPRConsent", [](bf::SceneObject* s, const std::string&) {
    if (GDPRPopUpUI* p = PanelOf<GDPRPopUpUI>(s)) p->OnRecieveGDPRConsent();
  });
  A::Register("GDPRPopUpUI.OnClickPrivacyPolicyLink", [](bf::SceneObject* s, const std::string&) {
    if (GDPRPopUpUI* p = PanelOf<GDPRPopUpUI>(s)) p->OnClickPrivacyPolicyLink();
  });
}

}  // namespace

void RegisterUiTypes() {
  RegisterLocalizationTypes();
  // The ad network's own views read in the player's language too.
  bf::AdCardView::SetTranslator([](const std::string& text) { return LocalizedText::GetLocalizedText(text); });
  RegisterComponents();
  RegisterWidgetTypes();
  // The order against RegisterComponents is free, since calls are looked up when an event is
  // raised and not when it is read.
  RegisterActions();
  // The ads manager's consent check opens this pop-up.
  TandrelAdsManager::DefaultConsentPopUp = [] {
    // The pop-up is looked up when consent is asked for, so it need not exist at registration. If
    // there is none, nothing opens.
    if (GDPRPopUpUI* p = GDPRPopUpUI::Instance()) p->ActivatePanel();
  };
  // Fills the hook only while it is empty, so an opener installed earlier is kept, also when this
  // function runs again.
  if (!TandrelAdsManager::OpenConsentPopUp) TandrelAdsManager::OpenConsentPopUp = TandrelAdsManager::DefaultConsentPopUp;
}
