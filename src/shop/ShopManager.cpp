/*
 * Builds the shop's buttons from the item list and carries a press through to a purchase or a
 * change of outfit. CheckItem puts on an owned item or keeps a new one in buyingItem and opens an
 * offer; ConfirmBuy and the win screen then work on buyingItem. Ownership is a list of flags in
 * the player data that runs parallel to listItem, so AdjustUnlockList has to extend it before a
 * purchase reads or writes by position. Dressing goes through ApplyItem, which stores the worn
 * name first and then refreshes the figures and buttons. Daily prizes arrive separately, through a
 * listener held while the shop is enabled.
 */
#include "shop/ShopManager.h"

#include <algorithm>

#include "analytics/TandrelAnalyticsManager.h"
#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Animator.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "shop/CustomiseCharacter.h"
#include "shop/DailyRewards.h"
#include "shop/ItemShopUI.h"
#include "ui/Uimanager.h"

namespace {

// Instance() is asked for only once a manager is known to exist; callers must handle nullptr.
LevelManager* Levels() {
  if (LevelManager::HasInstance() || bf::World::Current().FindFirst<LevelManager>()) return LevelManager::Instance();
  return nullptr;
}
bool TestSwitchOn() {
  LevelManager* lm = Levels();
  return lm && lm->useTest;
}
// A reference into the live player data: changes reach the save with the next SavePlayerData.
std::vector<bool>& Owned() { return PlayerDataManager::playerData().itemShopListUnlock; }

}  // namespace

ShopManager* ShopManager::Find() {
  if (HasInstance() || bf::World::Current().FindFirst<ShopManager>()) return Instance();
  return nullptr;
}

void ShopManager::Awake() {
  // Replaces the base placement: the shop stays where the scene put it.
  Build();
}

void ShopManager::Build() {
  // Returning before built_ is set keeps the call repeatable: a later one can succeed once the
  // missing reference is there.
  if (built_ || !ItemShop || !ItemShop->Root() || !modelShop || !listParent) return;
  built_ = true;
  // A save never holds an empty list, but a record made by hand may: item 0 is owned all the same.
  std::vector<bool>& owned = Owned();
  if (owned.empty()) owned.push_back(true);
  owned[0] = true;

  listItemUI.clear();
  auto addButton = [this](const Item& item) -> ItemShopUI* {
    bf::SceneObject* o = bf::World::Current().Instantiate(*ItemShop->Root(), listParent.Get());
    // Named after the item, so a script can press "Shop/Items/List/<item>".
    o->SetName(item->name);
    ItemShopUI* ui = o->GetComponent<ItemShopUI>();
    if (!ui) return nullptr;
    ui->SetData(item);
    listItemUI.emplace_back(ui);
    ui->UpdateEquiped();
    return ui;
  };
  // A null entry gets no button, so a position in listItemUI need not equal the item's position in
  // listItem.
  for (const Item& item : listItem)
    if (item) addButton(item);
  if (dailySkin)
    if (ItemShopUI* ui = addButton(dailySkin)) ui->isDailyItem = true;

  modelShop->UpdateModel();
  if (TestSwitchOn()) Owned().assign(listItem.size(), true);
  AdjustUnlockList();
  Subscribe();
}

void ShopManager::OnEnable() { Subscribe(); }
void ShopManager::OnDisable() { Unsubscribe(); }

// Safe to repeat: Build and OnEnable both come here, and a second call for the same calendar adds
// no second listener, which would pay a prize twice.
void ShopManager::Subscribe() {
  if (subscribedTo_.Get() == dailyRewards.Get()) return;
  Unsubscribe();
  if (DailyRewards* d = dailyRewards.Get()) {
    // The listener holds a Ref and tests it, rather than keeping a bare pointer to the shop.
    bf::Ref<ShopManager> self(this);
    claimListener_ = d->onClaimPrize.AddListener([self](int day) {
      if (ShopManager* sm = self.Get()) sm->OnClaimPrize(day);
    });
    subscribedTo_.Reset(d);
  }
}

void ShopManager::Unsubscribe() {
  // Goes by subscribedTo_ and not dailyRewards, which may have been pointed at another calendar
  // since.
  if (DailyRewards* d = subscribedTo_.Get()) d->onClaimPrize.RemoveListener(claimListener_);
  subscribedTo_.Reset();
  claimListener_ = 0;
}

void ShopManager::AdjustUnlockList() {
  std::vector<bool>& owned = Owned();
  // With 3 flags and 5 items, two false flags are added and the first three keep their values.
  if (owned.size() < listItem.size()) owned.resize(listItem.size(), false);
}

int ShopManager::OwnedIndex(const Item& item) const {
  // Compares pointers, not names: a separate copy of an item counts as not found and gives
  // position 0.
  auto it = std::find(listItem.begin(), listItem.end(), item);
  const int pos = it == listItem.end() ? 0 : static_cast<int>(it - listItem.begin());
  const int last = static_cast<int>(Owned().size()) - 1;
  // With 3 flags, position 5 becomes 2, another item's flag, hence AdjustUnlockList first. For an
  // empty list last is -1; max keeps the clamp's bounds in order and the result is 0, which
  // IsOwnedIndex rejects.
  return std::clamp(pos, 0, std::max(last, 0));
}

bool ShopManager::IsOwnedIndex(int i) const {
  const std::vector<bool>& owned = Owned();
  return i >= 0 && i < static_cast<int>(owned.size()) && owned[i];
}

bool ShopManager::IsOwned(const Item& item) const { return IsOwnedIndex(OwnedIndex(item)); }

void ShopManager::CheckAllItem() {
  for (auto& b : listItemUI)
    if (ItemShopUI* ui = b.Get()) ui->CheckUnlock();
}

void ShopManager::PlayWarning(const bf::Ref<bf::SceneObject>& warning) {
  if (bf::SceneObject* o = warning.Get()) {
    o->SetActive(true);
    if (auto* anim = o->GetComponent<bf::Animator>()) anim->SetTrigger("notenoughcoin");
  }
}

void ShopManager::CheckItem(const Item& itemData) {
  if (!itemData) return;
  if (TestSwitchOn()) {
    ApplyItem(itemData);
    return;
  }
  AdjustUnlockList();
  if (IsOwned(itemData)) {
    ApplyItem(itemData);
    return;
  }
  buyingItem = itemData;
  // A balance equal to the price is enough: at price 25, 24 coins lead to the more-coins offer and
  // 25 to the confirmation.
  if (PlayerDataManager::playerData().currencyCount < itemData->price) {
    PlayWarning(notEnoughMoney);
    Uimanager::Instance()->ActiveMoreMoney(true);
  } else {
    Uimanager::Instance()->ActiveConfirmBuy(true, itemData->price);
  }
}

void ShopManager::ConfirmBuy() {
  Uimanager::Instance()->ActiveConfirmBuy(false, 0);
  if (!buyingItem) return;
  ApplyItem(buyingItem);
  TandrelPlayerData& d = PlayerDataManager::playerData();
  AdjustUnlockList();
  // The flag and the new balance are both set before the save below, so one save holds the item
  // and its payment.
  d.itemShopListUnlock[OwnedIndex(buyingItem)] = true;
  d.currencyCount -= buyingItem->price;
  PlayerDataManager::SavePlayerData();
  TandrelAnalyticsManager::Instance()->TrackPurchase(buyingItem->name);
  for (auto& fx : buyVfx)
    if (bf::ParticleSystem* p = fx.Get()) p->Play();
  Uimanager::Instance()->UpdateCurrencyCount();
  CheckAllItem();
}

void ShopManager::CancelBuy() {
  Uimanager::Instance()->ActiveConfirmBuy(false, 0);
  // With nothing pending, ConfirmBuy and CheckItemOnWinscreen return without buying.
  buyingItem.reset();
}

// Tests ownership and balance itself because ConfirmBuy tests neither. Just the purchase path goes
// on to the next level; the other outcomes return earlier.
void ShopManager::CheckItemOnWinscreen() {
  if (!buyingItem) return;
  AdjustUnlockList();
  if (IsOwned(buyingItem)) {
    ApplyItem(buyingItem);
    return;
  }
  if (PlayerDataManager::playerData().currencyCount < buyingItem->price) {
    PlayWarning(winNotEnoughMoney);
    return;
  }
  ConfirmBuy();
  if (bf::SceneObject* o = winNewSkin.Get()) o->SetActive(false);
  if (LevelManager* lm = Levels()) lm->NextLevel();
}

void ShopManager::ApplyItem(const Item& itemData) {
  if (!itemData) return;
  // SetItem stores the worn name and saves. This must precede UpdateModel below, which dresses the
  // player's figure from the stored name.
  if (CustomiseCharacter* shopFigure = modelShop.Get()) shopFigure->SetItem(itemData.get());
  else {
    // No shop figure to go through: the worn item is still the player's choice.
    PlayerDataManager::playerData().cloth = itemData->name;
    PlayerDataManager::SavePlayerData();
  }
  if (BallonManager::HasInstance() || bf::World::Current().FindFirst<BallonManager>())
    if (bf::SceneObject* player = BallonManager::Instance()->player.Get())
      if (bf::SceneObject* rig = player->GetChild(0))
        if (bf::SceneObject* model = rig->GetChild(0))
          if (auto* look = model->GetComponent<CustomiseCharacter>()) look->UpdateModel();
  Uimanager::Instance()->UpdateModelShop();
  for (auto& b : listItemUI)
    if (ItemShopUI* ui = b.Get()) ui->UpdateEquiped();
}

ShopManager::Item ShopManager::GetItemByName(const std::string& name) const {
  // The whole list is searched for the name before the fallback is considered, so a match further
  // down wins over the first item.
  for (const Item& item : listItem)
    if (item && item->name == name) return item;
  for (const Item& item : listItem)
    if (item) return item;
  return nullptr;
}

bool ShopManager::CheckUnlockItem(int v) const { return GetUnlockItem(v) != nullptr; }

ShopManager::Item ShopManager::GetUnlockItem(int v) const {
  for (const Item& item : listItem)
    if (item && item->levelUnlock == v) return item;
  return nullptr;
}

void ShopManager::UnlockDailySkin() {
  PlayerDataManager::playerData().CommonData.unlockDailySkin = true;
  PlayerDataManager::SavePlayerData();
}

// Called from within DailyRewards::Claim, after the claim is recorded and before its final save.
// The save in UnlockDailySkin therefore already includes the claimed day.
void ShopManager::OnClaimPrize(int day) {
  DailyRewards* d = dailyRewards.Get();
  if (d && day >= 1 && day <= static_cast<int>(d->rewards.size())) {
    // Days count from 1, so day 1 reads rewards[0]. A day outside the list pays nothing but is
    // still tracked below.
    const DailyPrize& prize = d->rewards[day - 1];
    if (prize.unit == "Coins") {
      if (LevelManager* lm = Levels()) lm->AddDailyCoin(prize.amount);
    } else if (prize.unit == "Veriz Skin") {
      UnlockDailySkin();
    }
  }
  TandrelAnalyticsManager::Instance()->TrackDailyReward(day);
}
