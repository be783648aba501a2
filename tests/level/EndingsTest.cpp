#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ads/TandrelAdsManager.h"
#include "level/CoinExplosion.h"
#include "level/LevelFixture.h"
#include "level/MainSceneFixture.h"
#include "level/MetterCount.h"
#include "persistence/Utilities.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RichLabel.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/tween/Tweens.h"

using leveltest::MainSceneTest;

namespace {

// The level flow with a distance end of our own: the end object stands at the origin, its tile
// row (child 5) holds tiles at the given distances along +x, and the figure is a bare model whose
// child 1 is the position the level flow reads. The win screen has its coin label.
class EndingsTest : public leveltest::LevelTest {
 protected:
  void BuildScene(std::vector<float> tileXs = {20, 60, 100, 140}) {
    MakeScene();
    auto end = MakeLevel("DistanceEnd");
    for (int i = 0; i < 6; ++i) world->CreatePrototype("Child" + std::to_string(i), end->Root());
    bf::SceneObject* piece = world->CreatePrototype("Piece", world->CreatePrototype("Column", end->Root()->GetChild(0)));
    piece->AddComponent<bf::Rigidbody>()->isKinematic = true;
    for (size_t i = 0; i < tileXs.size(); ++i) {
      bf::SceneObject* tile = world->CreatePrototype("Tile" + std::to_string(i + 1), end->Root()->GetChild(5));
      tile->GetTransform().SetLocalPosition({tileXs[i], 0, 0});
      tile->AddComponent<MetterCount>()->countDynamically = false;
      world->CreatePrototype("Number", tile)->AddComponent<bf::TextLabel3D>();
      world->CreatePrototype("Shadow", tile)->AddComponent<bf::TextLabel3D>();
      world->CreatePrototype("Floor", tile)->AddComponent<bf::MeshRenderer>()->primitive = "box";
    }
    lm->endList = {end};
    endTarget->GetTransform().SetPosition({0, 0, 0});

    auto figure = MakeLevel("Figure");
    world->CreatePrototype("Model", figure->Root());
    world->CreatePrototype("Position", figure->Root());
    bm->playerObj = figure;
    auto coin = MakeLevel("CoinTrail");
    coin->Root()->SetTag("Coin");
    bm->vfxCoinTrail = coin;

    // Straight down the flight's depth axis, so screen points meet the flight plane.
    camera = world->CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -20});
    camera->AddComponent<bf::Camera>();

    bf::SceneObject* win = world->CreateObject("Win");
    coinCount = world->CreateObject("CoinCount", win)->AddComponent<bf::RichLabel>();
    coinCount->SetText("untouched");
    ui->coinCount.Reset(coinCount);
    ui->winScreen.Reset(win);

    StepSeconds(0.2);  // the first level is built
    ui->LoadPlayScene();
  }

  void PlaceFigure(float x) { bm->player->GetTransform().SetPosition({x, 10, 0}); }
  MetterCount* Tile(int i) { return lm->endObject->GetChild(5)->GetChild(i)->GetComponent<MetterCount>(); }
  static std::string LabelText(MetterCount* tile, int child) {
    return tile->GameObject().GetChild(child)->GetComponent<bf::TextLabel3D>()->text;
  }
  int Coins() { return PlayerDataManager::playerData().currencyCount; }
  static int SavedCoins() {
    auto saved = Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true);
    return saved ? saved->currencyCount : -1;
  }
  int CoinsInFlight() { return static_cast<int>(world->FindObjectsWithTag("Coin").size()); }
  std::string SaveBytes() {
    std::ifstream in(SaveFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  bf::RichLabel* coinCount = nullptr;
  bf::SceneObject* camera = nullptr;
};

}  // namespace

// --- distance challenge -----------------------------------------------------------------------

TEST_F(EndingsTest, TileBonusFollowsDistanceAndCoinsWithTiesToEven) {
  BuildScene({100});
  PlaceFigure(5);
  struct Case {
    int coins;
    int bonus;
    const char* label;
  };
  // 100 units out: 2.5 x coins; 22.5 and 7.5 both round to the even neighbour.
  const Case cases[] = {{10, 25, "25 <sprite index=0> "}, {9, 22, "22 <sprite index=0> "},
                        {3, 8, "8 <sprite index=0> "},    {0, 0, "0 <sprite index=0> "}};
  for (const Case& c : cases) {
    lm->EndChallenge(false);
    lm->coinCollected = c.coins;
    lm->StartDistanceChallenge();  // recounts the tiles at its start
    EXPECT_EQ(Tile(0)->bonus, c.bonus) << c.coins << " coins";
    EXPECT_EQ(LabelText(Tile(0), 0), c.label);
    EXPECT_EQ(LabelText(Tile(0), 1), c.label);
  }
  // Outside a challenge the tiles keep what they showed.
  lm->EndChallenge(false);
  lm->coinCollected = 40;
  lm->UpdateDistanceTileCount();
  EXPECT_EQ(Tile(0)->bonus, 0);
}

TEST_F(EndingsTest, CoinsLandingDuringTheChallengeRaiseTheTiles) {
  BuildScene({40, 80});
  PlaceFigure(5);
  lm->coinCollected = 2;
  lm->StartDistanceChallenge();
  EXPECT_EQ(Tile(0)->bonus, 2);
  EXPECT_EQ(Tile(1)->bonus, 4);
  lm->AddCurrency(1);
  StepSeconds(0.5);
  EXPECT_EQ(lm->coinCollected, 3);
  EXPECT_EQ(Tile(0)->bonus, 3);
  EXPECT_EQ(Tile(1)->bonus, 6);
}

TEST_F(EndingsTest, ChallengeLastsItsDurationOnceAndFreesTheWall) {
  BuildScene();
  PlaceFigure(5);
  bf::SceneObject* count = world->CreateObject("EndDistanceCount");
  count->SetActive(false);
  lm->endDistanceCount.Reset(count);
  auto* piece = lm->endObject->GetChild(0)->GetChild(0)->GetChild(0)->GetComponent<bf::Rigidbody>();
  lm->BreakDistanceWall();
  EXPECT_FALSE(piece->isKinematic);

  lm->StartDistanceChallenge();
  EXPECT_TRUE(lm->isInChallenge);
  EXPECT_EQ(lm->heightType, HEIGHTTYPE::End);
  EXPECT_TRUE(count->ActiveSelf());
  StepSeconds(4.0);
  lm->StartDistanceChallenge();  // entering the start trigger again does not restart the timer
  StepSeconds(3.9);
  EXPECT_TRUE(lm->isInChallenge);
  EXPECT_TRUE(lm->CanControl());
  StepSeconds(0.15);
  EXPECT_FALSE(lm->isInChallenge);
  EXPECT_FALSE(lm->haveControl);
  EXPECT_FALSE(lm->CanControl());
  EXPECT_FALSE(count->ActiveSelf());

  // After it ended, a new entry starts a new challenge.
  lm->StartDistanceChallenge();
  EXPECT_TRUE(lm->isInChallenge);
}

TEST_F(EndingsTest, LiveLabelShowsTheMultiplierRoundedToEven) {
  BuildScene();
  bf::SceneObject* o = world->CreateObject("LiveLabel");
  auto* label = o->AddComponent<bf::Label>();
  o->AddComponent<MetterCount>();  // countDynamically by default
  struct Case {
    float x;
    const char* text;
  };
  // Distance from the end target over 40: 0.5 and 2.5 go to the even neighbour.
  const Case cases[] = {{0, "X 0 bonus"},   {-19.9f, "X 0 bonus"}, {20, "X 0 bonus"},  {20.5f, "X 1 bonus"},
                        {60, "X 2 bonus"},  {100, "X 2 bonus"},    {101, "X 3 bonus"}};
  for (const Case& c : cases) {
    bm->player->GetTransform().SetPosition({c.x, 0, 0});
    Step();
    EXPECT_EQ(label->Text(), c.text) << "figure at " << c.x;
  }
}

// The countdown of the real level: all but the two newest balloons pop at its start, every
// balloon when its time is up.
TEST_F(MainSceneTest, ChallengeKeepsTwoBalloonsThenPopsEveryOne) {
  StepSeconds(1.0);
  TapSky();  // home: starts play
  for (int i = 0; i < 4; ++i) {
    TapSky();
    StepSeconds(0.2);
  }
  ASSERT_EQ(LiveBalloons(), 4);
  lm->StartDistanceChallenge();
  StepSeconds(2.5);  // a deflating balloon takes 2 s to go
  EXPECT_EQ(LiveBalloons(), 2);
  // Balloons added during the run stay when the figure crosses the start trigger again.
  TapSky();
  StepSeconds(0.2);
  TapSky();
  StepSeconds(0.2);
  ASSERT_EQ(LiveBalloons(), 4);
  lm->StartDistanceChallenge();
  StepSeconds(2.5);
  EXPECT_EQ(LiveBalloons(), 4);
  StepSeconds(2.5);
  EXPECT_TRUE(lm->isInChallenge);
  StepSeconds(0.15);
  EXPECT_FALSE(lm->isInChallenge);
  EXPECT_FALSE(lm->haveControl);
  StepSeconds(2.1);
  EXPECT_EQ(LiveBalloons(), 0);
}

// A screen opening calls EndChallenge(false): outside a challenge it still pops every balloon
// but leaves the player in control.
TEST_F(MainSceneTest, EndChallengeOutsideAChallengePopsButKeepsControl) {
  StepSeconds(1.0);
  TapSky();
  TapSky();
  StepSeconds(0.2);
  TapSky();
  StepSeconds(0.2);
  ASSERT_EQ(LiveBalloons(), 2);
  lm->EndChallenge(false);
  StepSeconds(2.1);
  EXPECT_EQ(LiveBalloons(), 0);
  EXPECT_TRUE(lm->haveControl);
  EXPECT_TRUE(lm->CanControl());
  EXPECT_FALSE(lm->isInChallenge);
}

TEST_F(MainSceneTest, PauseAndResumeKeepTheBalloonsWhileOtherScreensPopThem) {
  StepSeconds(1.0);
  TapSky();
  for (int i = 0; i < 3; ++i) {
    TapSky();
    StepSeconds(0.3);
  }
  ASSERT_EQ(LiveBalloons(), 3);
  ui->OpenPause();
  StepSeconds(0.5);
  ui->OpenHud();
  StepSeconds(2.1);
  EXPECT_EQ(LiveBalloons(), 3) << "a resumed flight goes on as it was paused";
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  ui->OpenScreen(SCREEN_TYPE::Hud, "end3");  // any other opening still ends the challenge
  StepSeconds(2.1);
  EXPECT_EQ(LiveBalloons(), 0);
}

// --- win and coins ----------------------------------------------------------------------------

TEST_F(EndingsTest, TwoBodyPartsInOneFrameWinOnceAndPayOnce) {
  BuildScene({20, 60, 100, 140});
  PlaceFigure(105);
  lm->coinCollected = 4;
  lm->StartDistanceChallenge();  // tile 3, 100 units out: 10 coins
  const int before = Coins();
  bf::LogCapture log;
  lm->Win("end2");
  lm->Win("end");
  EXPECT_EQ(log.Count("********************************************* win"), 1);
  EXPECT_TRUE(log.Contains("Win isInChallenge True"));
  EXPECT_EQ(log.Count("TrackLeveEnd True 14"), 1);
  EXPECT_EQ(log.Count(" HighLightTile Tile3"), 1);
  EXPECT_TRUE(bm->isGameover);
  EXPECT_FALSE(lm->isInChallenge);
  EXPECT_EQ(lm->heightType, HEIGHTTYPE::Straight);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Winscreen);
  EXPECT_FALSE(lm->CanControl());
  EXPECT_EQ(coinCount->Text(), "14 <sprite index=0>");
  EXPECT_EQ(lm->coinCollected, 0);
  EXPECT_EQ(Coins(), before + 10) << "the win pays at once";
  EXPECT_EQ(SavedCoins(), before + 10) << "and saves it with the win";
  EXPECT_EQ(lm->coinsOnTheWay, 10);
  StepSeconds(1.9);
  EXPECT_EQ(CoinsInFlight(), 0) << "the burst waits 2 s";
  EXPECT_EQ(lm->coinsOnTheWay, 10);
  StepSeconds(3.0);
  EXPECT_EQ(Coins(), before + 10);
  EXPECT_EQ(lm->coinsOnTheWay, 0);
}

TEST_F(EndingsTest, AWinAfterAGameOverPaysNothing) {
  BuildScene();
  PlaceFigure(105);
  bm->isGameover = true;
  bf::LogCapture log;
  lm->Win("end");
  EXPECT_EQ(log.Count("********************************************* win"), 0);
  EXPECT_NE(ui->currenScreen, SCREEN_TYPE::Winscreen);
  EXPECT_EQ(LevelReports::LevelEndCount(), 0);
}

TEST_F(EndingsTest, AWinBeforeTheFirstTilePaysOnlyTheCoinsCounted) {
  BuildScene({20, 60});
  PlaceFigure(15);
  lm->coinCollected = 3;
  lm->StartDistanceChallenge();
  const int before = Coins();
  bf::LogCapture log;
  lm->Win();
  EXPECT_EQ(log.Count("TrackLeveEnd True 3"), 1);
  EXPECT_EQ(log.Count("HighLightTile"), 0);
  EXPECT_FALSE(lm->metterCount);
  EXPECT_EQ(coinCount->Text(), "untouched");
  EXPECT_EQ(lm->coinCollected, 0);
  StepSeconds(5.0);
  EXPECT_EQ(Coins(), before);
}

TEST_F(EndingsTest, TheLastTilePassedPays) {
  BuildScene({20, 60, 100, 140});
  lm->coinCollected = 8;
  lm->StartDistanceChallenge();
  // Tiles pay 4, 12, 20, 28; the figure is past the second tile only.
  PlaceFigure(61);
  lm->Win();
  ASSERT_TRUE(lm->metterCount);
  EXPECT_EQ(lm->metterCount->GameObject().Name(), "Tile2");
  EXPECT_EQ(lm->metterCount->bonus, 12);
  EXPECT_EQ(coinCount->Text(), "20 <sprite index=0>");
}

TEST_F(EndingsTest, TileHighlightFlashesWhiteAndReturns) {
  BuildScene({20});
  auto* floor = Tile(0)->GameObject().GetChild(2)->GetComponent<bf::MeshRenderer>();
  floor->GetMaterial().color = bf::Color(0.2f, 0.4f, 0.6f, 1.0f);
  Tile(0)->HighLightTile();
  StepSeconds(0.5);
  EXPECT_NEAR(floor->GetMaterial().color.r, 1.0f, 0.05f);
  StepSeconds(0.55);
  EXPECT_NEAR(floor->GetMaterial().color.r, 0.2f, 1e-3f);
  EXPECT_NEAR(floor->GetMaterial().color.b, 0.6f, 1e-3f);
}

TEST_F(EndingsTest, PayoutOfZeroWaitsAFrameThenClearsTheCoinsAndSaves) {
  BuildScene();
  lm->coinCollected = 5;
  PlayerDataManager::playerData().currencyCount += 7;  // not saved yet
  const std::string saved = SaveBytes();
  lm->AddDailyCoin(0);
  EXPECT_EQ(lm->coinCollected, 5);
  EXPECT_EQ(SaveBytes(), saved);
  Step(3);
  EXPECT_EQ(lm->coinCollected, 0);
  EXPECT_NE(SaveBytes(), saved);
  EXPECT_EQ(CoinsInFlight(), 0);
}

TEST_F(EndingsTest, PayoutOfAHundredAddsExactlyAHundredOnceEveryFlightEnds) {
  BuildScene();
  PlaceFigure(50);
  const int before = Coins();
  lm->AddRewardCoin();
  EXPECT_EQ(SavedCoins(), before + 100) << "in the purse and saved before the burst";
  StepSeconds(1.0);
  EXPECT_GT(CoinsInFlight(), 0);
  EXPECT_GT(lm->coinsOnTheWay, 0) << "the counter still counts up";
  EXPECT_EQ(Coins(), before + 100);
  // A balloon's pop completes every running tween at once; the coins still arrive, once each.
  bf::Tweens::KillAll(true);
  StepSeconds(3.0);
  EXPECT_EQ(Coins(), before + 100);
  EXPECT_EQ(CoinsInFlight(), 0);
  EXPECT_EQ(lm->coinsOnTheWay, 0);
  StepSeconds(2.0);
  EXPECT_EQ(Coins(), before + 100);
}

TEST_F(EndingsTest, APickedUpCoinLandsAThirdOfASecondLater) {
  BuildScene();
  PlaceFigure(50);
  const int before = Coins();
  lm->AddCurrency(1);
  ASSERT_EQ(CoinsInFlight(), 1);
  const bf::Vec3 icon = ui->currencyIconWorldPos();
  const float startGap = glm::length(bm->GetPlayerPos() - icon);
  StepSeconds(0.25);
  EXPECT_EQ(Coins(), before);
  EXPECT_EQ(lm->coinCollected, 0);
  const bf::Vec3 mid = world->FindObjectsWithTag("Coin")[0]->GetTransform().Position();
  EXPECT_LT(glm::length(mid - icon), 0.25f * startGap) << "the coin flies to the counter";
  StepSeconds(0.1);
  EXPECT_EQ(Coins(), before + 1);
  EXPECT_EQ(lm->coinCollected, 1);
  Step();
  EXPECT_EQ(CoinsInFlight(), 0);
}

// --- the two mended faults --------------------------------------------------------------------

// Leaving the game on the win screen used to lose the win: the level counted only on moving on.
TEST_F(EndingsTest, AWinCountsInTheSaveAsSoonAsTheWinScreenOpens) {
  BuildScene({20, 60});
  SetLevelIndex(1);
  PlaceFigure(30);
  lm->Win();
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Winscreen);
  EXPECT_EQ(LevelIndex(), 2) << "counted at once";
  EXPECT_TRUE(lm->WinCounted());
  // On disk too: what the next start reads.
  auto saved = Utilities::LoadJsonData<TandrelPlayerData>("PlayerData", std::nullopt, std::nullopt, true);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->CommonData.levelIndex, 2);
  // Moving on does not count it twice, whichever way the player leaves the win screen.
  lm->NextLevel(SCREEN_TYPE::Home);
  EXPECT_EQ(LevelIndex(), 2);
  EXPECT_FALSE(lm->WinCounted());
  StepSeconds(0.6);
  EXPECT_EQ(CurrentLevelName(), "tuto2");
  // Without a win, moving on still raises the level (the development skip, the scene's controls).
  lm->NextLevel(SCREEN_TYPE::Home);
  EXPECT_EQ(LevelIndex(), 3);
}

// A double press on next level used to move on twice and build the level twice.
TEST_F(EndingsTest, NothingMovesOnOrRestartsWhileATransitionRuns) {
  BuildScene();
  SetLevelIndex(1);
  const int builds = TandrelAdsManager::NumberOfGamesPlayedSinceLastAd;  // one per level built
  lm->NextLevel();
  lm->NextLevel();
  EXPECT_TRUE(ui->isIntransition);
  EXPECT_EQ(LevelIndex(), 2);
  EXPECT_EQ(LevelReports::LevelStartCount(), 2);  // play start plus one next level
  EXPECT_EQ(LevelReports::InterstitialCount(), 1);
  StepSeconds(0.25);
  lm->NextLevel(SCREEN_TYPE::Home);
  lm->ResetLevel(true);
  lm->ResetLevel(SCREEN_TYPE::Shop);
  ui->WinBackShop();
  ui->GameOverBackHome();
  EXPECT_EQ(LevelIndex(), 2);
  EXPECT_FALSE(bm->isGameover);
  StepSeconds(0.35);
  EXPECT_FALSE(ui->isIntransition);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  EXPECT_EQ(CurrentLevelName(), "tuto2");
  StepSeconds(1.0);
  EXPECT_EQ(TandrelAdsManager::NumberOfGamesPlayedSinceLastAd, builds + 1) << "the level is built once";
  EXPECT_EQ(lm->levelContain->ChildCount(), 1);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);

  // Once the transition is over the level flow answers again.
  lm->ResetLevel(SCREEN_TYPE::Home);
  EXPECT_TRUE(bm->isGameover);
  StepSeconds(0.6);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Home);
  EXPECT_EQ(CurrentLevelName(), "tuto2");
}

// The doubled reward used to pay coinCollected, which the ending had already set to 0.
TEST_F(EndingsTest, DoubledRewardPaysTheCoinsTheLevelWonOnce) {
  BuildScene({20, 60, 100, 140});
  PlaceFigure(105);
  lm->coinCollected = 6;  // landed in flight, already in currencyCount
  lm->StartDistanceChallenge();  // the tile 100 units out pays 15
  bf::SceneObject* offer = world->CreateObject("DoubleReward", ui->winScreen.Get());
  ui->buttonDoubleReward.Reset(offer);
  offer->SetActive(false);
  lm->Win();
  EXPECT_EQ(coinCount->Text(), "21 <sprite index=0>");
  EXPECT_TRUE(offer->ActiveSelf()) << "every win screen offers it";
  StepSeconds(5.0);
  const int afterWin = Coins();
  lm->AddRewardX2();
  StepSeconds(3.0);
  EXPECT_EQ(Coins(), afterWin + 21);
  // Paid: the label says what the level brought in all, and the offer is gone.
  EXPECT_EQ(coinCount->Text(), "42 <sprite index=0>");
  EXPECT_FALSE(offer->ActiveSelf());
  EXPECT_TRUE(lm->doubledRewardPaid);
  lm->AddRewardX2();  // a second doubled reward has nothing left to double
  StepSeconds(3.0);
  EXPECT_EQ(Coins(), afterWin + 21);
  EXPECT_EQ(coinCount->Text(), "42 <sprite index=0>");

  // The next level starts with nothing won: before its ending the reward pays its flight coins.
  lm->SetLevel();
  lm->coinCollected = 2;
  lm->AddRewardX2();
  StepSeconds(3.0);
  EXPECT_EQ(Coins(), afterWin + 23);
}

// --- the interface coin burst -----------------------------------------------------------------

TEST_F(EndingsTest, CoinBurstSpreadsThenFliesToItsTargetAndCreditsNothing) {
  BuildScene();
  bf::Screen::SetSize(540, 960);
  bf::SceneObject* canvas = world->CreateObject("Canvas");
  canvas->AddComponent<bf::Canvas>();
  bf::SceneObject* icon = world->CreateObject("Icon", canvas);
  auto* rt = icon->AddComponent<bf::RectTransform>();
  rt->sizeDelta = {10, 10};  // centred: the screen's middle, straight ahead of the camera

  bf::SceneObject* burstObj = world->CreateObject("Burst");
  burstObj->GetTransform().SetPosition({30, 5, 0});
  auto* burst = burstObj->AddComponent<CoinExplosion>();
  burst->templateObject = bm->vfxCoinTrail;
  burst->targetUI.Reset(icon);
  burst->targetUIcanvas.Reset(canvas);
  burst->amount = 6;
  const bf::Vec3 target = burst->TargetWorldPoint();
  EXPECT_NEAR(target.x, 0.0f, 1e-3f);
  EXPECT_NEAR(target.y, 0.0f, 1e-3f);
  EXPECT_NEAR(target.z, 0.0f, 1e-3f);

  const int before = Coins();
  burst->SetExplosion();
  EXPECT_EQ(CoinsInFlight(), 6);
  StepSeconds(0.95);
  for (bf::SceneObject* c : world->FindObjectsWithTag("Coin"))
    EXPECT_LE(glm::length(c->GetTransform().Position() - bf::Vec3(30, 5, 0)), 4.0f + 1e-3f);
  StepSeconds(1.5);  // 1 s spreading, then 1.5 s to the target
  ASSERT_EQ(CoinsInFlight(), 6);
  for (bf::SceneObject* c : world->FindObjectsWithTag("Coin"))
    EXPECT_LT(glm::length(c->GetTransform().Position() - target), 2.0f);
  StepSeconds(0.15);
  EXPECT_EQ(CoinsInFlight(), 0);
  EXPECT_EQ(Coins(), before);
}
