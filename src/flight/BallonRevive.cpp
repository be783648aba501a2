#include <vector>

#include "flight/BallonManager.h"
#include "flight/DragRigidbody.h"
#include "flight/ReviveSpot.h"
#include "level/LevelManager.h"
#include "level/LevelReports.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "ui/Uimanager.h"

namespace {

// Hips height under balloons held at the section's ceiling (the balloons' cap is the ceiling
// plus 4; the figure hangs a little more than a unit under that).
float CruiseHips(const LevelManager& level) {
  float c = 15.0f;
  if (level.heightType == HEIGHTTYPE::High) c = level.clampMinHeight;
  if (level.heightType == HEIGHTTYPE::End) c = level.clampMaxHeight;
  return c + 4.0f - 1.2f;
}

constexpr float kBlinkPeriod = 0.2f;

}  // namespace

void BallonManager::Revive() {
  Uimanager* ui = Uimanager::Instance();
  // The play screen comes back whole (the HUD too), as after a pause.
  ui->OpenScreen(SCREEN_TYPE::Hud, "end3");
  isGameover = false;
  ui->isInMenu = false;
  LevelManager* level = LevelManager::Instance();
  level->usedRevive = true;
  // The game over already sent its "Level_end": the revived run is reported as a run of its own,
  // so that every "Level_end" has its "Level_start" (and its own play time).
  LevelReports::LevelStart();

  // Put back where it fell, the figure would meet the same hazard at once: it comes back above
  // the spot, or just past what caught it, at rest.
  if (bf::SceneObject* h = GetPlayerHips()) {
    const auto boxes = ReviveSpot::KillBoxesOf(level->currentLevel.Get());
    TeleportPlayerTo(ReviveSpot::SafePoint(h->GetTransform().Position(), boxes, CruiseHips(*level)));
    if (player)
      for (bf::Rigidbody* rb : player->GetComponentsInChildren<bf::Rigidbody>()) {
        rb->SetVelocity(bf::Vec3(0.0f));
        rb->SetAngularVelocity(bf::Vec3(0.0f));
      }
  }
  for (int i = 0; i < 3; ++i)
    if (DragRigidbody* d = drag.Get()) d->AddBallon(GetRandomBodypart(), nullptr);

  StopSequence(coReviveGrace_);
  coReviveGrace_ = StartSequence(ReviveGrace());
}

bf::Co BallonManager::ReviveGrace() {
  reviveGrace_ = true;
  // Only what shows now blinks: parts the outfit hides stay hidden.
  std::vector<bf::Ref<bf::MeshRenderer>> shown;
  if (player)
    for (bf::MeshRenderer* r : player->GetComponentsInChildren<bf::MeshRenderer>())
      if (r->Enabled()) shown.emplace_back(r);
  float t = 0.0f;
  while (t < kReviveGraceSeconds) {
    const bool visible = static_cast<int>(t / (kBlinkPeriod * 0.5f)) % 2 == 1;
    for (auto& r : shown)
      if (r) r->SetEnabled(visible);
    t += bf::Time::DeltaTime();
    co_await bf::NextFrame{};
  }
  for (auto& r : shown)
    if (r) r->SetEnabled(true);
  reviveGrace_ = false;
}
