#include "localization/LocalizedText.h"
#include "persistence/SaveTrouble.h"
#include "platform/canvas/Label.h"
#include "platform/core/World.h"
#include "ui/PanelTweens.h"
#include "ui/Uimanager.h"

using bf::SceneObject;

namespace {
// Longer than the no-ad note: it is news the player did not ask for and must be able to read.
constexpr double kSaveNoticeSeconds = 5.0;

bf::Label* NoteLabel(SceneObject* note) {
  if (!note) return nullptr;
  for (bf::Label* l : note->GetComponentsInChildren<bf::Label>(true)) return l;
  return nullptr;
}
}  // namespace

void Uimanager::ShowPendingSaveNotice() {
  // One at a time: the next notice waits for the one on screen to go.
  if (!saveNotice_.empty()) return;
  if (auto cause = SaveTrouble::TakeNotice()) ShowSaveNotice(LocalizedText::GetLocalizedText(SaveTrouble::NoticeText(*cause)));
}

void Uimanager::ShowSaveNotice(const std::string& text) {
  SceneObject* note = noAdMessage.Get();
  bf::Label* label = NoteLabel(note);
  if (!label) return;
  // Kept translated: the label's own translation runs once, and may not have run yet.
  if (saveNotice_.empty()) noAdText_ = LocalizedText::GetLocalizedText(label->Text());
  saveNotice_ = text;
  label->SetText(text);
  note->SetActive(true);
  PanelTweens::PopIn(note->GetTransform());
  bf::TimerSet& timers = bf::World::Current().timers;
  timers.Cancel("NoAdMessage", this);
  timers.Cancel("SaveNotice", this);
  bf::Ref<Uimanager> self(this);
  timers.Start("SaveNotice", kSaveNoticeSeconds, [self] {
    if (!self) return;
    if (SceneObject* m = self->noAdMessage.Get()) {
      m->SetActive(false);
      if (bf::Label* l = NoteLabel(m)) l->SetText(self->noAdText_);
    }
    self->saveNotice_.clear();
  }, /*realTime=*/true, this);
}

std::string Uimanager::SaveNoticeShown() const {
  return noAdMessage && noAdMessage->ActiveInHierarchy() ? saveNotice_ : std::string();
}
