#pragma once

namespace bf {

// Registers the interface components (and their field codecs) for scene files: RectTransform,
// Canvas, CanvasScaler, CanvasGroup, Graphic, UiImage, Label, RichLabel, Selectable, Button,
// Toggle, VerticalLayoutGroup, Animator.
void RegisterCanvasTypes();

}  // namespace bf
