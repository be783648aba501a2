#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace bf {
struct Sprite;
class SkinModel;
class Material;
}  // namespace bf

// One outfit of the shop, a data asset: its key, icon, price, the level it unlocks at, and what a
// figure wears with it (body meshes, body material, an optional head piece).
class CustomisationItem : public bf::Asset {
 public:
  std::string name;
  std::shared_ptr<bf::Sprite> iconPreview;
  int price = 25;
  int levelUnlock = 1;  // level number, counted from 1
  // The figure's own body meshes stay when the outfit brings none: the player flies either of two
  // body models, and an outfit made of a material and a hat fits both.
  std::shared_ptr<bf::SkinModel> model;
  std::shared_ptr<bf::Material> material;
  std::shared_ptr<bf::Template> hat;
};
