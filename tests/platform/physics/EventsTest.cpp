/*
 * Builds small scenes, runs them for a set time and compares the contact and trigger callbacks
 * that the objects received with what should have happened. EventLog components do the recording,
 * so the checks read counters or an ordered list of strings after stepping the world. The cases
 * cover contacts that end by separation, switching off, destruction or a change into a trigger,
 * callbacks that destroy objects while contacts are being reported, and layers or disabled bodies
 * that change what collides. Logs belong to their objects, so a log pointer must not be read once
 * its object is destroyed.
 */
#include <algorithm>

#include "PhysicsFixture.h"

using namespace bf;
using bf::test::EventLog;
using bf::test::PhysicsFixture;

namespace {

class EventsTest : public PhysicsFixture {
 protected:
  // A ball resting on the ground, both logging.
  void RestBallOnGround() {
    // The ground's top is at y = 0 and the ball's underside starts at 0.6 - 0.5 = 0.1, so it drops
    // 0.1 m and has the rest of the second to settle.
    ground = MakeGround();
    groundLog = ground->AddComponent<EventLog>();
    ball = MakeSphere("Ball", {0, 0.6f, 0}, 0.5f, 1.0f);
    ballLog = ball->AddComponent<EventLog>();
    SimulateFor(1.0f);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(ballLog->collisionEnter, 1);
    ASSERT_EQ(groundLog->collisionEnter, 1);
  }
  // Set anew by each RestBallOnGround call; null in tests that build their own scene.
  SceneObject* ground = nullptr;
  SceneObject* ball = nullptr;
  EventLog* groundLog = nullptr;
  EventLog* ballLog = nullptr;
};

TEST_F(EventsTest, TriggerEnterAndExitExactlyOnceEach) {
  // The zone spans y = 4 to 6. With radius 0.25 the ball begins to overlap at a centre height of
  // 6.25 and is clear again at 3.75.
  SceneObject* zone = MakeBox("Zone", {0, 5, 0}, {4, 2, 4}, 0.0f);
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<EventLog>();
  SceneObject* ball = MakeSphere("Ball", {0, 10, 0}, 0.25f, 1.0f);
  auto* ballLog = ball->AddComponent<EventLog>();
  SimulateFor(3.0f);  // falls through the zone
  EXPECT_LT(ball->GetTransform().Position().y, 0.0f);
  // Comparing whole lists checks the order and the count together, and that no other event slipped
  // in.
  EXPECT_EQ(zoneLog->others, (std::vector<std::string>{"trigger-enter:Ball", "trigger-exit:Ball"}));
  EXPECT_EQ(ballLog->others, (std::vector<std::string>{"trigger-enter:Zone", "trigger-exit:Zone"}));
  EXPECT_EQ(zoneLog->collisionEnter + ballLog->collisionEnter, 0);
}

TEST_F(EventsTest, TriggerStaysOverlappedWhileInside) {
  SceneObject* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, 0.0f);
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<EventLog>();
  auto* ball = MakeSphere("Ball", {0, 0, 0}, 0.25f, 1.0f);
  // Without gravity the ball stays at the zone's centre, so nothing but the later move can end the
  // overlap.
  ball->GetComponent<Rigidbody>()->useGravity = false;
  SimulateFor(2.0f);
  EXPECT_EQ(zoneLog->triggerEnter, 1);
  EXPECT_EQ(zoneLog->triggerExit, 0);
  // A kinematic body moved through a trigger counts too.
  ball->GetComponent<Rigidbody>()->isKinematic = true;
  // The zone reaches only to x = 2, so at x = 10 the ball is well outside, and the exit has two
  // steps to arrive.
  ball->GetTransform().SetPosition({10, 0, 0});
  Step(2);
  EXPECT_EQ(zoneLog->triggerExit, 1);
}

TEST_F(EventsTest, ContactBeginsAndEndsOnceWithPoints) {
  RestBallOnGround();
  SimulateFor(2.0f);  // resting does not repeat the begin
  EXPECT_EQ(ballLog->collisionEnter, 1);
  EXPECT_EQ(ballLog->collisionExit, 0);
  const Collision& c = ballLog->lastEnter;
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
  // The ground is made with mass 0 and so has no Rigidbody to report.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GT(c.ContactCount(), 0);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  // The same contact seen from the other side: the ground is told of the ball's body, and the
  // normal is reversed.
  EXPECT_EQ(groundLog->lastEnter.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(groundLog->lastEnter.GetContact(0).normal.y, -1.0f, 1e-3f);

  // At 8 m/s upwards the ball is about 2.8 m up after 0.5 s and comes down after about 1.6 s, so
  // the next 3 s include the landing.
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
  SimulateFor(0.5f);
  EXPECT_EQ(ballLog->collisionExit, 1);
  EXPECT_EQ(groundLog->collisionExit, 1);
  SimulateFor(3.0f);  // lands again: a second pair of events, never more than one per touch
  EXPECT_EQ(ballLog->collisionEnter, 2);
  EXPECT_EQ(groundLog->others.front(), "enter:Ball");
}

TEST_F(EventsTest, SwitchedOffOrDestroyedColliderEndsItsContactsAtOnce) {
  enum Way { Disable, Deactivate, DestroyNow, DestroyAtFrameEnd };
  // All four ways run in one world, so each pass must remove its objects before the next builds
  // the scene again. In failure messages the way prints as a number, 0 for Disable up to 3 for
  // DestroyAtFrameEnd.
  for (Way way : {Disable, Deactivate, DestroyNow, DestroyAtFrameEnd}) {
    RestBallOnGround();
    switch (way) {
      case Disable: ground->GetComponent<BoxCollider>()->SetEnabled(false); break;
      case Deactivate: ground->SetActive(false); break;
      case DestroyNow: world.DestroyImmediate(ground); break;
      case DestroyAtFrameEnd:
        world.Destroy(ground);
        Step();  // destroyed at the end of this frame
        break;
    }
    // The first three ways reach this check without a step, so the exit must be delivered inside
    // the call itself.
    EXPECT_EQ(ballLog->collisionExit, 1) << way;
    // After the two destroying ways the ground's log is gone with its object and must not be read.
    if (way == Disable || way == Deactivate) {
      EXPECT_EQ(groundLog->collisionExit, 1) << way;
    }
    SimulateFor(1.0f);
    EXPECT_EQ(ballLog->collisionExit, 1) << way;  // no stale end later
    EXPECT_LT(ball->GetTransform().Position().y, 0.0f) << way;  // and it fell
    if (way == Disable) {
      // Back on: the ball is below it now, nothing begins.
      ground->GetComponent<BoxCollider>()->SetEnabled(true);
      Step(5);
      EXPECT_EQ(ballLog->collisionEnter, 1);
    }
    // The destroying ways have already removed the ground, so only the other two still have one to
    // clean up.
    if (ground && (way == Disable || way == Deactivate)) world.DestroyImmediate(ground);
    world.DestroyImmediate(ball);
    EXPECT_EQ(physics->TouchingPairCount(), 0);
  }
}

TEST_F(EventsTest, ChildColliderReportsToItsObjectAndToTheBody) {
  MakeGround();
  SceneObject* body = world.CreateObject("Body");
  // The foot's centre starts at y = 3 - 1 = 2 and its underside at 1.7, so it lands well within
  // the 2 s.
  body->GetTransform().SetPosition({0, 3, 0});
  body->AddComponent<Rigidbody>();
  auto* bodyLog = body->AddComponent<EventLog>();
  SceneObject* foot = world.CreateObject("Foot", body);
  foot->GetTransform().SetLocalPosition({0, -1, 0});
  foot->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* footLog = foot->AddComponent<EventLog>();
  SimulateFor(2.0f);
  // The body has no collider of its own; it hears of the contact through its child's, once, just
  // as the child does.
  EXPECT_EQ(bodyLog->collisionEnter, 1);
  EXPECT_EQ(footLog->collisionEnter, 1);
  EXPECT_EQ(footLog->lastEnter.thisCollider, foot->GetComponent<SphereCollider>());
}

// Destroys its own object from inside its first contact callback.
struct SelfDestruct : Component {
  // Points to a counter outside the component, because the count is read after the component has
  // been destroyed.
  int* enters = nullptr;
  void OnCollisionEnter(const Collision&) override {
    // Counted first: the next call destroys the object that holds this component, so no member may
    // be used after it.
    ++*enters;
    GameObject().GetWorld().DestroyImmediate(&GameObject());
  }
};

// Destroys the other object from inside the callback.
struct Smasher : Component {
  // Can live in the component, since the object that carries it survives its callbacks.
  int enters = 0;
  void OnCollisionEnter(const Collision& c) override {
    enters++;
    GameObject().GetWorld().DestroyImmediate(c.gameObject);
  }
};

int Count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

TEST_F(EventsTest, CallbacksMayDestroyTheirOwnObject) {
  MakeGround();
  // Two balls land in the same step on a slab that destroys itself at its first contact.
  SceneObject* slab = MakeBox("Slab", {0, 0.1f, 0}, {6, 0.2f, 2}, 0.0f);
  int slabEnters = 0;
  slab->AddComponent<SelfDestruct>()->enters = &slabEnters;
  auto* aLog = MakeSphere("A", {-2, 0.7f, 0}, 0.5f, 1.0f)->AddComponent<EventLog>();
  auto* bLog = MakeSphere("B", {2, 0.7f, 0}, 0.5f, 1.0f)->AddComponent<EventLog>();
  SimulateFor(2.0f);
  // The second ball's contact must not reach the slab after the first callback has destroyed it.
  EXPECT_EQ(slabEnters, 1);
  EXPECT_EQ(world.FindObjectByName("Slab"), nullptr);
  // Which ball is reported first is left open: a ball may have logged the slab once in each
  // direction or not at all, but the two counts must match.
  for (EventLog* log : {aLog, bLog}) {
    // Never an end without its begin, and both balls then land on the ground.
    EXPECT_EQ(Count(log->others, "enter:Slab"), Count(log->others, "exit:Slab"));
    EXPECT_EQ(Count(log->others, "enter:Ground"), 1);
  }
}

TEST_F(EventsTest, CallbacksMayDestroyTheOtherObject) {
  MakeGround();
  auto* smasher = MakeBox("Slab", {0, 0.1f, 0}, {6, 0.2f, 2}, 0.0f)->AddComponent<Smasher>();
  MakeSphere("A", {-2, 0.7f, 0}, 0.5f, 1.0f);
  MakeSphere("B", {2, 0.7f, 0}, 0.5f, 1.0f);
  SimulateFor(1.0f);
  // Destroying one ball inside the callback must not lose the other ball's contact.
  EXPECT_EQ(smasher->enters, 2);
  EXPECT_EQ(world.FindObjectByName("A"), nullptr);
  EXPECT_EQ(world.FindObjectByName("B"), nullptr);
  // The slab lies on the ground, but neither has a Rigidbody, and such a pair is expected not to
  // count as touching.
  EXPECT_EQ(physics->TouchingPairCount(), 0);
}

TEST_F(EventsTest, LayerMatrixSeparatesLayers) {
  physics->IgnoreLayerCollision(8, 10, true);
  // Asked with the layers swapped, to show that the setting holds in both directions.
  EXPECT_TRUE(physics->GetIgnoreLayerCollision(10, 8));
  MakeGround(10);
  SceneObject* ghost = MakeSphere("Ghost", {0, 2, 0}, 0.5f, 1.0f, 8);
  // On layer 0 as a control: it must land on the same ground that the ghost falls through.
  SceneObject* solid = MakeSphere("Solid", {3, 2, 0}, 0.5f, 1.0f, 0);
  auto* ghostLog = ghost->AddComponent<EventLog>();
  SimulateFor(2.0f);
  EXPECT_LT(ghost->GetTransform().Position().y, -2.0f);
  EXPECT_NEAR(solid->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_EQ(ghostLog->collisionEnter, 0);
  // Allowed again: takes effect for the next pairs.
  physics->IgnoreLayerCollision(8, 10, false);
  // A new ball is needed because the ghost is already far below the ground.
  SceneObject* late = MakeSphere("Late", {-3, 2, 0}, 0.5f, 1.0f, 8);
  SimulateFor(2.0f);
  EXPECT_NEAR(late->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(EventsTest, DisabledRigidbodyLeavesItsCollidersStatic) {
  SceneObject* box = MakeBox("Box", {0, 5, 0}, {1, 1, 1}, 1.0f);
  box->GetComponent<Rigidbody>()->SetEnabled(false);
  SimulateFor(1.0f);
  EXPECT_FLOAT_EQ(box->GetTransform().Position().y, 5.0f);
  // The box's top is at 5.5, so a ball of radius 0.5 comes to rest with its centre at 6.0.
  auto* ball = MakeSphere("Ball", {0, 7, 0}, 0.5f, 1.0f);
  SimulateFor(2.0f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 6.0f, 0.02f);  // rests on the static box
  box->GetComponent<Rigidbody>()->SetEnabled(true);
  SimulateFor(1.0f);
  EXPECT_LT(box->GetTransform().Position().y, 4.0f);
  // Switched off in flight: the box stays where it is, a static obstacle again.
  box->GetComponent<Rigidbody>()->SetEnabled(false);
  // Read right after switching off, so any later drift of the box shows up as a difference.
  const float y = box->GetTransform().Position().y;
  SimulateFor(1.0f);
  EXPECT_FLOAT_EQ(box->GetTransform().Position().y, y);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({-5, y, 0}, {1, 0, 0}, 10, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject, box);
  // The box still has its Rigidbody component, but a disabled one is not reported as the
  // collider's body.
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(EventsTest, TurningAColliderIntoATriggerEndsTheContact) {
  RestBallOnGround();
  // This is a plain field write, unlike SetEnabled, so the exit is checked only after a step has
  // had the chance to notice the change.
  ground->GetComponent<BoxCollider>()->isTrigger = true;
  Step();
  EXPECT_EQ(ballLog->collisionExit, 1);
  Step(3);
  EXPECT_EQ(ballLog->triggerEnter, 1);  // sinking into the ground, now a zone
  EXPECT_EQ(groundLog->triggerEnter, 1);
}

}  // namespace
