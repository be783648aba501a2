#include "shop/ShopTypes.h"

#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasCodecs.h"
#include "platform/canvas/RichLabel.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/CharacterSkin.h"
#include "platform/render/ParticleSystem.h"
#include "shop/CustomisationItem.h"
#include "shop/CustomiseCharacter.h"
#include "shop/DailyRewards.h"
#include "shop/ItemShopUI.h"
#include "shop/ShopGridLayout.h"
#include "shop/ShopManager.h"
#include "shop/ShopSceneLinks.h"

// The strings stand apart from the members they name: renaming a member here leaves its registered
// name alone, while changing a string changes what the scene data has to say.
void RegisterShopTypes() {
  using C = CustomiseCharacter;
  bf::TypeRegistry::RegisterComponent<CustomiseCharacter>("CustomiseCharacter")
      .Field("headParent", &C::headParent)
      .Field("skin", &C::skin)
      .Field("mask", &C::mask)
      .Field("hat", &C::hat)
      .Field("bodyImages", &C::bodyImages)
      .Field("hatPreview", &C::hatPreview);
  using I = CustomisationItem;
  bf::TypeRegistry::RegisterAsset<CustomisationItem>("CustomisationItem")
      .Field("name", &I::name)
      .Field("iconPreview", &I::iconPreview)
      .Field("price", &I::price)
      .Field("levelUnlock", &I::levelUnlock)
      .Field("model", &I::model)
      .Field("material", &I::material)
      .Field("hat", &I::hat);
  // An item whose file does not load is left out of the shop (its slot stays, so the owned list
  // keeps matching the other items).
  bf::TypeRegistry::SetStandIn<CustomisationItem>([](const std::string&) { return std::shared_ptr<CustomisationItem>(); });
  using S = ShopManager;
  bf::TypeRegistry::RegisterComponent<ShopManager>("ShopManager")
      .Field("listItem", &S::listItem)
      .Field("listItemUI", &S::listItemUI)
      .Field("modelShop", &S::modelShop)
      .Field("buyVfx", &S::buyVfx)
      .Field("dailySkin", &S::dailySkin)
      .Field("listParent", &S::listParent)
      .Field("ItemShop", &S::ItemShop)
      .Field("notEnoughMoney", &S::notEnoughMoney)
      .Field("buyingItem", &S::buyingItem)
      .Field("winNewSkin", &S::winNewSkin)
      .Field("winNotEnoughMoney", &S::winNotEnoughMoney)
      .Field("dailyRewards", &S::dailyRewards);
  using L = ShopSceneLinks;
  // These nine names are fields of ShopManager too, which has listItem, listItemUI and buyingItem
  // besides. A new reference for the manager to take from the screens needs a field in both.
  bf::TypeRegistry::RegisterComponent<ShopSceneLinks>("ShopSceneLinks")
      .Field("modelShop", &L::modelShop)
      .Field("buyVfx", &L::buyVfx)
      .Field("dailySkin", &L::dailySkin)
      .Field("listParent", &L::listParent)
      .Field("ItemShop", &L::ItemShop)
      .Field("notEnoughMoney", &L::notEnoughMoney)
      .Field("winNewSkin", &L::winNewSkin)
      .Field("winNotEnoughMoney", &L::winNotEnoughMoney)
      .Field("dailyRewards", &L::dailyRewards);
  using U = ItemShopUI;
  bf::TypeRegistry::RegisterComponent<ItemShopUI>("ItemShopUI")
      .Field("preview", &U::preview)
      .Field("pinEquiped", &U::pinEquiped)
      .Field("price", &U::price)
      .Field("unlockText", &U::unlockText)
      .Field("itemData", &U::itemData)
      .Field("button", &U::button)
      .Field("isDailyItem", &U::isDailyItem);
  bf::TypeRegistry::RegisterComponent<ShopGridLayout>("ShopGridLayout")
      .Field("columns", &ShopGridLayout::columns)
      .Field("cellSize", &ShopGridLayout::cellSize)
      .Field("spacing", &ShopGridLayout::spacing);
  // The order of rewards matters: DailyRewardsInterface shows rewards[i] in the slot of day i + 1.
  bf::TypeRegistry::RegisterComponent<DailyRewards>("DailyRewards").Field("rewards", &DailyRewards::rewards);
}
