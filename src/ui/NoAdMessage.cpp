/*
 * Shows the no-ad message for two seconds on a panel it shares with the save notice, whose timer
 * and text are cleared away first.
 */
#include "platform/canvas/Label.h"
#include "platform/core/World.h"
#include "ui/PanelTweens.h"
#include "ui/Uimanager.h"

using bf::SceneObject;

namespace {
constexpr double kNoAdMessageSeconds = 2.0;
}

void Uimanager::ShowNoAdMessage() {
  SceneObject* message = noAdMessage.Get();
  if (!message) return;
  if (!saveNotice_.empty()) {  // the panel shows a save notice: give it its own text back
    bf::World::Current().timers.Cancel("SaveNotice", this);
    for (bf::Label* l : message->GetComponentsInChildren<bf::Label>(true)) {
      l->SetText(noAdText_);
      break;
    }
    saveNotice_.clear();
  }
  message->SetActive(true);
  PanelTweens::PopIn(message->GetTransform());
  bf::TimerSet& timers = bf::World::Current().timers;
  // A repeated call starts the time afresh: asked again after 1.5 seconds, the message stays until
  // 3.5, not 2.
  timers.Cancel("NoAdMessage", this);
  bf::Ref<SceneObject> ref = noAdMessage;
  timers.Start("NoAdMessage", kNoAdMessageSeconds, [ref] {
    if (SceneObject* m = ref.Get()) m->SetActive(false);
  }, /*realTime=*/true, this);
}

bool Uimanager::NoAdMessageShown() const { return noAdMessage && noAdMessage->ActiveInHierarchy(); }
