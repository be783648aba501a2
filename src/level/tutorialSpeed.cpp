/*
 * Gives the animators of the linked hint objects one common speed and translates the labels under
 * its own object, once at start; unset links and objects without an animator are passed over.
 */
#include "level/tutorialSpeed.h"

#include "localization/LocalizedText.h"
#include "platform/canvas/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TextLabel3D.h"

void tutorialSpeed::Start() {
  for (auto* o : {player.Get(), balloon.Get(), balloonExpl.Get(), Cloud.Get(), hand.Get()}) {
    if (!o) continue;
    if (auto* a = o->GetComponent<bf::Animator>()) a->speed = animSpeed;
  }
  // The hint's words ("TAP!") in the player's language.
  for (bf::TextLabel3D* t : Owner()->GetComponentsInChildren<bf::TextLabel3D>(true)) t->SetText(LocalizedText::GetLocalizedText(t->text));
}
