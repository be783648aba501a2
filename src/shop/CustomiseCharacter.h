#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace bf {
class CharacterSkin;
class UiImage;
}  // namespace bf
class CustomisationItem;

enum class CustomisationType : int32_t { HAT = 0, MASK = 1, CLOTH = 2 };

// Dresses one figure (the player's, the shop's or a rival): swaps the body's meshes and material
// and keeps at most one head piece under the head.
class CustomiseCharacter : public bf::Component {
 public:
  bf::Ref<bf::SceneObject> headParent;
  bf::Ref<bf::CharacterSkin> skin;
  bf::Ref<bf::SceneObject> mask;
  bf::Ref<bf::SceneObject> hat;
  // A flat figure drawn on the interface (the shop's) has no 3D body: these images take the
  // outfit's body colour, and hatPreview shows in the head piece's colour while one is worn.
  std::vector<bf::Ref<bf::UiImage>> bodyImages;
  bf::Ref<bf::UiImage> hatPreview;

  // Wears the item and stores it as the player's worn item; saves.
  void SetItem(const CustomisationItem* itemData);
  // Wears the item the shop finds for the player's stored worn name. Nothing is saved.
  void UpdateModel();
  // Rivals: the starting outfit's body; the head piece is left alone.
  void SetIAModel();

  // Name of the item this figure wears now ("" before the first call).
  const std::string& WornItem() const { return wornItem_; }

 private:
  void Dress(const CustomisationItem& item);
  void SetBody(const CustomisationItem& item);

  std::string wornItem_;
};
