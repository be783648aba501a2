#include "shop/ShopTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/CharacterSkin.h"
#include "shop/CustomiseCharacter.h"

void RegisterShopTypes() {
  using C = CustomiseCharacter;
  bf::TypeRegistry::RegisterComponent<CustomiseCharacter>("CustomiseCharacter")
      .Field("headParent", &C::headParent)
      .Field("skin", &C::skin)
      .Field("mask", &C::mask)
      .Field("hat", &C::hat);
}
