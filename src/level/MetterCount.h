#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {
class Label;
class TextLabel3D;
}  // namespace bf

// Either a metre tile of the distance end (countDynamically off: shows and pays `bonus`), or a
// live interface label showing the current distance multiplier (countDynamically on).
class MetterCount : public bf::Component {
 public:
  bool countDynamically = true;
  int bonus = 0;

  // Recomputes a tile's bonus from its distance to the end target and the coins collected.
  void SetCount();
  // Flashes the tile's floor mesh (child 2) white twice.
  void HighLightTile();

 protected:
  void Start() override;
  void Update() override;

 private:
  bf::Ref<bf::Label> text;
  bf::Ref<bf::TextLabel3D> textTile;
  bf::Ref<bf::TextLabel3D> textBackShadow;
};
