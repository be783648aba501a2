#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace bf {
class CharacterSkin;
}

// Dresses one figure (the player's, the shop's or a rival). The shop's item list comes with the
// shop; until then every name dresses the figure with the look its model was built with, and the
// worn name is kept so that the shop can take over.
class CustomiseCharacter : public bf::Component {
 public:
  bf::Ref<bf::SceneObject> headParent;
  bf::Ref<bf::CharacterSkin> skin;
  bf::Ref<bf::SceneObject> mask;
  bf::Ref<bf::SceneObject> hat;

  // Wears the player's stored item (player data `cloth`).
  void UpdateModel();
  // Wears the starting outfit ("base"); rivals.
  void SetIAModel();

  // Name of the item this figure wears now ("" before the first call).
  const std::string& WornItem() const { return wornItem_; }

 private:
  std::string wornItem_;
};
