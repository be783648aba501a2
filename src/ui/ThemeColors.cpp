/*
 * Copies one colour of the global configuration onto a graphic each time its component is enabled.
 * The three components share Paint and differ only in the field they pick.
 */
#include "ui/ThemeColors.h"

#include "boot/GlobalGameConfig.h"
#include "boot/TandrelGameloader.h"
#include "platform/canvas/Graphic.h"
#include "platform/core/SceneObject.h"

namespace {
template <typename Pick>
void Paint(bf::Component& c, Pick pick) {
  const GlobalGameConfig* g = TandrelGameloader::MainGameConfig.get();
  bf::Graphic* graphic = c.Owner()->GetComponent<bf::Graphic>();
  // Without a configuration or a graphic, the present colour stays.
  if (g && graphic) graphic->color = pick(*g);
}
}  // namespace

void SetIconColor::OnEnable() { Paint(*this, [](const GlobalGameConfig& g) { return g.IconColor; }); }
void SetPrimaryColor::OnEnable() { Paint(*this, [](const GlobalGameConfig& g) { return g.PrimaryColor; }); }
void SetTextColor::OnEnable() { Paint(*this, [](const GlobalGameConfig& g) { return g.TextColor; }); }
