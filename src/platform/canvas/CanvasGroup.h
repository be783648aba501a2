#pragma once
#include "platform/core/Component.h"

namespace bf {

class SceneObject;

// Alpha and input switches for a whole subtree. Nested groups multiply their alpha and AND
// their switches, up to a group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // What the groups on o and its parents do to o.
  static Effect EffectOn(const SceneObject* o);
};

}  // namespace bf
