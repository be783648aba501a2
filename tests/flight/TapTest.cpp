/*
 * Presses points in the scene as a player would and checks whether each press adds a balloon, pops
 * one or does nothing. TapSky presses open sky, while TapAt aims at a position, mostly that of a
 * listed balloon. The outcome is read from the list size together with the number popping, since a
 * pressed balloon stays listed for a while. New balloons ignore presses for 1.5 s, so tests that
 * want a pop first step 1.6 s.
 */
#include "FlightFixture.h"

namespace flighttest {
namespace {

using bf::Vec3;

class Tap : public FlightTest {
 protected:
  // References in the list can be empty, so they are tested before use.
  int PoppingCount() const {
    int n = 0;
    for (auto& b : manager->list)
      if (b && b->IsPopping()) ++n;
    return n;
  }
  // Balloons drift, so the position is read right before the press; i must be below the list size.
  Vec3 BodyPos(size_t i) const { return BodyOf(manager->list[i].Get())->GetTransform().Position(); }
};

TEST_F(Tap, PressOnSkyTiesABalloonThatLiftsTheFigure) {
  ASSERT_TRUE(manager->player);
  ASSERT_EQ(manager->listBodypart.size(), 6u);
  for (auto& b : manager->listBodypart) EXPECT_TRUE(b) << "attachment path missing";

  TapSky();
  ASSERT_EQ(manager->list.size(), 1u);
  Ballon* b = manager->list[0].Get();
  EXPECT_NE(b->_joint->ConnectedBody(), nullptr);
  EXPECT_EQ(b->currentHips.Get(), manager->GetPlayerHips());
  EXPECT_TRUE(b->_rigiBody->isKinematic);
  // Equal minimum and maximum make the string a fixed length.
  EXPECT_FLOAT_EQ(b->_joint->minDistance, manager->distance);
  EXPECT_FLOAT_EQ(b->_joint->maxDistance, manager->distance);

  float y0 = manager->GetPlayerHips()->GetTransform().Position().y;
  StepSeconds(3.0f);
  EXPECT_GT(manager->GetPlayerHips()->GetTransform().Position().y, y0 + 2.0f);
  EXPECT_EQ(AudioManager::Instance()->Played().front(), "sfx_squeak");
}

TEST_F(Tap, TwelveBalloonsAtMostButAPressOnOneStillPopsIt) {
  for (int i = 0; i < 13; ++i) TapSky();
  ASSERT_EQ(manager->list.size(), 12u);
  // Damper falls by 1000 per balloon and is kept as computed, negative included.
  EXPECT_FLOAT_EQ(manager->damper, -2000.0f);
  for (auto& b : manager->list) EXPECT_FLOAT_EQ(b->_joint->damper, -2000.0f);

  StepSeconds(1.6f);
  // Kept for comparing addresses; once the pop has ended it must not be dereferenced.
  Ballon* pressed = manager->list[11].Get();
  TapAt(BodyPos(11));
  EXPECT_EQ(manager->list.size(), 12u) << "a popping balloon stays listed until its pop ends";
  EXPECT_EQ(PoppingCount(), 1);
  EXPECT_TRUE(pressed->IsPopping());
  StepSeconds(2.1f);
  // (This figure swings hard enough to stretch a string past breaking now and then.)
  EXPECT_LE(manager->list.size(), 11u);
  for (auto& b : manager->list) EXPECT_NE(b.Get(), pressed) << "the pressed balloon left the list";
}

TEST_F(Tap, YoungBalloonIgnoresPressesForOneAndAHalfSeconds) {
  TapSky();
  ASSERT_EQ(manager->list.size(), 1u);
  StepSeconds(1.0f);
  ASSERT_TRUE(manager->list[0]->isInvulnerable);
  TapAt(BodyPos(0));
  EXPECT_EQ(manager->list.size(), 1u) << "neither popped nor added";
  ASSERT_EQ(PoppingCount(), 0);

  // 1.0 s plus 0.6 s is just past the 1.5 s limit.
  StepSeconds(0.6f);
  EXPECT_FALSE(manager->list[0]->isInvulnerable);
  TapAt(BodyPos(0));
  EXPECT_EQ(PoppingCount(), 1);
}

TEST_F(Tap, PressOnLayerNineObjectWithoutBalloonDoesNothing) {
  bf::SceneObject* decoy = world->CreateObject("Decoy");
  // On the balloon layer the press counts as hitting a balloon, so it does not fall through to the
  // sky, yet there is no balloon to pop.
  decoy->SetLayer(kBalloonLayer);
  decoy->GetTransform().SetPosition(Vec3(8, 20, 0));
  decoy->AddComponent<bf::BoxCollider>()->size = Vec3(3.0f);
  Step();
  TapAt(Vec3(8, 20, 0));
  EXPECT_TRUE(manager->list.empty());
  TapSky();
  EXPECT_EQ(manager->list.size(), 1u) << "the sky beside it still adds";
}

TEST_F(Tap, NothingHappensWithoutControlOrAfterTheRun) {
  struct Case {
    const char* name;
    bool inMenu, haveControl, gameover;
  };
  // Each row breaks one of the three conditions and leaves the other two fulfilled, so each is
  // shown to block a press alone.
  for (Case c : {Case{"menu", true, true, false}, Case{"no control", false, false, false},
                 Case{"game over", false, true, true}}) {
    ui->isInMenu = c.inMenu;
    level->haveControl = c.haveControl;
    manager->isGameover = c.gameover;
    TapSky();
    EXPECT_TRUE(manager->list.empty()) << c.name;
  }
}

// On the first level, while the opening hints run, every press adds; later presses pop.
TEST_F(Tap, OpeningTutorialTurnsPressesOnBalloonsIntoNewBalloons) {
  struct Case {
    int levelIndex, tutoIndex;
    bool isInTuto;
    bool adds;
  };
  // A press on a balloon adds only at level index 0 with a hint index below 2; the other rows pop.
  const Case cases[] = {{0, 0, false, true}, {0, 1, true, true}, {0, 2, true, false}, {1, 0, false, false},
                        {1, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "levelIndex " << c.levelIndex << " tutoIndex " << c.tutoIndex);
    manager->CleanBalloon();
    // The first balloon is made outside the tutorial, so making it cannot advance the hint under
    // test. The case's own state is set afterwards.
    PlayerDataManager::playerData().CommonData.levelIndex = 1;
    level->isInTuto = false;
    level->tutoIndex = 5;
    TapSky();
    // Without this wait the balloon would still ignore presses and the popping rows would fail.
    StepSeconds(1.6f);
    ASSERT_EQ(manager->list.size(), 1u);

    PlayerDataManager::playerData().CommonData.levelIndex = c.levelIndex;
    level->tutoIndex = c.tutoIndex;
    level->isInTuto = c.isInTuto;
    TapAt(BodyPos(0));
    if (c.adds) {
      EXPECT_EQ(manager->list.size(), 2u);
      EXPECT_EQ(PoppingCount(), 0);
    } else {
      EXPECT_EQ(manager->list.size(), 1u);
      EXPECT_EQ(PoppingCount(), 1);
      // A pop while the tutorial is past its first hint closes it.
      if (c.tutoIndex > 0) {
        EXPECT_FALSE(level->isInTuto);
      }
    }
  }
}

TEST_F(Tap, FirstBalloonOfTheTutorialAdvancesIt) {
  PlayerDataManager::playerData().CommonData.levelIndex = 0;
  level->InitTuto();
  ASSERT_EQ(level->tutoIndex, 0);
  TapSky();
  EXPECT_EQ(level->tutoIndex, 1);
  TapSky();
  EXPECT_EQ(level->tutoIndex, 1) << "only the first balloon advances the hint";
}

TEST_F(Tap, FirstPressOfARivalLevelSpawnsTwoRivalsOnce) {
  level->activeFakePlayer = true;
  bf::SceneObject* label1 = world->CreateObject("Label1");
  // Starts hidden, so finding it active later shows that the press turned it on.
  label1->SetActive(false);
  label1->AddComponent<FollowTransform>();
  manager->textfakeIA1 = label1;
  manager->startPositionIA1 = world->CreateObject("IA1");
  manager->startPositionIA1->GetTransform().SetPosition(Vec3(-3, 6, 3));
  manager->startPositionIA2 = world->CreateObject("IA2");
  manager->startPositionIA2->GetTransform().SetPosition(Vec3(-3, 6, -3));

  TapSky();
  ASSERT_EQ(manager->fakeList.size(), 2u);
  EXPECT_TRUE(manager->haveIAinStage);
  EXPECT_TRUE(label1->ActiveSelf());
  EXPECT_EQ(label1->GetComponent<FollowTransform>()->transformToFollow.Get(), manager->fakeList[0]->GetIAHips());
  EXPECT_NEAR(manager->fakeList[1]->GetIAHips()->GetTransform().Position().z, -3.0f, 1e-4f);

  // Emptying the list makes the next press the first balloon again; no new rivals may appear, so
  // the spawn cannot hang on the list being empty.
  manager->CleanBalloon();
  TapSky();
  EXPECT_EQ(manager->fakeList.size(), 2u);
}

TEST_F(Tap, MissingRivalModelStillMarksTheLevel) {
  level->activeFakePlayer = true;
  manager->fakePlayerObj.reset();
  TapSky();
  // The level is marked even though nothing could be spawned, and the press still adds the
  // player's balloon.
  EXPECT_TRUE(manager->haveIAinStage);
  EXPECT_TRUE(manager->fakeList.empty());
  EXPECT_EQ(manager->list.size(), 1u);
}

}  // namespace
}  // namespace flighttest
