#include "ui/BlinkText.h"

#include <algorithm>

#include "platform/canvas/Label.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void BlinkText::Start() {
  text.Reset(Owner()->GetComponent<bf::Label>());
  increase = true;
  if (bf::Label* l = text.Get()) l->color.a = minAlpha;
}

void BlinkText::Update() {
  bf::Label* l = text.Get();
  if (!l || !l->Enabled()) return;
  newColor = l->color;
  if (increase && newColor.a >= 1.0f) increase = false;
  else if (!increase && newColor.a <= minAlpha) increase = true;
  newColor.a += (increase ? 1.0f : -1.0f) * blinkSpeed * bf::Time::DeltaTime();
  // Kept within [0, 1]: a long frame must not push the label past fully shown or hidden.
  newColor.a = std::clamp(newColor.a, std::clamp(minAlpha, 0.0f, 1.0f), 1.0f);
  l->color = newColor;
}
