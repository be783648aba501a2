#include "ui/UiTypes.h"

#include "platform/canvas/Animator.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/TypeRegistry.h"
#include "ui/PlayAreaTap.h"
#include "ui/Uimanager.h"

void RegisterUiTypes() {
  using U = Uimanager;
  bf::TypeRegistry::RegisterComponent<Uimanager>("Uimanager")
      .Field("isInMenu", &U::isInMenu)
      .Field("currenScreen", &U::currenScreen)
      .Field("currencyCount", &U::currencyCount)
      .Field("currencyIcon", &U::currencyIcon)
      .Field("transition", &U::transition)
      .Field("gameOver", &U::gameOver)
      .Field("winScreen", &U::winScreen)
      .Field("shop", &U::shop)
      .Field("home", &U::home)
      .Field("hud", &U::hud)
      .Field("pause", &U::pause)
      .Field("setting", &U::setting)
      .Field("fillLevel", &U::fillLevel)
      .Field("coinCount", &U::coinCount)
      .Field("currentLevel", &U::currentLevel)
      .Field("nextLevel", &U::nextLevel)
      .Field("distanceWinHint", &U::distanceWinHint)
      .Field("distanceJaugeDuration", &U::distanceJaugeDuration)
      .Field("distanceCount", &U::distanceCount)
      .Field("isIntransition", &U::isIntransition)
      .Field("shopModel", &U::shopModel)
      .Field("shopCurrencyCount", &U::shopCurrencyCount)
      .Field("homelevelCount", &U::homelevelCount)
      .Field("isInSeqDistanceCount", &U::isInSeqDistanceCount);
  bf::TypeRegistry::RegisterComponent<PlayAreaTap>("PlayAreaTap");
}
