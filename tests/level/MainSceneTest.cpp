#include <gtest/gtest.h>

#include "audio/AudioGameTypes.h"
#include "flight/Ballon.h"
#include "level/LevelFixture.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/sound/AudioSystem.h"

namespace {

// The shipped main scene with its levels and art, played through presses on empty sky.
class MainSceneTest : public leveltest::LevelTest {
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
};

}  // namespace

TEST_F(MainSceneTest, BuildsTheFirstLevelWithFigureAndEnd) {
  StepSeconds(0.3);
  EXPECT_EQ(CurrentLevelName(), "Tuto_01");
  ASSERT_TRUE(lm->endObject);
  EXPECT_GT(lm->endObject->GetTransform().Position().x, 100.0f);
  ASSERT_TRUE(lm->startItem);
  ASSERT_NE(bm->GetPlayerHips(), nullptr);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Home);
}

TEST_F(MainSceneTest, TapsStartPlayLiftAndCarryTheFigure) {
  StepSeconds(1.0);
  TapSky();  // home: starts play and the tutorial
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  EXPECT_TRUE(lm->isInTuto);
  bf::Vec3 start = Hips();
  for (int i = 0; i < 4; ++i) {
    TapSky();
    StepSeconds(0.3);
  }
  EXPECT_EQ(static_cast<int>(bm->list.size()), 4);
  EXPECT_EQ(lm->tutoIndex, 1);
  StepSeconds(10.0);
  bf::Vec3 now = Hips();
  EXPECT_GT(now.y, start.y + 3.0f);
  EXPECT_GT(now.x, start.x + 10.0f);
  std::printf("pace: %.2f units/s forward, height %.2f\n", (now.x - start.x) / 11.2f, now.y);
}
