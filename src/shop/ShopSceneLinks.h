#pragma once
#include <memory>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace bf {
class ParticleSystem;
}
class CustomisationItem;
class CustomiseCharacter;
class DailyRewards;

// The shop's screen references, kept with the screens: the shop manager sits in the level scene
// and the screens come in as a template of their own, so these are handed to the manager when the
// screens are created (only those it does not have already), and the manager builds its buttons.
class ShopSceneLinks : public bf::Component {
 public:
  bf::Ref<CustomiseCharacter> modelShop;
  std::vector<bf::Ref<bf::ParticleSystem>> buyVfx;
  std::shared_ptr<CustomisationItem> dailySkin;
  bf::Ref<bf::SceneObject> listParent;
  std::shared_ptr<bf::Template> ItemShop;
  bf::Ref<bf::SceneObject> notEnoughMoney;
  bf::Ref<bf::SceneObject> winNewSkin;
  bf::Ref<bf::SceneObject> winNotEnoughMoney;
  bf::Ref<DailyRewards> dailyRewards;

 protected:
  void Awake() override;
};
