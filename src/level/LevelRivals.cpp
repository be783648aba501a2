#include "level/LevelRivals.h"

#include "level/LevelManager.h"
#include "platform/core/SceneObject.h"

void LevelRivals::OnEnable() {
  if (Owner()->IsPrototype()) return;
  LevelManager::Instance()->activeFakePlayer = true;
}

void LevelRivals::OnDisable() {
  if (LevelManager::IsDestroyed()) return;
  LevelManager* lm = LevelManager::Instance();
  // The old level is destroyed at the end of the frame in which the next one was built, so the
  // switch follows whatever level is current by then.
  bf::SceneObject* current = lm->currentLevel.Get();
  bool next = current && current != Owner() && !Owner()->IsChildOf(current) && !current->IsDestroying() &&
              current->GetComponentInChildren<LevelRivals>() != nullptr;
  lm->activeFakePlayer = next;
}
