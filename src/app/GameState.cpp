#include "app/GameState.h"

#include <algorithm>

#include "app/ViewMeasure.h"

#include "flight/Ballon.h"
#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/StateReport.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "ui/Uimanager.h"

using nlohmann::json;

namespace bf::app {

namespace {

// Managers are scene-bound: before the main scene there are none, and asking Instance() would
// make one; a manager nobody has asked for yet is found in the scene.
template <typename T>
T* Existing() {
  if (!T::IsDestroyed()) return T::Instance();
  return World::HasCurrent() ? World::Current().FindFirst<T>() : nullptr;
}
BallonManager* Balloons() { return Existing<BallonManager>(); }

// A world point on the screen as [x, y] fractions of its size from the top left (the --input tap
// coordinates).
json ScreenFraction(const Camera& cam, const Vec3& world) {
  const Vec3 s = cam.WorldToScreenPoint(world);
  return json{s.x / static_cast<float>(Screen::Width()), s.y / static_cast<float>(Screen::Height())};
}
LevelManager* Level() { return Existing<LevelManager>(); }
Uimanager* Ui() { return Existing<Uimanager>(); }

template <typename E>
json EnumText(E value) {
  const int i = static_cast<int>(value);
  return std::string(EnumNames<E>::names[i]);
}

RunCounters* Counters() { return World::HasCurrent() ? World::Current().GetSystem<RunCounters>() : nullptr; }

}  // namespace

void RunCounters::CountEnd() {
  if (endSinceHud_) return;
  endSinceHud_ = true;
  if (distanceEnds++ == 0) {
    gameOversBeforeFirstEnd = gameOvers;
    if (playSince_ >= 0.0) firstEndSeconds = World::Current().time.time - playSince_;
  }
}

void RunCounters::EndFrame() {
  Uimanager* ui = Ui();
  LevelManager* level = ui ? Level() : nullptr;
  if (!ui || !level) {
    lastScreen_ = -1;
    return;
  }
  const bool challenge = level->isInChallenge;
  if (challenge && !inChallenge_) CountEnd();
  inChallenge_ = challenge;

  const SCREEN_TYPE screen = ui->currenScreen;
  const int now = static_cast<int>(screen);
  if (now != lastScreen_) {
    if (screen == SCREEN_TYPE::GameOver && gameOvers++ == 0) {
      BallonManager* bm = Balloons();
      if (SceneObject* hips = bm ? bm->GetPlayerHips() : nullptr) firstGameOverX = hips->GetTransform().Position().x;
    }
    if (screen == SCREEN_TYPE::Winscreen) {
      ++wins;
      CountEnd();
    }
    if (screen == SCREEN_TYPE::Hud) {
      endSinceHud_ = false;
      if (playSince_ < 0.0) playSince_ = World::Current().time.time;
    }
  }
  lastScreen_ = now;
}


void AddGameStateFields() {
  StateReport::Set("levelName", []() -> json {
    LevelManager* lm = Level();
    if (!lm) return nullptr;
    if (SceneObject* level = lm->currentLevel.Get()) return level->Name();
    return lm->GetLevelName();
  });
  StateReport::Set("screen", []() -> json {
    Uimanager* ui = Ui();
    return ui ? EnumText(ui->currenScreen) : json(nullptr);
  });
  StateReport::Set("isInMenu", []() -> json {
    Uimanager* ui = Ui();
    return ui ? json(ui->isInMenu) : json(nullptr);
  });
  StateReport::Set("balloons", []() -> json {
    BallonManager* bm = Balloons();
    return bm ? json(bm->list.size()) : json(nullptr);
  });
  StateReport::Set("hips", []() -> json {
    BallonManager* bm = Balloons();
    SceneObject* hips = bm ? bm->GetPlayerHips() : nullptr;
    if (!hips) return nullptr;
    const Vec3 p = hips->GetTransform().Position();
    return json{{"x", p.x}, {"y", p.y}, {"z", p.z}};
  });
  // Where the player's balloons are on the screen, as fractions of its size from the top left
  // (the --input tap coordinates): scripts find the balloons to press with it.
  StateReport::Set("balloonPoints", []() -> json {
    BallonManager* bm = Balloons();
    Camera* cam = Camera::Main();
    if (!bm || !cam) return nullptr;
    json points = json::array();
    for (auto& ref : bm->list) {
      Ballon* b = ref.Get();
      SceneObject* body = b ? b->Owner()->GetChild(0) : nullptr;
      if (!body || !body->ActiveInHierarchy()) continue;
      points.push_back(ScreenFraction(*cam, b->VisibleCenter()));
    }
    return points;
  });
  // The hips on the screen, in the same fractions: with balloonPoints it shows the figure hanging
  // under its balloons.
  StateReport::Set("hipsPoint", []() -> json {
    BallonManager* bm = Balloons();
    Camera* cam = Camera::Main();
    SceneObject* hips = bm ? bm->GetPlayerHips() : nullptr;
    if (!hips || !cam) return nullptr;
    return ScreenFraction(*cam, hips->GetTransform().Position());
  });
  // How readable the flight is: the figure's height as a fraction of the screen's, how far the
  // level shows ahead of it, and the width in pixels of the widest of its balloons (grown
  // balloons are all one size).
  StateReport::Set("figureScreenHeight", []() -> json {
    BallonManager* bm = Balloons();
    const float h = bm ? FigureScreenHeight(bm->GetPlayerHips()) : -1.0f;
    return h < 0.0f ? json(nullptr) : json(h);
  });
  StateReport::Set("viewAhead", []() -> json {
    BallonManager* bm = Balloons();
    const float ahead = bm ? ViewAhead(bm->GetPlayerHips()) : -1.0f;
    return ahead < 0.0f ? json(nullptr) : json(ahead);
  });
  StateReport::Set("balloonScreenWidth", []() -> json {
    BallonManager* bm = Balloons();
    float widest = -1.0f;
    if (bm)
      for (auto& ref : bm->list)
        if (Ballon* b = ref.Get()) widest = std::max(widest, BalloonScreenWidth(b->Owner()->GetChild(0)));
    return widest < 0.0f ? json(nullptr) : json(widest);
  });
  StateReport::Set("isGameover", []() -> json {
    BallonManager* bm = Balloons();
    return bm ? json(bm->isGameover) : json(nullptr);
  });
  StateReport::Set("reviveGrace", []() -> json {
    BallonManager* bm = Balloons();
    return bm ? json(bm->InReviveGrace()) : json(nullptr);
  });
  StateReport::Set("heightType", []() -> json {
    LevelManager* lm = Level();
    return lm ? EnumText(lm->heightType) : json(nullptr);
  });
  StateReport::Set("tutoIndex", []() -> json {
    LevelManager* lm = Level();
    return lm ? json(lm->tutoIndex) : json(nullptr);
  });
  StateReport::Set("isInTuto", []() -> json {
    LevelManager* lm = Level();
    return lm ? json(lm->isInTuto) : json(nullptr);
  });
  StateReport::Set("coinCollected", []() -> json {
    LevelManager* lm = Level();
    return lm ? json(lm->coinCollected) : json(nullptr);
  });
  StateReport::Set("rivals", []() -> json {
    BallonManager* bm = Balloons();
    if (!bm) return nullptr;
    int n = 0;
    for (auto& f : bm->fakeList)
      if (f) ++n;
    return n;
  });
  StateReport::Set("gameOvers", []() -> json {
    RunCounters* c = Counters();
    return c ? json(c->gameOvers) : json(nullptr);
  });
  StateReport::Set("wins", []() -> json {
    RunCounters* c = Counters();
    return c ? json(c->wins) : json(nullptr);
  });
  StateReport::Set("distanceEnds", []() -> json {
    RunCounters* c = Counters();
    return c ? json(c->distanceEnds) : json(nullptr);
  });
  StateReport::Set("gameOversBeforeFirstEnd", []() -> json {
    RunCounters* c = Counters();
    return c && c->gameOversBeforeFirstEnd >= 0 ? json(c->gameOversBeforeFirstEnd) : json(nullptr);
  });
  StateReport::Set("firstGameOverX", []() -> json {
    RunCounters* c = Counters();
    return c && c->gameOvers > 0 ? json(c->firstGameOverX) : json(nullptr);
  });
  StateReport::Set("firstEndSeconds", []() -> json {
    RunCounters* c = Counters();
    return c && c->firstEndSeconds >= 0.0 ? json(c->firstEndSeconds) : json(nullptr);
  });
}

}  // namespace bf::app
