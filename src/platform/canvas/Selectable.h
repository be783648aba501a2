#pragma once
#include "platform/canvas/Graphic.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

// Tints for the states of a control; the target graphic's colour is multiplied by them.
struct ColorBlock {
  Color normalColor{1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Base of buttons and switches: interactable flag (ANDed with the canvas groups above), state
// from the pointer, and the colour-tint transition on the target graphic (the graphic on the
// same object when none is set).
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  void SetInteractable(bool on) {
    interactable = on;
    ApplyState();
  }
  SelectionState CurrentState() const;
  bool IsPressed() const { return pressed_; }

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { ApplyState(); }
  void ApplyState();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
  bool selected_ = false;
};

}  // namespace bf
