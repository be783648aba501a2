#include "shop/CustomiseCharacter.h"

#include "persistence/PlayerDataManager.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/World.h"
#include "platform/render/CharacterSkin.h"
#include "platform/render/MeshRenderer.h"
#include "shop/CustomisationItem.h"
#include "shop/ShopManager.h"

namespace {

// The colour a head piece shows on a flat figure: that of its first renderer with a material.
bool HatColour(const bf::Template& t, bf::Color& out) {
  if (!t.Root()) return false;
  for (bf::MeshRenderer* r : t.Root()->GetComponentsInChildren<bf::MeshRenderer>(true))
    if (r->SharedMaterial()) {
      out = r->SharedMaterial()->color;
      return true;
    }
  return false;
}

}  // namespace

void CustomiseCharacter::SetBody(const CustomisationItem& item) {
  wornItem_ = item.name;
  if (bf::CharacterSkin* s = skin.Get()) {
    if (item.model) s->SetSkin(item.model, item.material);
    else if (item.material) s->SetMaterial(item.material);
  }
  if (item.material)
    for (auto& img : bodyImages)
      if (bf::UiImage* i = img.Get()) i->color = item.material->color;
}

void CustomiseCharacter::Dress(const CustomisationItem& item) {
  SetBody(item);
  bf::World& world = bf::World::Current();
  if (bf::SceneObject* old = hat.Get()) {
    // At once: a second dressing in the same frame must not see two head pieces.
    world.DestroyImmediate(old);
    hat.Reset();
  }
  if (item.hat && item.hat->Root() && headParent) {
    bf::SceneObject* piece = world.Instantiate(*item.hat->Root(), headParent.Get());
    piece->GetTransform().SetRotation(headParent->GetTransform().Rotation());
    hat.Reset(piece);
  }
  if (bf::UiImage* i = hatPreview.Get()) {
    bf::Color c;
    const bool shown = item.hat && HatColour(*item.hat, c);
    if (shown) i->color = c;
    i->GameObject().SetActive(shown);
  }
}

void CustomiseCharacter::SetItem(const CustomisationItem* itemData) {
  if (!itemData) return;
  PlayerDataManager::playerData().cloth = itemData->name;
  Dress(*itemData);
  PlayerDataManager::SavePlayerData();
}

namespace {

// Without a shop (or with an empty one) a figure keeps the look its model was built with.
std::shared_ptr<CustomisationItem> ShopItem(const std::string& name) {
  ShopManager* sm = ShopManager::Find();
  return sm ? sm->GetItemByName(name) : nullptr;
}

}  // namespace

void CustomiseCharacter::UpdateModel() {
  const std::string& worn = PlayerDataManager::playerData().cloth;
  if (auto item = ShopItem(worn)) Dress(*item);
  else wornItem_ = worn;
}

void CustomiseCharacter::SetIAModel() {
  if (auto item = ShopItem("base")) SetBody(*item);
  else wornItem_ = "base";
}
