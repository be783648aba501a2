/*
 * Shows one item in the shop and passes presses on it to the shop manager. Whether it is locked
 * comes from the player's level, or from the daily skin flag for the daily item; the level
 * manager's test switch opens everything. State is read from the player data at each refresh and
 * not watched, so the shop has to call the button again after a purchase or a change of clothes.
 */
#include "shop/ItemShopUI.h"

#include <string>

#include "audio/VibrationManager.h"
#include "level/LevelManager.h"
#include "localization/LocalizedText.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "shop/CustomisationItem.h"
#include "shop/ShopManager.h"

namespace {

bool TestSwitchOn() {
  // Without a level manager in the world the switch counts as off, and Instance() is not called.
  if (!LevelManager::HasInstance() && !bf::World::Current().FindFirst<LevelManager>()) return false;
  return LevelManager::Instance()->useTest;
}

}  // namespace

void ItemShopUI::Awake() { FindButton(); }

void ItemShopUI::FindButton() {
  if (!button) button.Reset(Owner()->GetComponent<bf::Button>());
  if (!button) bf::Log::Info("Button Component can't be FOUND  !! ");
}

void ItemShopUI::SetData(std::shared_ptr<CustomisationItem> item) {
  itemData = std::move(item);
  FindButton();
  if (bf::UiImage* img = preview.Get(); img && itemData) img->SetSprite(itemData->iconPreview);
  Refresh();
}

bool ItemShopUI::IsUnlocked() const {
  if (TestSwitchOn()) return true;
  const TandrelPlayerData& d = PlayerDataManager::playerData();
  if (isDailyItem) return d.CommonData.unlockDailySkin;
  // levelIndex counts from 0: at index 4 the player is on level 5, which opens an item with
  // levelUnlock 5.
  return itemData && d.CommonData.levelIndex + 1 >= itemData->levelUnlock;
}

bool ItemShopUI::IsOwned() const {
  if (TestSwitchOn()) return true;
  // The daily skin is won, not bought, so unlocked and owned are the same for it.
  if (isDailyItem) return IsUnlocked();
  ShopManager* sm = ShopManager::Find();
  return sm && itemData && sm->IsOwned(itemData);
}

void ItemShopUI::Refresh() {
  if (!itemData) return;
  const bool unlocked = IsUnlocked();
  if (bf::SceneObject* badge = price.Get()) {
    if (bf::SceneObject* first = badge->GetChild(0))
      if (auto* l = first->GetComponent<bf::RichLabel>()) l->SetText(std::to_string(itemData->price));
    badge->SetActive(unlocked && !isDailyItem);
  }
  if (bf::Button* b = button.Get()) b->SetInteractable(unlocked);
  if (bf::UiImage* img = preview.Get()) img->color = unlocked ? bf::Color(1.0f) : bf::Color(0, 0, 0, 0.25f);
  if (bf::RichLabel* l = unlockText.Get()) {
    l->GameObject().SetActive(!unlocked);
    if (!unlocked)
      l->SetText(isDailyItem ? LocalizedText::GetLocalizedText("Daily reward")
                             : LocalizedText::GetLocalizedText("Reach lvl {0}", std::to_string(itemData->levelUnlock)));
  }
}

void ItemShopUI::CheckUnlock() {
  Refresh();
  // Must follow Refresh(), which shows the badge again for an unlocked item.
  if (bf::SceneObject* badge = price.Get(); badge && IsOwned()) badge->SetActive(false);
}

void ItemShopUI::UpdateEquiped() {
  if (bf::SceneObject* pin = pinEquiped.Get())
    pin->SetActive(itemData && PlayerDataManager::playerData().cloth == itemData->name);
}

void ItemShopUI::ClickButton() {
  if (ShopManager* sm = ShopManager::Find()) sm->CheckItem(itemData);
  VibrationManager::Instance()->DoButtonClick();
}
