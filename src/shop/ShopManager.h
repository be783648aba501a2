#pragma once
#include <memory>
#include <vector>

#include "boot/GenericSingleton.h"
#include "shop/CustomisationItem.h"

// The shop's item list and the queries the screens need: which item a level unlocks and the item
// awaiting purchase. The item buttons and the purchase flow come with the shop's own work.
// Scene-bound singleton that stays where the scene puts it.
class ShopManager : public GenericSingleton<ShopManager> {
 public:
  using Item = std::shared_ptr<CustomisationItem>;

  std::vector<Item> listItem;
  Item buyingItem;

  // Refreshes every item button (there are none yet).
  void CheckAllItem();
  // Some item unlocks at level number v.
  bool CheckUnlockItem(int v) const;
  // The first item unlocking at level number v, or none.
  Item GetUnlockItem(int v) const;
  // Closes the purchase confirmation and forgets the item.
  void CancelBuy();

 protected:
  void Awake() override {}
};
