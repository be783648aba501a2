/*
 * Exercises single balloons in a stepped physics world: what bursts them, how wind and the string
 * act on them, and how popping plays out over time. Balloons are added through the manager's drag
 * component, then the world is stepped in frames of 0.02 s and the balloon, its meshes and the
 * manager's list are inspected. A killed balloon stays in that list until its pop sequence is
 * over, so tests step on before they expect the list to be empty.
 */
#include "FlightFixture.h"
#include "flight/Fan.h"

namespace flighttest {
namespace {

using bf::Vec3;

class Balloon : public FlightTest {
 protected:
  // The extra frame lets the new balloon take part in one update and one physics step before a
  // test looks at it.
  Ballon* AddOne() {
    Ballon* b = manager->drag->AddBallon(manager->GetRandomBodypart(), nullptr);
    Step();
    return b;
  }
  // A static box on the hazard layer (it touches balloons, never the figure) at p.
  bf::SceneObject* Box(const std::string& name, const std::string& tag, const Vec3& p, bool trigger) {
    bf::SceneObject* o = world->CreateObject(name);
    o->SetTag(tag);
    o->SetLayer(kHazardLayer);
    o->GetTransform().SetPosition(p);
    auto* box = o->AddComponent<bf::BoxCollider>();
    box->size = Vec3(2.0f);
    box->isTrigger = trigger;
    return o;
  }
};

// The balloon is still invulnerable when the box appears on top of it, so the burst shows that a
// kill zone ignores that state. The two steps give physics time to report the contact.
TEST_F(Balloon, KillZoneBurstsEvenAnInvulnerableBalloon) {
  Ballon* b = AddOne();
  ASSERT_TRUE(b->isInvulnerable);
  Box("Saw", "Killzone", BodyOf(b)->GetTransform().Position(), false);
  Step(2);
  EXPECT_TRUE(b->IsPopping());
  EXPECT_FALSE(Deflating(b)) << "a hazard always bursts";
  EXPECT_TRUE(b->assetBallonPop->Owner()->ActiveSelf());
  // 15 frames, enough for the pop sequence to finish and take the balloon off the list.
  StepSeconds(0.3f);
  EXPECT_TRUE(manager->list.empty());
}

TEST_F(Balloon, EndZoneVolumeBurstsTheBalloon) {
  Ballon* b = AddOne();
  Box("End", "endZone", BodyOf(b)->GetTransform().Position(), true);
  Step(2);
  EXPECT_TRUE(b->IsPopping());
  EXPECT_FALSE(Deflating(b));
}

TEST_F(Balloon, OverlappingFansLastEnteredWinsAndLeavingEitherStopsTheWind) {
  Ballon* b = AddOne();
  Vec3 at = BodyOf(b)->GetTransform().Position();
  // The wind blows from the helper object toward the fan, and its strength comes from strenght,
  // not from the distance: a helper at (-2, 0, 0) with strength 3 gives (3, 0, 0).
  auto makeFan = [&](const std::string& name, const Vec3& from) {
    bf::SceneObject* dir = world->CreateObject(name + "Dir");
    dir->GetTransform().SetPosition(at + from);
    bf::SceneObject* o = world->CreatePrototype(name);  // fields first, then the copy is created
    o->SetTag("Fan");
    o->SetLayer(kHazardLayer);
    o->GetTransform().SetPosition(at);
    auto* box = o->AddComponent<bf::BoxCollider>();
    box->size = Vec3(6.0f);
    box->isTrigger = true;
    auto* fan = o->AddComponent<Fan>();
    fan->strenght = 3.0f;
    fan->directionOjb = dir;
    return world->Instantiate(*o);
  };
  bf::SceneObject* a = makeFan("FanA", Vec3(-2, 0, 0));  // blows toward +x
  EXPECT_EQ(a->GetComponent<Fan>()->direction, Vec3(3, 0, 0));
  Step(2);
  EXPECT_EQ(b->influenceDirection, Vec3(3, 0, 0));

  bf::SceneObject* c = makeFan("FanB", Vec3(0, -1, 0));  // blows up
  Step(2);
  EXPECT_EQ(b->influenceDirection, Vec3(0, 3, 0));

  // Disabling the collider counts as leaving fan A, although the balloon itself has not moved.
  a->GetComponent<bf::BoxCollider>()->SetEnabled(false);
  Step(2);
  EXPECT_EQ(b->influenceDirection, Vec3(0.0f)) << "still inside fan B, yet the wind is gone";
  EXPECT_TRUE(c);
}

TEST_F(Balloon, StringLongerThanSevenUnitsPopsTheBalloon) {
  struct Case {
    float gap;
    bool pops;
  };
  for (Case c : {Case{5.0f, false}, Case{9.0f, true}}) {
    SCOPED_TRACE(c.gap);
    // Each case starts with an empty list, so a balloon from the case before cannot interfere.
    manager->CleanBalloon();
    Ballon* b = AddOne();
    Step(2);
    ASSERT_TRUE(b->_lineRenderer->Enabled()) << "the string shows after the first physics step";
    bf::Rigidbody* held = b->_joint->ConnectedBody();
    // Pull the body away in one jump; the drag's chase is too slow to close it within a frame.
    b->rigidAsset->SetPosition(held->GetTransform().Position() + Vec3(0, c.gap, 0));
    Step();
    EXPECT_EQ(b->IsPopping(), c.pops);
    if (!c.pops) {
      // The drag and the joint move both ends a little during the step, hence the wide tolerance.
      EXPECT_NEAR(glm::distance(b->ballonPos, b->jointPos), c.gap, 0.6f);
    }
  }
}

TEST_F(Balloon, PopSequenceCompletesEveryRunningTween) {
  Ballon* b = AddOne();
  bf::SceneObject* sign = world->CreateObject("Sign");
  // This tween would need 60 s, so reaching full scale within 0.3 s proves that the pop completed
  // it, though it belongs to an unrelated object.
  bf::Tweens::ScaleTo(sign->GetTransform(), 5.0f, 60.0f);
  b->Kill(false, false);
  StepSeconds(0.3f);
  EXPECT_EQ(sign->GetTransform().LocalScale(), Vec3(5.0f));
  EXPECT_TRUE(manager->list.empty());
}

TEST_F(Balloon, InflatesAndStringFollowsBothEnds) {
  Ballon* b = AddOne();
  StepSeconds(1.1f);
  EXPECT_NEAR(BodyOf(b)->GetTransform().LocalScale().x, 2.0f, 1e-4f);
  // Set in the frame's update; the root's own move afterwards carries the body a little further.
  EXPECT_LT(glm::distance(b->_lineRenderer->positions[0], BodyOf(b)->GetTransform().Position()), 0.2f);
  EXPECT_EQ(b->_lineRenderer->positions[1], b->_joint->ConnectedBody()->GetTransform().Position());
}

TEST_F(Balloon, FrozenTimeHoldsTheBalloonStill) {
  Ballon* b = AddOne();
  StepSeconds(0.5f);
  bf::Time::SetTimeScale(0.0f);
  Vec3 before = b->GetTransform().Position();
  Step(20);
  EXPECT_EQ(b->GetTransform().Position(), before);
  // Without restoring the scale, the steps below would not move the balloon either.
  bf::Time::SetTimeScale(1.0f);
  Step(5);
  EXPECT_NE(b->GetTransform().Position(), before);
}

TEST_F(Balloon, DeflatingAndBurstingShareTheDrawAndTheTiming) {
  int deflates = 0;
  // Each kill draws at random between deflating and bursting, so several are needed to see both.
  // The fixture seeds the generator, which keeps the draws repeatable.
  for (int i = 0; i < 12; ++i) {
    manager->CleanBalloon();
    Ballon* b = AddOne();
    b->Kill(true, false);
    bool deflating = Deflating(b);
    deflates += deflating;
    EXPECT_EQ(b->assetBallonPop->Owner()->ActiveSelf(), !deflating);
    StepSeconds(0.3f);
    // After 0.3 s a burst balloon has left the list, while a deflating one still counts.
    EXPECT_EQ(manager->list.size(), deflating ? 1u : 0u) << "a deflating balloon lingers for 2 s";
  }
  EXPECT_GT(deflates, 0);
  EXPECT_LT(deflates, 12);
}

TEST_F(Balloon, SecondKillDuringThePopPlaysNothingMore) {
  Ballon* b = AddOne();
  b->Kill(false, false);
  // Counted after the first kill, so its own sounds are included and only additional ones would
  // fail the test.
  size_t sounds = AudioManager::Instance()->Played().size();
  b->Kill(true, false);
  EXPECT_EQ(AudioManager::Instance()->Played().size(), sounds);
}

}  // namespace
}  // namespace flighttest
