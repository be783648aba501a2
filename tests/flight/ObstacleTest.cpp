/*
 * Puts a teleporter, a breakable obstacle and a coin in the figure's way and checks what each does
 * over time. Objects are placed relative to the figure's hips so that contact comes within a few
 * frames. Those whose creation step reads their fields are built as prototypes, filled in and then
 * instantiated; the tests then inspect the copy, not the prototype.
 */
#include "FlightFixture.h"
#include "flight/LightObstacle.h"
#include "flight/Teleporter.h"

namespace flighttest {
namespace {

using bf::Vec3;

class Obstacle : public FlightTest {
 protected:
  Vec3 HipsPos() const { return manager->GetPlayerHips()->GetTransform().Position(); }
  // A prototype whose copy runs its creation step with the fields already set.
  bf::SceneObject* Proto(const std::string& name, const Vec3& p) {
    bf::SceneObject* o = world->CreatePrototype(name);
    o->GetTransform().SetPosition(p);
    return o;
  }
};

TEST_F(Obstacle, TeleporterMovesTheFigureWithoutItsBalloonsOnce) {
  for (int i = 0; i < 3; ++i) manager->drag->AddBallon(manager->GetRandomBodypart(), nullptr);
  Step();
  bf::SceneObject* exit = world->CreateObject("Exit");
  exit->GetTransform().SetPosition(Vec3(40, 8, 0));
  // The exit starts at scale zero, so the later reading near 1 can only come from its pop-in
  // animation.
  exit->GetTransform().SetLocalScale(Vec3(0.0f));

  // The gate is centred on the hips, so the figure is inside the trigger from the first physics
  // step.
  bf::SceneObject* gate = Proto("Gate", HipsPos());
  auto* box = gate->AddComponent<bf::BoxCollider>();
  box->size = Vec3(3.0f);
  box->isTrigger = true;
  gate->AddComponent<bf::LineRenderer>();
  gate->AddComponent<Teleporter>()->target = exit;
  bf::SceneObject* tp = world->Instantiate(*gate);
  auto* teleporter = tp->GetComponent<Teleporter>();
  ASSERT_EQ(teleporter->ln->PositionCount(), 2);
  EXPECT_EQ(teleporter->ln->positions[1], Vec3(40, 8, 0));

  // Two steps are enough for the trigger to fire. The figure is then hidden with its balloons
  // gone, and it reappears at the exit within the next half second.
  Step(2);
  EXPECT_TRUE(manager->list.empty()) << "the figure arrives without balloons";
  EXPECT_FALSE(manager->player->ActiveSelf());
  EXPECT_FALSE(teleporter->coll->Enabled());
  StepSeconds(0.5f);
  EXPECT_TRUE(manager->player->ActiveSelf());
  EXPECT_FALSE(teleporter->ln->Enabled());
  EXPECT_LT(glm::distance(HipsPos(), Vec3(40, 8, 0)), 1.0f);
  StepSeconds(1.0f);
  EXPECT_NEAR(exit->GetTransform().LocalScale().x, 1.0f, 0.05f) << "the exit pops in";
  StepSeconds(0.6f);
  EXPECT_NEAR(exit->GetTransform().LocalScale().x, 0.0f, 1e-4f) << "then shrinks away";

  // The gate is spent: flying through it again does nothing.
  teleporter->coll->SetEnabled(true);
  // The collider was switched back on, so only the teleporter's own memory of having fired can
  // stop a second trip. Such a trip would send the figure towards (40, 8, 0), far outside the 3
  // units allowed below.
  manager->TeleportPlayerTo(tp->GetTransform().Position());
  Step(3);
  EXPECT_LT(glm::distance(HipsPos(), tp->GetTransform().Position()), 3.0f);
}

// Notes the first contact its object receives.
struct ContactClock : bf::Component {
  bool touched = false;
  void OnCollisionEnter(const bf::Collision&) override { touched = true; }
};

// The three ways an obstacle goes after the figure lands on it, timed from the first touch.
TEST_F(Obstacle, LightObstacleBreaksShrinksOrVanishes) {
  // Missing leaves the optional list without a value, while Empty gives it a value with no
  // entries. The obstacle treats these two differently.
  enum class Frags { Missing, Empty, Two };
  struct Case {
    const char* name;
    Frags frags;
    float gone;    // seconds after the touch
    bool shrinks;  // its own scale tweens to 0 (no fragment list)
  };
  const Case cases[] = {{"no list", Frags::Missing, 2.5f, true},
                        {"empty list", Frags::Empty, 3.0f, false},
                        {"two fragments", Frags::Two, 3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the figure wherever it fell, so each case starts with a fresh one.
    manager->SetPlayer();
    Step();
    bf::SceneObject* proto = Proto("Crate", HipsPos() - Vec3(0, 1.0f, 0));
    proto->AddComponent<bf::BoxCollider>()->size = Vec3(6, 0.5f, 3);
    auto* lo = proto->AddComponent<LightObstacle>();
    proto->AddComponent<ContactClock>();
    if (c.frags != Frags::Missing) lo->listFrag.emplace();
    if (c.frags == Frags::Two) {
      for (int i = 0; i < 2; ++i) {
        bf::SceneObject* f = world->CreatePrototype("Frag", proto);
        f->GetTransform().SetLocalPosition(Vec3(i * 2.0f - 1.0f, -1.0f, 0));
        auto* rb = f->AddComponent<bf::Rigidbody>();
        // Kinematic fragments hang in place until the obstacle breaks; the check further down
        // expects this flag to be cleared by then.
        rb->isKinematic = true;
        f->AddComponent<bf::BoxCollider>()->size = Vec3(0.4f);
        lo->listFrag->emplace_back(rb);
      }
    }
    // The Ref turns false once the crate is destroyed, so it can be tested after the object is
    // gone.
    bf::Ref<bf::SceneObject> crate(world->Instantiate(*proto));
    auto* inst = crate->GetComponent<LightObstacle>();
    if (c.frags == Frags::Two) {
      ASSERT_EQ(inst->listFrag->size(), 2u);
      ASSERT_TRUE((*inst->listFrag)[0]->Owner()->IsChildOf(crate.Get())) << "fragments point into the copy";
    }
    // Waits at most 100 frames for the landing. Timing starts at the touch, so the length of the
    // fall does not affect the checks below.
    for (int i = 0; i < 100 && !crate->GetComponent<ContactClock>()->touched; ++i) Step();
    ASSERT_TRUE(crate->GetComponent<ContactClock>()->touched);

    StepSeconds(1.1f);
    ASSERT_TRUE(crate);
    // At 1.1 s the collider is off if a list exists, even an empty one; without a list it stays on
    // while the crate shrinks.
    EXPECT_EQ(crate->GetComponent<bf::Collider>()->Enabled(), c.frags == Frags::Missing);
    if (c.frags == Frags::Two) {
      EXPECT_FALSE((*inst->listFrag)[0]->isKinematic) << "fragments fall";
      StepSeconds(1.2f);
      EXPECT_LT((*inst->listFrag)[1]->GetTransform().LocalScale().x, 1.0f) << "and shrink";
    } else {
      StepSeconds(1.2f);
    }
    // 2.3 s after the touch.
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->GetTransform().LocalScale().x < 1.0f, c.shrinks);
    // Brackets the moment of removal. For gone = 2.5 this steps 0.15 s to 2.45 s, where the crate
    // must still exist, and the next 0.1 s reaches 2.55 s, where it must not.
    StepSeconds(c.gone - 2.3f - 0.05f);
    EXPECT_TRUE(crate);
    StepSeconds(0.1f);
    EXPECT_FALSE(crate) << "gone " << c.gone << " s after the touch";
  }
}

TEST_F(Obstacle, CoinIsCollectedOnceWhenTwoLimbsEnterIt) {
  bf::SceneObject* coin = world->CreateObject("Coin");
  coin->SetTag("Coin");
  coin->GetTransform().SetPosition(HipsPos());
  auto* box = coin->AddComponent<bf::BoxCollider>();
  // A box 4 units wide around the hips takes in several limbs in the same step, so more than one
  // trigger contact can arrive before the coin is removed.
  box->size = Vec3(4.0f);
  box->isTrigger = true;
  bf::Ref<bf::SceneObject> ref(coin);
  Step(2);
  EXPECT_FALSE(ref);
  int collects = 0;
  for (auto& c : AudioManager::Instance()->Played()) collects += c == "sfx_collect";
  EXPECT_EQ(collects, 1);
}

}  // namespace
}  // namespace flighttest
