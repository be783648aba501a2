#include "app/Bot.h"

#include <cstdio>
#include <cstdlib>

#include "flight/Ballon.h"
#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "ui/Uimanager.h"

namespace bf::app {

Bot::Bot() {}

bool Bot::TapAt(const Vec2& px) {
  Input::InjectTap(px);
  lastTap_ = World::Current().time.unscaledTime;
  return true;
}

bool Bot::TapSky() { return TapAt(Vec2(Screen::Width() * 0.8f, Screen::Height() * 0.15f)); }

bool Bot::TapBalloon(Ballon* b) {
  Camera* cam = Camera::Main();
  SceneObject* body = b->Owner()->GetChild(0);
  if (!cam || !body) return false;
  Vec3 s = cam->WorldToScreenPoint(body->GetTransform().Position());
  return TapAt(Vec2(s.x, s.y));
}

void Bot::Think() {
  World& w = World::Current();
  double now = w.time.unscaledTime;
  if (Uimanager::IsDestroyed() || LevelManager::IsDestroyed() || BallonManager::IsDestroyed()) return;
  Uimanager* ui = Uimanager::Instance();
  BallonManager* bm = BallonManager::Instance();
  if (now - lastTap_ < 0.05) return;
  static int nAdd = std::getenv("BOT_N") ? std::atoi(std::getenv("BOT_N")) : 3;
  static double popAt = std::getenv("BOT_POP") ? std::atof(std::getenv("BOT_POP")) : 8.0;
  if (ui->currenScreen == SCREEN_TYPE::Home && now > 1.0) {
    TapSky();
    phase_ = 1;
    phaseStart_ = now;
    return;
  }
  if (ui->currenScreen != SCREEN_TYPE::Hud) return;
  SceneObject* hips = bm->GetPlayerHips();
  if (hips && now - lastTrace_ >= (std::getenv("BOT_DT") ? std::atof(std::getenv("BOT_DT")) : 0.25)) {
    lastTrace_ = now;
    Vec3 p = hips->GetTransform().Position();
    Vec3 v = bm->hips ? bm->hips->Velocity() : Vec3(0);
    std::printf("TRACE t=%.2f hips=(%.2f,%.2f) v=(%.2f,%.2f) n=%zu kin=%d sleep=%d\n", now - phaseStart_, p.x, p.y, v.x, v.y, bm->list.size(), bm->hips ? (int)bm->hips->isKinematic : -1, bm->hips ? (int)bm->hips->IsSleeping() : -1);
  }
  if (phase_ == 1 && now - phaseStart_ > 0.5) {
    if (static_cast<int>(bm->list.size()) < nAdd) TapSky();
    else { phase_ = 2; }
  }
  static double lo = std::getenv("BOT_LO") ? std::atof(std::getenv("BOT_LO")) : -1;
  static double hi = std::getenv("BOT_HI") ? std::atof(std::getenv("BOT_HI")) : -1;
  if (phase_ == 2 && lo > 0 && now - phaseStart_ > popAt && hips) {
    float y = hips->GetTransform().Position().y;
    if (y < lo) { bool any=false; for (auto& b : bm->list) if (b && !b->IsPopping()) any=true; if (!any) TapSky(); return; }
    if (y > hi) { for (auto& b : bm->list) if (b && !b->isInvulnerable && !b->IsPopping()) { TapBalloon(b.Get()); return; } }
    return;
  }
  if (phase_ == 2 && now - phaseStart_ > popAt) {
    for (auto& b : bm->list)
      if (b && !b->isInvulnerable && !b->IsPopping()) { TapBalloon(b.Get()); return; }
  }
}

}  // namespace bf::app
