/*
 * Folds the enabled groups from an object up to its root. The walk stops only after a whole object
 * is done, so groups beside one that ignores its parents still count.
 */
#include "platform/canvas/CanvasGroup.h"

#include "platform/core/SceneObject.h"

namespace bf {

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject* o) {
  Effect e;
  for (const SceneObject* p = o; p; p = p->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : p->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return e;
}

}  // namespace bf
