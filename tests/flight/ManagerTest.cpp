/*
 * Runs the balloon manager in a simulated world through a run's main events and checks the balloon
 * list, the flags, the UI, the sounds and the recorded analytics. Pops, effects, boosts and
 * retries finish over later frames, so most tests make a call and then advance time with Step or
 * StepSeconds before looking again. A popping balloon stays in the list until its pop ends, which
 * is why popping flags and list size are checked separately. The analytics state is static and
 * shared between tests, so the fixture resets it on both sides.
 */
#include <set>

#include "FlightFixture.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/CloudAnalytics.h"

namespace flighttest {
namespace {

using bf::Vec3;

class Manager : public FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    // Cleared after the base setup, so that whatever was recorded up to here does not enter the
    // counts a test makes.
    bf::CloudAnalytics::Reset();
    TandrelAnalyticsManager::CloudAnalyticsReady = true;
  }
  void TearDown() override {
    // The flag is static and would stay raised for the next test if it were not lowered here.
    TandrelAnalyticsManager::CloudAnalyticsReady = false;
    bf::CloudAnalytics::Reset();
    FlightTest::TearDown();
  }
  // n balloons made straight through the figure's attachment, each past its first frame.
  void AddBalloons(int n) {
    // Draws come from a bag that gives six different bodies before repeating, so from a full bag
    // up to six balloons hang on separate bodies.
    for (int i = 0; i < n; ++i) manager->drag->AddBallon(manager->GetRandomBodypart(), nullptr);
    Step();
  }
  // Flags are in list order, so a whole expected pattern can be compared at once.
  std::vector<bool> Popping() const {
    std::vector<bool> out;
    for (auto& b : manager->list) out.push_back(b->IsPopping());
    return out;
  }
  std::shared_ptr<bf::Template> EffectTemplate(const std::string& name) {
    bf::SceneObject* o = world->CreatePrototype(name);
    auto* ps = o->AddComponent<bf::ParticleSystem>();
    // With automatic play off, a spawned effect that is playing must have been started by the
    // manager.
    ps->playOnAwake = false;
    return std::make_shared<bf::Template>(o);
  }
  int CountNamed(const std::string& name) const {
    int n = 0;
    world->VisitActive([&](bf::SceneObject* o) {
      // An object already marked for destruction counts as gone.
      if (o->Name() == name && !o->IsDestroying()) ++n;
      return true;
    });
    return n;
  }
  int Played(const std::string& clip) const {
    int n = 0;
    for (auto& c : AudioManager::Instance()->Played()) n += c == clip;
    return n;
  }
};

// The two newest survive a challenge start; the walk allows deflating on even positions.
TEST_F(Manager, KillBalloonsPopsTheOldestInListOrder) {
  struct Case {
    bool exceptOne;
    int count;
    std::vector<bool> popped;
  };
  // With exceptOne and five balloons, 5 - 2 = 3 pop from the front; with one or two there is
  // nothing beyond the spared pair. Without exceptOne all of them pop.
  const Case cases[] = {
      {true, 1, {false}},
      {true, 2, {false, false}},
      {true, 5, {true, true, true, false, false}},
      {false, 2, {true, true}},
      {false, 5, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "exceptOne " << c.exceptOne << " count " << c.count);
    // Balloons still popping from the previous case would otherwise stay listed and shift the
    // positions compared below.
    manager->CleanBalloon();
    Step();
    AddBalloons(c.count);
    ASSERT_EQ(manager->list.size(), static_cast<size_t>(c.count));
    manager->KillBalloons(c.exceptOne);
    EXPECT_EQ(Popping(), c.popped);
  }
}

TEST_F(Manager, OnlyEvenPositionsOfTheWalkMayDeflate) {
  int evenDeflates = 0;
  for (int round = 0; round < 6; ++round) {
    manager->CleanBalloon();
    Step();
    AddBalloons(6);
    manager->KillBalloons(false);
    for (size_t i = 0; i < manager->list.size(); ++i) {
      bool deflating = Deflating(manager->list[i].Get());
      if (i % 2 == 1) {
        EXPECT_FALSE(deflating) << "round " << round << " position " << i;
      }
      // An odd position would be added too, but it has already failed the check above.
      evenDeflates += deflating;
    }
  }
  // Six rounds with three even positions each (0, 2, 4) give 18 chances. A total strictly between
  // 0 and 18 shows that deflating is a varying choice and not a fixed rule.
  EXPECT_GT(evenDeflates, 0);
  EXPECT_LT(evenDeflates, 18);
}

TEST_F(Manager, GameOverHappensOncePerRun) {
  AddBalloons(3);
  manager->GameOver();
  // The second call must change nothing: one Level_end is expected below.
  manager->GameOver();
  EXPECT_TRUE(manager->isGameover);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::GameOver);
  auto ends = bf::CloudAnalytics::Events().Named("Level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NE(ends[0].dump().find("\"False\""), std::string::npos) << ends[0].dump();
  for (bool p : Popping()) EXPECT_TRUE(p);
  StepSeconds(2.1f);
  EXPECT_TRUE(manager->list.empty());
}

TEST_F(Manager, FigureFallingIntoAKillZoneEndsTheRunOnce) {
  bf::SceneObject* zone = world->CreateObject("Spikes");
  zone->SetTag("Killzone");
  zone->GetTransform().SetPosition(Vec3(0, 0, 0));
  zone->AddComponent<bf::BoxCollider>()->size = Vec3(20, 1, 4);
  StepSeconds(3.0f);  // every limb lands on it
  // Several limbs can touch the zone, yet the event and the losing sound must each come once.
  EXPECT_TRUE(manager->isGameover);
  EXPECT_EQ(bf::CloudAnalytics::Events().Named("Level_end").size(), 1u);
  EXPECT_EQ(Played("sfx_lose"), 1);
}

TEST_F(Manager, ReviveRestoresPlayWithThreeBalloonsOnDifferentBodies) {
  AddBalloons(2);
  manager->GameOver();
  StepSeconds(2.1f);
  ASSERT_TRUE(manager->list.empty());
  // If the bag ran out during the revive, its refill could hand out a body already used; six
  // entries cover the three draws.
  manager->templistBodypart = manager->listBodypart;  // a full bag
  const Vec3 fell = manager->GetPlayerHips()->GetTransform().Position();

  manager->Revive();
  EXPECT_FALSE(manager->isGameover);
  EXPECT_FALSE(ui->isInMenu);
  EXPECT_TRUE(level->usedRevive);
  ASSERT_EQ(manager->list.size(), 3u);
  // A set drops duplicates, so a size of three means three different bodies.
  std::set<bf::Rigidbody*> bodies;
  for (auto& b : manager->list) bodies.insert(b->_joint->ConnectedBody());
  EXPECT_EQ(bodies.size(), 3u);
  // Nothing in the way: lifted at the spot to where three balloons hold it.
  const Vec3 hips = manager->GetPlayerHips()->GetTransform().Position();
  EXPECT_NEAR(hips.x, fell.x, 1e-3f);
  EXPECT_NEAR(hips.y, 17.8f, 1e-3f);
}

// Revived where it fell, the figure met the same saw at once. It now comes back past it, and
// blinks through a grace in which no kill zone ends the run.
TEST_F(Manager, ReviveComesBackClearOfTheHazardAndBlinksThroughAGrace) {
  bf::SceneObject* levelRoot = world->CreateObject("Level");
  level->currentLevel = levelRoot;
  bf::SceneObject* saw = world->CreateObject("HangingSaw", levelRoot);
  saw->SetTag("Killzone");
  const Vec3 fell = manager->GetPlayerHips()->GetTransform().Position();
  // With a radius of 1.4 the saw spans heights 18.6 to 21.4, just above the revive height of 17.8,
  // so a figure lifted straight up would be carried into it by its balloons.
  saw->GetTransform().SetPosition(Vec3(fell.x, 20.0f, 0.0f));
  saw->AddComponent<bf::SphereCollider>()->radius = 1.4f;
  // Something of the figure to see (the test figure is bodies only) and one part its outfit hides.
  manager->GetPlayerHips()->AddComponent<bf::MeshRenderer>()->primitive = "box";
  auto* hidden = manager->GetPlayerHips()->AddComponent<bf::MeshRenderer>();
  hidden->SetEnabled(false);
  manager->GameOver();
  StepSeconds(0.5f);

  manager->Revive();
  const Vec3 hips = manager->GetPlayerHips()->GetTransform().Position();
  // The saw's edge is 1.4 past the fall and the figure needs 1.5 more, so the hips must land at
  // least 2.9 and less than 4.0 further on.
  EXPECT_GE(hips.x - 1.5f, fell.x + 1.4f - 1e-3f) << "past the saw with the figure's width";
  EXPECT_LT(hips.x, fell.x + 4.0f) << "and no further than that";

  // Blinking: the figure's meshes go off and on, and are all on when the grace ends.
  bf::MeshRenderer* shown = manager->GetPlayerHips()->GetComponent<bf::MeshRenderer>();
  // The hips carry two renderers and the lookup returns one. If it were the hidden one, the blink
  // counts below would watch the wrong mesh.
  ASSERT_NE(shown, hidden);
  int hiddenFrames = 0, shownFrames = 0;
  bool touched = false;
  for (int i = 0; i < 80; ++i) {
    Step();
    (shown->Enabled() ? shownFrames : hiddenFrames) += 1;
    EXPECT_FALSE(hidden->Enabled());
    if (i == 20) {
      // A kill zone reaches the figure inside the grace: the run goes on.
      bf::SceneObject* spikes = world->CreateObject("Spikes", levelRoot);
      spikes->SetTag("Killzone");
      // Centred on the hips, the zone overlaps the figure for the 59 frames left in the loop.
      spikes->GetTransform().SetPosition(manager->GetPlayerHips()->GetTransform().Position());
      spikes->AddComponent<bf::BoxCollider>()->size = Vec3(6, 6, 4);
      touched = true;
    }
  }
  ASSERT_TRUE(touched);
  EXPECT_GT(hiddenFrames, 10);
  EXPECT_GT(shownFrames, 10);
  EXPECT_TRUE(manager->InReviveGrace());
  EXPECT_FALSE(manager->isGameover) << "no kill zone counts during the grace";
  EXPECT_EQ(manager->list.size(), 3u) << "nor pops a balloon";
  // A full grace on top of the frames already stepped is sure to run past its end.
  StepSeconds(BallonManager::kReviveGraceSeconds);
  EXPECT_FALSE(manager->InReviveGrace());
  EXPECT_TRUE(shown->Enabled());
  EXPECT_FALSE(hidden->Enabled()) << "what the outfit hides stays hidden";
}

TEST_F(Manager, ARevivedRunIsReportedAsARunOfItsOwnAndARetryStartsClean) {
  TandrelAnalyticsManager::CloudAnalyticsReady = true;
  auto count = [](const char* name) { return bf::CloudAnalytics::Events().Named(name).size(); };
  // Compared as a difference, because a start may already be on record before the revive.
  const size_t starts = count("Level_start");
  AddBalloons(2);
  manager->GameOver();
  StepSeconds(2.1f);
  manager->templistBodypart = manager->listBodypart;
  manager->Revive();
  EXPECT_EQ(count("Level_start"), starts + 1) << "the revived run opens with its own start";
  // Revive cleared isGameover, so this call ends a second run instead of being ignored.
  manager->GameOver();
  auto ends = bf::CloudAnalytics::Events().Named("Level_end");
  ASSERT_EQ(ends.size(), 2u);
  // The value is found by position, so adding or reordering parameters of Level_end breaks these
  // two checks.
  EXPECT_EQ(ends[0]["parameters"][3]["value"], "False");
  EXPECT_EQ(ends[1]["parameters"][3]["value"], "True") << "the end after the revive";

  // A retry after the revive is a fresh attempt: no revive in it.
  StepSeconds(2.1f);
  level->ResetLevel(true);
  EXPECT_FALSE(level->usedRevive);
  TandrelAnalyticsManager::ResetSharedStatics();
}

TEST_F(Manager, DrawBagsCoverTheirListBeforeRepeating) {
  std::set<bf::Rigidbody*> seen;
  // This needs a full bag at the start: an earlier draw would spread the six over two bags and
  // could repeat a body.
  for (int i = 0; i < 6; ++i) seen.insert(manager->GetRandomBodypart());
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(manager->templistBodypart.size(), 6u) << "refilled as the last draw emptied it";
  std::set<bf::Material*> colours;
  for (int i = 0; i < 3; ++i) colours.insert(manager->GetColor().get());
  EXPECT_EQ(colours.size(), 3u);
}

TEST_F(Manager, SixthSwitchRebuildsTheFigureWithTheOtherModel) {
  bf::SceneObject* first = manager->player.Get();
  // The first five clicks only raise the counter; the sixth switches the model and sets the
  // counter back to 0.
  for (int i = 0; i < 5; ++i) manager->ClickSwitchModel();
  EXPECT_EQ(manager->player.Get(), first);
  EXPECT_FALSE(manager->useSDModel);
  EXPECT_EQ(manager->tapSwitch, 5);

  manager->ClickSwitchModel();
  EXPECT_TRUE(manager->useSDModel);
  EXPECT_EQ(manager->tapSwitch, 0);
  ASSERT_NE(manager->player.Get(), first);
  // The manager keeps references into the figure, so after a rebuild the hips, bodies and drag
  // must all belong to the new one.
  EXPECT_EQ(manager->GetPlayerHips(), Child(manager->player.Get(), {0, 1, 0}));
  EXPECT_EQ(manager->GetPlayerHips()->Name(), "Hips");
  ASSERT_EQ(manager->listBodypart.size(), 6u);
  for (auto& b : manager->listBodypart) EXPECT_TRUE(b);
  EXPECT_EQ(manager->drag.Get(), Child(manager->player.Get(), {0, 0})->GetComponent<DragRigidbody>());
}

TEST_F(Manager, MissingModelIsLookedForAgainEverySecond) {
  auto kept = manager->playerObj;
  manager->playerObj.reset();
  manager->SetPlayer();
  Step();
  EXPECT_FALSE(manager->player);
  StepSeconds(0.5f);
  // The model returns about half a second after the failed attempt, and the 0.6 s that follow
  // carry the clock past the one-second retry.
  manager->playerObj = kept;
  StepSeconds(0.6f);
  EXPECT_TRUE(manager->player);
}

TEST_F(Manager, EffectsLiveTwoSecondsAndWindAndConfettiNeedARun) {
  manager->vfxExplo = EffectTemplate("Explo");
  manager->vfxWind = EffectTemplate("Wind");
  manager->vfxConfetti = EffectTemplate("Confetti");

  manager->SetVfxExplo(Vec3(1, 2, 0));
  manager->SetVfxWind(Vec3(10, 3, 5));
  Step();
  // Both names are summed, so the count holds whether or not a copy gets the suffix.
  ASSERT_EQ(CountNamed("Explo(Clone)") + CountNamed("Explo"), 1);
  bf::SceneObject* wind = world->FindObjectByName("Wind(Clone)");
  if (!wind) wind = world->FindObjectByName("Wind");
  ASSERT_TRUE(wind);
  // Of the given (10, 3, 5) only x matters visibly here, moved back by 2; the height and depth
  // passed in are not used as they are.
  EXPECT_EQ(wind->GetTransform().Position(), Vec3(8, 10, 0));
  EXPECT_TRUE(wind->GetComponent<bf::ParticleSystem>()->IsPlaying());
  StepSeconds(2.1f);
  EXPECT_EQ(CountNamed("Explo(Clone)") + CountNamed("Explo"), 0);
  EXPECT_TRUE(wind->ActiveInHierarchy()) << "the wind stays";

  // Set directly rather than through GameOver, so only the effects' own check of the flag is at
  // work. The wind count of 1 below is the earlier one.
  manager->isGameover = true;
  manager->SetVfxWind(Vec3(0.0f));
  manager->SetVfxConffeti(Vec3(0.0f));
  StepSeconds(3.0f);
  EXPECT_EQ(CountNamed("Confetti(Clone)") + CountNamed("Confetti"), 0);
  EXPECT_EQ(CountNamed("Wind(Clone)") + CountNamed("Wind"), 1);
}

TEST_F(Manager, ConfettiSequenceFiresTwentyFireworks) {
  manager->vfxConfetti = EffectTemplate("Confetti");
  manager->SetVfxConffeti(Vec3(0, 0, 0));
  // The fireworks start late: silence for 1.6 s, then all twenty within the next 16 s.
  StepSeconds(1.6f);
  EXPECT_EQ(Played("sfx_firework"), 0);
  StepSeconds(16.0f);
  EXPECT_EQ(Played("sfx_firework"), 20);
}

TEST_F(Manager, BoostRestartsFromTheFullExtraDriveAndNeedsControl) {
  manager->AugmentSpeed();
  EXPECT_TRUE(manager->speedUp);
  EXPECT_FLOAT_EQ(manager->moveRightForce, 60.0f);
  StepSeconds(1.0f);
  // The extra drive of 35 over the base of 25 fades across two seconds, so half is left after one:
  // 25 + 17.5 = 42.5.
  EXPECT_NEAR(manager->moveRightForce, 25.0f + 35.0f * 0.5f, 1.0f);
  // A second boost starts over at 60 and does not stack on the 42.5 still running.
  manager->AugmentSpeed();
  EXPECT_FLOAT_EQ(manager->moveRightForce, 60.0f);
  StepSeconds(2.1f);
  EXPECT_FALSE(manager->speedUp);
  EXPECT_FLOAT_EQ(manager->moveRightForce, 25.0f);

  ui->isInMenu = true;
  manager->AugmentSpeed();
  EXPECT_FALSE(manager->speedUp);

  // The menu is still open here, so unlike the normal boost this one does not depend on control.
  // It holds 60 at 7 s and is back to 25 by 8.1 s.
  manager->AugmentSpeedChallenge();
  StepSeconds(7.0f);
  EXPECT_FLOAT_EQ(manager->moveRightForce, 60.0f) << "a constant drive for the challenge";
  StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(manager->moveRightForce, 25.0f);
}

}  // namespace
}  // namespace flighttest
