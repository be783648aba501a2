#include <cmath>
#include <gtest/gtest.h>

#include "analytics/TandrelAnalyticsManager.h"
#include "level/MainSceneFixture.h"
#include "platform/services/CloudAnalytics.h"

using leveltest::MainSceneTest;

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

// The level-run timer starts with play, so the level's end reports the time played.
TEST_F(MainSceneTest, LevelEndReportsThePlayTimeOfTheLevel) {
  TandrelAnalyticsManager::CloudAnalyticsReady = true;
  StepSeconds(1.0);
  TapSky();  // starts play: "Level_start"
  EXPECT_EQ(bf::CloudAnalytics::Events().Named("Level_start").size(), 1u);
  for (int i = 0; i < 3; ++i) {
    TapSky();
    StepSeconds(0.3);
  }
  const int frames = 3 * (1 + 18) + 377;  // 6.28 s after the start of play
  Step(377);
  bm->GameOver();
  auto ends = bf::CloudAnalytics::Events().Named("Level_end");
  TandrelAnalyticsManager::ResetSharedStatics();
  ASSERT_EQ(ends.size(), 1u);
  // The timer counts whole seconds of play.
  EXPECT_NEAR(ends[0]["parameters"][6]["value"].get<double>(), std::floor(frames / 60.0), 1.0 + 1e-6);
}
