#include "shop/ShopManager.h"

#include "ui/Uimanager.h"

void ShopManager::CheckAllItem() {}

bool ShopManager::CheckUnlockItem(int v) const { return GetUnlockItem(v) != nullptr; }

ShopManager::Item ShopManager::GetUnlockItem(int v) const {
  for (const Item& item : listItem)
    if (item && item->levelUnlock == v) return item;
  return nullptr;
}

void ShopManager::CancelBuy() {
  Uimanager::Instance()->ActiveConfirmBuy(false, 0);
  buyingItem.reset();
}
