/*
 * Fills the manager's empty slots one by one, so values it already holds win; Build() comes last
 * because it returns early without the button template, shop figure and list parent.
 */
#include "shop/ShopSceneLinks.h"

#include "shop/ShopManager.h"

void ShopSceneLinks::Awake() {
  ShopManager* sm = ShopManager::Find();
  if (!sm) return;
  if (!sm->modelShop) sm->modelShop = modelShop;
  if (sm->buyVfx.empty()) sm->buyVfx = buyVfx;
  if (!sm->dailySkin) sm->dailySkin = dailySkin;
  if (!sm->listParent) sm->listParent = listParent;
  if (!sm->ItemShop) sm->ItemShop = ItemShop;
  if (!sm->notEnoughMoney) sm->notEnoughMoney = notEnoughMoney;
  if (!sm->winNewSkin) sm->winNewSkin = winNewSkin;
  if (!sm->winNotEnoughMoney) sm->winNotEnoughMoney = winNotEnoughMoney;
  if (!sm->dailyRewards) sm->dailyRewards = dailyRewards;
  sm->Build();
}
