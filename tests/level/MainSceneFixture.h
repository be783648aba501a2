#pragma once
#include <string>

#include "audio/AudioGameTypes.h"
#include "flight/Ballon.h"
#include "level/LevelFixture.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/sound/AudioSystem.h"

namespace leveltest {

// The shipped main scene with its levels and art, played through presses on empty sky.
class MainSceneTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    bf::RegisterCanvasTypes();
    bf::RegisterSoundTypes();
    RegisterAudioGameTypes();
    bf::Screen::SetSize(1280, 720);
    world->AddSystem<bf::InputSystem>();
    bf::PhysicsSystem::Of(*world);
    std::string error;
    ASSERT_TRUE(bf::LoadSceneFile(*world, world->ActiveScene(), "scenes/Main", error)) << error;
    lm = LevelManager::Instance();
    bm = BallonManager::Instance();
    ui = Uimanager::Instance();
  }
  // A press high in the sky ahead of the figure, where no balloon is.
  void TapSky() {
    bf::Input::InjectTap({1150.0f, 60.0f});
    Step();
  }
  bf::Vec3 Hips() { return bm->GetPlayerHips()->GetTransform().Position(); }
  int LiveBalloons() {
    int n = 0;
    for (auto& b : bm->list)
      if (b) ++n;
    return n;
  }
};

}  // namespace leveltest
