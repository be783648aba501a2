#pragma once
#include <memory>
#include <vector>

#include "boot/GenericSingleton.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "shop/CustomisationItem.h"

namespace bf {
class ParticleSystem;
class Animator;
}  // namespace bf
class CustomiseCharacter;
class ItemShopUI;
class DailyRewards;

// The shop: the items for sale and their buttons, the purchase rules (from the shop screen and
// from the win screen's new-item offer) and the daily prize hook. Ownership and the worn item
// live in the player data. Scene-bound singleton that stays where the scene puts it.
class ShopManager : public GenericSingleton<ShopManager> {
 public:
  using Item = std::shared_ptr<CustomisationItem>;

  std::vector<Item> listItem;  // display order = index in itemShopListUnlock; item 0 is always owned
  std::vector<bf::Ref<ItemShopUI>> listItemUI;  // one per item, the daily skin's last
  bf::Ref<CustomiseCharacter> modelShop;
  std::vector<bf::Ref<bf::ParticleSystem>> buyVfx;
  Item dailySkin;
  bf::Ref<bf::SceneObject> listParent;
  std::shared_ptr<bf::Template> ItemShop;
  bf::Ref<bf::SceneObject> notEnoughMoney;
  Item buyingItem;
  bf::Ref<bf::SceneObject> winNewSkin;
  bf::Ref<bf::SceneObject> winNotEnoughMoney;
  bf::Ref<DailyRewards> dailyRewards;

  // The scene's shop without creating one (figures dressed where there is no shop keep their look).
  static ShopManager* Find();

  void CheckAllItem();
  // A shop button was pressed: put on, offer the purchase, or send to the more-coins offer.
  void CheckItem(const Item& itemData);
  // Buys buyingItem; the balance was tested before the confirmation opened.
  void ConfirmBuy();
  void CancelBuy();
  // The win screen's offer: buys without confirmation and moves on to the next level.
  void CheckItemOnWinscreen();
  void ApplyItem(const Item& itemData);
  // The first item of listItem with that name, else the first item (none for an empty list).
  Item GetItemByName(const std::string& name) const;
  // Some item unlocks at level number v.
  bool CheckUnlockItem(int v) const;
  // The first item unlocking at level number v, or none.
  Item GetUnlockItem(int v) const;
  void UnlockDailySkin();
  // Daily prize of day (from 1): coins or the daily skin.
  void OnClaimPrize(int day);
  // Extends the ownership list with false entries up to the item count; never shortens it.
  void AdjustUnlockList();
  // Owned in the player data (position clamped as for a purchase).
  bool IsOwned(const Item& item) const;

  // Builds the buttons once the screen references are all set; the creation step calls it, and so
  // does scene data that hands the references over later (ShopSceneLinks). Runs once.
  void Build();
  bool IsBuilt() const { return built_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Position of the item in listItem clamped into the ownership list; items kept apart (the daily
  // skin) map to item 0, which is always owned.
  int OwnedIndex(const Item& item) const;
  bool IsOwnedIndex(int i) const;
  void Subscribe();
  void Unsubscribe();
  static void PlayWarning(const bf::Ref<bf::SceneObject>& warning);

  bool built_ = false;
  bf::Ref<DailyRewards> subscribedTo_;
  int claimListener_ = 0;
};
