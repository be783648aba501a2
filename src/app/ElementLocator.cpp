/*
 * Averages two opposite corners of an element's screen rectangle, so the middle holds under
 * rotation; failure leaves the output untouched.
 */
#include "app/Runner.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/SceneObject.h"

namespace bf::app {

bool ScreenCentreOf(SceneObject* element, Vec2& centre) {
  auto* rect = element ? element->GetComponent<RectTransform>() : nullptr;
  if (!rect) return false;
  const auto corners = rect->ScreenCorners();
  centre = (corners[0] + corners[2]) * 0.5f;
  return true;
}

}  // namespace bf::app
