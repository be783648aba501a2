#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Lays the item buttons out in rows of `columns` cells, centred in the container, in child order.
// Buttons are created at run time, so the layout is redone every late frame (a handful of cells).
class ShopGridLayout : public bf::Component {
 public:
  int columns = 4;
  bf::Vec2 cellSize{220.0f, 220.0f};
  bf::Vec2 spacing{20.0f, 20.0f};

  void Arrange();

 protected:
  void Start() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
};
