/*
 * Checks how the level manager picks, builds, resets and leaves levels, with the tutorial, the
 * cheat panel and the rivals switch tied to them. Most tests make a small scene of prototype
 * pools, set a level index, then either call SetLevel directly or ask for a change and step time
 * until the transition has rebuilt the level. The level manager, the balloon manager and the UI
 * manager share one world, so a call on the first is often judged by fields of the other two. Time
 * moves only through Step and StepSeconds, which makes the order of stepping and checking part of
 * each test.
 */
#include <gtest/gtest.h>

#include "flight/FollowTransform.h"
#include "level/LevelFixture.h"
#include "level/LevelRivals.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"

#include <fstream>

using leveltest::LevelTest;

namespace {

struct ChoiceCase {
  int levelIndex;
  const char* expected;
};

}  // namespace

// Three tutorial levels, four normal levels, two hard levels, hard from 79.
TEST_F(LevelTest, LevelChoiceFollowsThePoolsAndCycles) {
  // Worked indexes: 78 is past the 3 tutorial levels by 75, and 75 % 4 = 3 gives normal3. From 79
  // on the hard pool counts from zero again, so 81 gives (81 - 79) % 2 = 0, hard0.
  MakeScene(3, 4, 2);
  const ChoiceCase cases[] = {
      {0, "tuto0"},   {2, "tuto2"},   {3, "normal0"},  {6, "normal3"}, {7, "normal0"},
      {8, "normal1"}, {78, "normal3"}, {79, "hard0"},  {80, "hard1"},  {81, "hard0"},
  };
  for (const auto& c : cases) {
    SetLevelIndex(c.levelIndex);
    // GetLevelName answers for the new index before anything is built, so it is checked ahead of
    // SetLevel and the built level after it.
    EXPECT_EQ(lm->GetLevelName(), c.expected) << "levelIndex " << c.levelIndex;
    lm->SetLevel();
    EXPECT_EQ(CurrentLevelName(), c.expected) << "levelIndex " << c.levelIndex;
    // A replaced level leaves only at the end of a frame. Without this step the old levels would
    // still be counted in the container below.
    Step();
  }
  // Only the last built level is left in the level container.
  EXPECT_EQ(lm->levelContain->ChildCount(), 1);
}

TEST_F(LevelTest, FirstLevelIsBuiltAFifthOfASecondAfterStart) {
  MakeScene();
  Step(3);
  EXPECT_FALSE(lm->currentLevel);
  // Nine frames in total: the level is absent after three and present after these six more.
  Step(6);
  EXPECT_EQ(CurrentLevelName(), "tuto0");
  ASSERT_TRUE(lm->endObject);
  EXPECT_EQ(lm->endObject->GetTransform().Position(), bf::Vec3(300, 0, 0));
  ASSERT_TRUE(lm->startItem);
  EXPECT_EQ(lm->startItem->Name(), "itemA");
}

TEST_F(LevelTest, HardPoolStartsAtItsLevelEvenWithShortPools) {
  MakeScene(1, 1, 3);
  SetLevelIndex(lm->CountUntilHardLevel());
  EXPECT_EQ(lm->GetLevelName(), "hard0");
  // Four past the start of a hard pool of three wraps to 4 % 3 = 1, so hard1.
  SetLevelIndex(lm->CountUntilHardLevel() + 4);
  EXPECT_EQ(lm->GetLevelName(), "hard1");
}

TEST_F(LevelTest, TestSwitchBuildsFromTheTestListButNamesTheOrdinaryLevel) {
  MakeScene();
  lm->useTest = true;
  lm->levelTest = Pool("test", 2);
  // The test list is indexed by the plain level index, 5 % 2 = 1, while the ordinary name first
  // takes off the three tutorial levels, 5 - 3 = 2.
  SetLevelIndex(5);  // normal2, test1
  lm->SetLevel();
  EXPECT_EQ(CurrentLevelName(), "test1");
  EXPECT_EQ(lm->GetLevelName(), "normal2");
}

// The first child of the level decides, when its name holds "levelinfo" in any case.
TEST_F(LevelTest, LevelInfoChildRule) {
  MakeScene();
  struct Case {
    const char* infoName;
    bool vertical;
    bf::Vec3 expectedEnd;
    HEIGHTTYPE expectedHeight;
  } cases[] = {
      {"LevelInfo", false, {120, 5, 0}, HEIGHTTYPE::Straight},
      {"my_LEVELINFO_child", true, {120, 5, 0}, HEIGHTTYPE::High},
      {"Info", true, {300, 0, 0}, HEIGHTTYPE::High},  // not named so: the default end target
  };
  for (const auto& c : cases) {
    // The pool is replaced by this single level, so index 0 picks it in every round.
    lm->tutoPool = {MakeInfoLevel("lvl", c.infoName, {120, 5, 0}, c.vertical)};
    SetLevelIndex(0);
    lm->SetLevel();
    ASSERT_TRUE(lm->endObject) << c.infoName;
    EXPECT_EQ(lm->endObject->GetTransform().Position(), c.expectedEnd) << c.infoName;
    EXPECT_EQ(lm->heightType, c.expectedHeight) << c.infoName;
    // currentLevelInfo is filled only when the name matches. The "Info" row must leave it empty
    // even though its level was made by the same helper.
    EXPECT_EQ(static_cast<bool>(lm->currentLevelInfo), std::string(c.infoName) != "Info") << c.infoName;
    Step();
  }
  // A LevelInfo that is not the first child is not looked at.
  auto t = MakeLevel("second");
  // Children keep the order of their creation, so Ground has to be made first to push LevelInfo
  // into second place.
  world->CreatePrototype("Ground", t->Root());
  world->CreatePrototype("LevelInfo", t->Root())->AddComponent<LevelInfo>()->verticalLevel = false;
  lm->tutoPool = {t};
  lm->SetLevel();
  EXPECT_FALSE(lm->currentLevelInfo);
  EXPECT_EQ(lm->endObject->GetTransform().Position(), bf::Vec3(300, 0, 0));
}

TEST_F(LevelTest, SetLevelResetsThePerLevelState) {
  MakeScene();
  // These fields start from values that differ from the expected ones, so that a reset which did
  // nothing would show.
  lm->heightType = HEIGHTTYPE::End;
  lm->haveControl = false;
  lm->coinCollected = 7;
  bm->haveIAinStage = true;
  lm->SetLevel();
  EXPECT_EQ(lm->heightType, HEIGHTTYPE::Straight);
  EXPECT_TRUE(lm->haveControl);
  EXPECT_EQ(lm->coinCollected, 0);
  EXPECT_FALSE(bm->haveIAinStage);
  EXPECT_EQ(lm->endtype, ENDTYPE::distance);
}

TEST_F(LevelTest, CheatShowsThePanelOnEveryEleventhCall) {
  MakeScene();
  bf::SceneObject* panel = world->CreateObject("Cheat");
  panel->SetActive(false);
  lm->cheatObj.Reset(panel);
  for (int i = 0; i < 10; ++i) lm->Cheat();
  EXPECT_FALSE(panel->ActiveSelf());
  lm->Cheat();
  EXPECT_TRUE(panel->ActiveSelf());
  // Hidden by hand, so the second showing can come only from a new count of eleven that starts
  // after the first showing.
  panel->SetActive(false);
  for (int i = 0; i < 10; ++i) lm->Cheat();
  EXPECT_FALSE(panel->ActiveSelf());
  lm->Cheat();
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(LevelTest, NextLevelToAScreenKeepsCoinsAndSendsNothing) {
  MakeScene();
  StepSeconds(0.2);
  lm->coinCollected = 9;
  lm->usedRevive = true;
  lm->NextLevel(SCREEN_TYPE::Home);
  // The saved index moves within the call itself, while the level object and the screen follow
  // after the transition.
  EXPECT_EQ(LevelIndex(), 1);
  EXPECT_EQ(lm->coinCollected, 9);
  EXPECT_FALSE(lm->usedRevive);
  // indexItem moves on together with the level. Item 0 was itemA, so index 1 shows up as itemB
  // once the level has been rebuilt.
  EXPECT_EQ(lm->indexItem, 1);
  EXPECT_EQ(LevelReports::LevelStartCount(), 0);
  EXPECT_EQ(LevelReports::InterstitialCount(), 0);
  EXPECT_EQ(CurrentLevelName(), "tuto0");  // rebuilt only at the end of the transition
  StepSeconds(0.55);
  EXPECT_EQ(CurrentLevelName(), "tuto1");
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Home);
  EXPECT_EQ(lm->startItem->Name(), "itemB");
}

TEST_F(LevelTest, NextLevelIntoPlayClearsCoinsReportsAndAsksForAnAd) {
  MakeScene();
  StepSeconds(0.2);
  lm->coinCollected = 9;
  // Without a screen the change leads into play. Unlike a change to a menu screen, it clears the
  // coins, reports a level start and asks for an interstitial, all before the transition ends.
  lm->NextLevel();
  EXPECT_EQ(LevelIndex(), 1);
  EXPECT_EQ(lm->coinCollected, 0);
  EXPECT_EQ(LevelReports::LevelStartCount(), 1);
  EXPECT_EQ(LevelReports::InterstitialCount(), 1);
  StepSeconds(0.55);
  EXPECT_EQ(CurrentLevelName(), "tuto1");
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  EXPECT_FALSE(ui->isInMenu);
  EXPECT_TRUE(lm->CanControl());
}

TEST_F(LevelTest, ResetLevelRebuildsTheSameLevel) {
  MakeScene();
  SetLevelIndex(4);
  StepSeconds(0.2);
  // Cleared first, so that the true seen below can come only from ResetLevel. The flag stays up
  // during the transition and drops once the level is rebuilt.
  bm->isGameover = false;
  lm->ResetLevel(true);
  EXPECT_TRUE(bm->isGameover);
  EXPECT_EQ(LevelReports::LevelStartCount(), 1);
  StepSeconds(0.55);
  EXPECT_FALSE(bm->isGameover);
  EXPECT_EQ(CurrentLevelName(), "normal1");
  EXPECT_EQ(LevelIndex(), 4);

  // Given a screen, the reset sends no level start, so the count stays at the 1 left by the reset
  // above.
  lm->ResetLevel(SCREEN_TYPE::Shop);
  EXPECT_EQ(LevelReports::LevelStartCount(), 1);
  StepSeconds(0.55);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Shop);
  EXPECT_FALSE(lm->CanControl());  // a menu is up
}

TEST_F(LevelTest, ProgressGaugeFollowsTheHips) {
  MakeScene();
  StepSeconds(0.2);
  // A stand-in figure: the balloon manager's hips are the model's bone root's first child.
  bf::SceneObject* model = world->CreateObject("Figure");
  bf::SceneObject* rig = world->CreateObject("Rig", model);
  // Six children are needed because the bone root is taken as the sixth, GetChild(5). The full
  // path is Figure, Rig, c5, Hips.
  for (int i = 0; i < 6; ++i) {
    std::string name = "c";  // appended: GCC 12 misreads "c" + string&& at -O3 (-Wrestrict)
    name += std::to_string(i);
    world->CreateObject(name, rig);
  }
  bf::SceneObject* hips = world->CreateObject("Hips", rig->GetChild(5));
  // The end target stands at x 300, so hips at x 75 give 75 / 300 = 0.25. The height of 3 has no
  // part in it.
  hips->GetTransform().SetPosition({75, 3, 0});
  bm->player.Reset(model);
  Step();
  // Checked before the gauge, so a failed hips lookup is not mistaken for a wrong fill value.
  ASSERT_EQ(bm->GetPlayerHips(), hips);
  EXPECT_FLOAT_EQ(ui->FillGauge(), 0.25f);
}

// --- tutorial ---------------------------------------------------------------------------------

TEST_F(LevelTest, TutorialRunsOnlyOnTheFirstLevel) {
  MakeScene();
  SetLevelIndex(1);
  lm->CheckTuto();
  EXPECT_FALSE(lm->isInTuto);
  EXPECT_FALSE(tutoObj->ActiveSelf());
  SetLevelIndex(0);
  lm->CheckTuto();
  EXPECT_TRUE(lm->isInTuto);
  EXPECT_EQ(lm->tutoIndex, 0);
  EXPECT_TRUE(tutoObj->ActiveSelf());
}

TEST_F(LevelTest, TutorialStepsWaitThenShowTheSecondHintThenClose) {
  MakeScene();
  auto* follow = tutoObj->AddComponent<FollowTransform>();
  // A target is set beforehand to show that InitTuto clears it.
  follow->transformToFollow.Reset(world->CreateObject("Elsewhere"));
  lm->InitTuto();
  EXPECT_FALSE(follow->transformToFollow);

  lm->NextTuto();  // the first balloon
  EXPECT_EQ(lm->tutoIndex, 1);
  EXPECT_FALSE(tutoObj->ActiveSelf());
  // 2.9 s and then 0.2 s more bracket the three-second wait between the first balloon and the
  // second hint.
  StepSeconds(2.9);
  EXPECT_EQ(lm->tutoIndex, 1);
  EXPECT_FALSE(tutoObj->ActiveSelf());
  StepSeconds(0.2);
  EXPECT_EQ(lm->tutoIndex, 2);
  EXPECT_TRUE(tutoObj->ActiveSelf());
  EXPECT_TRUE(lm->isInTuto);

  lm->NextTuto();  // the player pops a balloon
  EXPECT_EQ(lm->tutoIndex, 3);
  EXPECT_FALSE(lm->isInTuto);
  EXPECT_FALSE(tutoObj->ActiveSelf());
}

TEST_F(LevelTest, ObstaclePopDuringTheWaitClosesYetTheHintReturns) {
  MakeScene();
  lm->InitTuto();
  lm->NextTuto();
  StepSeconds(1.0);
  lm->CloseTuto();  // a balloon popped by an obstacle (tutoIndex above 0)
  EXPECT_FALSE(lm->isInTuto);
  EXPECT_FALSE(tutoObj->ActiveSelf());
  // 1.0 + 2.1 s passes the three-second mark counted from NextTuto. CloseTuto hides the hint but
  // does not stop that wait, so the step still advances to 2 and the hint shows.
  StepSeconds(2.1);
  EXPECT_EQ(lm->tutoIndex, 2);
  EXPECT_TRUE(tutoObj->ActiveSelf());
  lm->CloseTuto();  // the next pop hides it
  EXPECT_FALSE(tutoObj->ActiveSelf());
}

TEST_F(LevelTest, ResetSaveRestartsTheTutorialFromTheFirstLevel) {
  MakeScene();
  SetLevelIndex(6);
  // A step beyond the tutorial's end, so the restart has to set tutoIndex back and cannot merely
  // leave it at 0.
  lm->tutoIndex = 5;
  StepSeconds(0.2);
  lm->ResetSave();
  EXPECT_EQ(LevelIndex(), 0);
  EXPECT_TRUE(lm->isInTuto);
  EXPECT_EQ(lm->tutoIndex, 0);
  StepSeconds(0.55);
  EXPECT_EQ(CurrentLevelName(), "tuto0");
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Home);
}

// --- rivals per level -------------------------------------------------------------------------

TEST_F(LevelTest, RivalMarkerSwitchesRivalsPerLevel) {
  // With no tutorial levels, indexes 0 to 4 map to normal0, normal1, normal2, normal0, normal1.
  // Only the first two carry the marker, which gives the expected row.
  MakeScene(0, 3, 1);
  // The marker goes on the pool's prototype, and the switch is read after SetLevel has built a
  // level from it.
  lm->levelPool[0]->Root()->AddComponent<LevelRivals>();
  lm->levelPool[1]->Root()->AddComponent<LevelRivals>();
  const bool expected[] = {true, true, false, true, true};
  for (int L = 0; L < 5; ++L) {
    SetLevelIndex(L);
    lm->SetLevel();
    Step();  // the replaced level goes at the end of the frame
    EXPECT_EQ(lm->activeFakePlayer, expected[L]) << "levelIndex " << L;
  }
}

TEST_F(LevelTest, HasInstanceWaitsForTheFirstReadOfInstance) {
  MakeScene();
  // Has to come before the Instance call, since that read is what makes the manager count as the
  // instance.
  EXPECT_FALSE(LevelManager::HasInstance()) << "a level manager in the scene is not yet the instance";
  EXPECT_EQ(LevelManager::Instance(), lm);
  EXPECT_TRUE(LevelManager::HasInstance());
}

TEST_F(LevelTest, LevelFilesThatDoNotLoadAreLeftOutWithOneErrorEach) {
  const auto root = dataDir / "assets";
  std::filesystem::create_directories(root / "Levels");
  std::ofstream(root / "Levels" / "Good.json") << R"({"objects": [{"name": "Good"}]})";
  // Cut off inside a string, so the file exists but does not parse. Levels/Missing is never
  // written, which covers the other way a load can fail.
  std::ofstream(root / "Levels" / "Torn.json") << R"({"objects": [{"name": "To)";
  bf::Resources::SetRoot(root.string());
  const std::string scene = R"({"objects": [{"name": "Levels", "components": [{"type": "LevelManager",
      "levelPool": ["Levels/Torn", "Levels/Good", "Levels/Missing"]}]}]})";
  // Capturing must begin before the scene is built, because the pool's files are loaded and their
  // errors logged during the build.
  bf::LogCapture log;
  std::vector<bf::SceneObject*> roots;
  std::string error;
  ASSERT_TRUE(bf::BuildObjectsFromText(*world, scene, "Main.json", &world->ActiveScene(), roots, error)) << error;
  auto* built = roots.at(0)->GetComponent<LevelManager>();
  // Entries that fail are dropped and leave no empty slot, so Good moves from place 1 to place 0,
  // and the scene itself still builds.
  ASSERT_EQ(built->levelPool.size(), 1u);
  EXPECT_EQ(built->levelPool[0]->Root()->Name(), "Good");
  EXPECT_EQ(log.Count("the level is skipped"), 2);
  EXPECT_EQ(log.Count("Levels/Torn"), 1);
  EXPECT_EQ(log.Count("Levels/Missing"), 1);
}
