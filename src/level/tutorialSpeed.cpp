/*
 * Copies animSpeed into the Animator of each referenced object, skipping empty references and
 * objects without one.
 */
#include "level/tutorialSpeed.h"

#include "platform/canvas/Animator.h"

void tutorialSpeed::Start() {
  for (auto* o : {player.Get(), balloon.Get(), balloonExpl.Get(), Cloud.Get(), hand.Get()}) {
    if (!o) continue;
    if (auto* a = o->GetComponent<bf::Animator>()) a->speed = animSpeed;
  }
}
