#include "shop/CustomiseCharacter.h"

#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"

void CustomiseCharacter::UpdateModel() {
  wornItem_ = PlayerDataManager::playerData().cloth;
  // Without the shop's item list every name dresses the figure with its model's own outfit.
}

void CustomiseCharacter::SetIAModel() { wornItem_ = "base"; }
