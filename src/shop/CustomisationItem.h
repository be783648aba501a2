#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace bf {
struct Sprite;
}

// One outfit of the shop, a data asset: its key, icon, price and the level it unlocks at.
class CustomisationItem : public bf::Asset {
 public:
  std::string name;
  std::shared_ptr<bf::Sprite> iconPreview;
  int price = 25;
  int levelUnlock = 1;  // level number, counted from 1
};
