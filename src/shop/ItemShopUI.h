#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace bf {
class UiImage;
class RichLabel;
class Button;
}  // namespace bf
class CustomisationItem;

// One shop button: the item's icon, its price badge, the lock reason and the worn marker.
class ItemShopUI : public bf::Component {
 public:
  bf::Ref<bf::UiImage> preview;
  bf::Ref<bf::SceneObject> pinEquiped;
  bf::Ref<bf::SceneObject> price;  // first child: the price label
  bf::Ref<bf::RichLabel> unlockText;
  std::shared_ptr<CustomisationItem> itemData;
  bf::Ref<bf::Button> button;
  bool isDailyItem = false;

  void SetData(std::shared_ptr<CustomisationItem> item);
  // Refreshes the state, then hides the price of an owned item.
  void CheckUnlock();
  void UpdateEquiped();
  void ClickButton();

  bool IsUnlocked() const;
  bool IsOwned() const;

 protected:
  void Awake() override;

 private:
  void FindButton();
  void Refresh();
};
