#include "FlightFixture.h"

namespace flighttest {
namespace {

using bf::Vec3;

class Rival : public FlightTest {
 protected:
  FakePlayer* Spawn() {
    bf::SceneObject* at = world->CreateObject("IA");
    at->GetTransform().SetPosition(Vec3(-4, 6, 3));
    manager->SetupIA(at, nullptr);
    return manager->fakeList.back().Get();
  }
};

// Add, add, pause, add, add, let all go: never more than four, and every cycle reaches four.
TEST_F(Rival, FourBalloonRhythm) {
  FakePlayer* fake = Spawn();
  ASSERT_TRUE(fake);
  EXPECT_TRUE(fake->IAisInBehavior);
  EXPECT_EQ(fake->listBodypartIA.size(), 6u);
  StepSeconds(0.12f);
  EXPECT_EQ(fake->listIA.size(), 1u) << "first balloon after 0.1 s";
  StepSeconds(1.0f);
  EXPECT_EQ(fake->listIA.size(), 2u);

  // Counted as they join the list: object ids are reused once a popped balloon is gone.
  size_t made = 0;
  int foreign = 0;
  size_t most = 0;
  int emptied = 0;
  size_t previous = fake->listIA.size();
  for (int frame = 0; frame < 1500; ++frame) {  // 30 s: at least three cycles
    Step();
    for (auto& b : fake->listIA)
      if (b) foreign += b->fakeLinked.Get() != fake;
    if (fake->listIA.size() > previous) made += fake->listIA.size() - previous;
    most = std::max(most, fake->listIA.size());
    if (previous == 4 && fake->listIA.empty()) ++emptied;
    previous = fake->listIA.size();
  }
  EXPECT_EQ(most, 4u);
  EXPECT_GE(emptied, 3);
  EXPECT_GE(made, 12u);
  EXPECT_EQ(foreign, 0);
  EXPECT_TRUE(manager->list.empty()) << "rival balloons are not the player's";
}

TEST_F(Rival, RivalBalloonsReadThePlayersCountForTheDamper) {
  FakePlayer* fake = Spawn();
  manager->drag->AddBallon(manager->GetRandomBodypart(), nullptr);
  manager->drag->AddBallon(manager->GetRandomBodypart(), nullptr);
  StepSeconds(0.12f);
  ASSERT_EQ(fake->listIA.size(), 1u);
  EXPECT_FLOAT_EQ(manager->damper, 10000.0f - 2 * 1000.0f);
  EXPECT_FLOAT_EQ(fake->listIA[0]->_joint->damper, 8000.0f);
}

TEST_F(Rival, TappedRivalBalloonLeavesItsListAndTheCycleGoesOn) {
  FakePlayer* fake = Spawn();
  StepSeconds(1.2f);
  ASSERT_EQ(fake->listIA.size(), 2u);
  fake->listIA[0]->Kill(false, false);
  StepSeconds(0.3f);
  EXPECT_EQ(fake->listIA.size(), 1u);
  // The cycle adds its next two on top of the survivor, then lets all three go.
  size_t most = 0;
  int frames = 0;
  while (!fake->listIA.empty() && frames++ < 400) {
    Step();
    most = std::max(most, fake->listIA.size());
  }
  EXPECT_EQ(most, 3u);
  EXPECT_TRUE(fake->listIA.empty());
}

TEST_F(Rival, StopPopsTheBalloonsAndRemovesTheFigureInTheSameFrame) {
  FakePlayer* fake = Spawn();
  StepSeconds(1.2f);
  std::vector<bf::Ref<Ballon>> balloons(fake->listIA.begin(), fake->listIA.end());
  ASSERT_EQ(balloons.size(), 2u);
  bf::Ref<bf::SceneObject> figure(fake->Owner());
  fake->StopIA();
  for (auto& b : balloons) EXPECT_TRUE(b->IsPopping());
  Step();
  EXPECT_FALSE(figure);
  StepSeconds(0.3f);
  for (auto& b : balloons) EXPECT_FALSE(b) << "their pops finish without the rival";
}

}  // namespace
}  // namespace flighttest
