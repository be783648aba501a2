#include "shop/ShopTypes.h"

#include "platform/canvas/CanvasCodecs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/CharacterSkin.h"
#include "shop/CustomisationItem.h"
#include "shop/CustomiseCharacter.h"
#include "shop/ShopManager.h"

void RegisterShopTypes() {
  using C = CustomiseCharacter;
  bf::TypeRegistry::RegisterComponent<CustomiseCharacter>("CustomiseCharacter")
      .Field("headParent", &C::headParent)
      .Field("skin", &C::skin)
      .Field("mask", &C::mask)
      .Field("hat", &C::hat);
  bf::TypeRegistry::RegisterAsset<CustomisationItem>("CustomisationItem")
      .Field("name", &CustomisationItem::name)
      .Field("iconPreview", &CustomisationItem::iconPreview)
      .Field("price", &CustomisationItem::price)
      .Field("levelUnlock", &CustomisationItem::levelUnlock);
  bf::TypeRegistry::RegisterComponent<ShopManager>("ShopManager")
      .Field("listItem", &ShopManager::listItem)
      .Field("buyingItem", &ShopManager::buyingItem);
}
