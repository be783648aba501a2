/*
 * Spawns asset templates by resource path and checks that the resulting object trees have the
 * components, tags, layers and links between parts that game code expects. Two tests sweep every
 * path listed under Models and Templates and destroy each object before spawning the next, so
 * templates do not disturb one another. The remaining tests look closely at particular templates.
 * An ASSERT ends the test body at once, which is why it guards pointers that later lines follow,
 * while an EXPECT records the failure and lets the loop go on to the next template.
 */
#include <set>

#include "AssetFixture.h"
#include "flight/BallonCollider.h"
#include "flight/Ballon.h"
#include "flight/Fan.h"
#include "flight/LightObstacle.h"
#include "flight/Teleporter.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace bf;
using namespace assets_test;

namespace {

class TemplatesTest : public AssetFixture {};

TEST_F(TemplatesTest, EveryModelAndTemplateLoadsAndInstantiatesWithoutErrors) {
  std::vector<std::string> paths = TemplatePaths("Models");
  for (auto& p : TemplatePaths("Templates")) paths.push_back(p);
  // Without this floor, an empty listing would let the loop below pass with nothing checked.
  ASSERT_GE(paths.size(), 20u);
  LogCapture log;
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    SceneObject* o = Spawn(p);
    ASSERT_NE(o, nullptr);
    // Two frames are run before the object goes, so that messages logged after its creation are
    // caught as well.
    Step(2);
    world.DestroyImmediate(o);
  }
  // Leaving off the first letter matches both "Error" and "error". The check runs after the loop,
  // where the path traces have gone out of scope, so a failure prints the log line but not the
  // template that caused it.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

TEST_F(TemplatesTest, EveryRendererHasAMeshAndEveryMaterialResolves) {
  std::vector<std::string> paths = TemplatePaths("Models");
  // This is the same list as in the loading test, so the minimum count asserted there covers this
  // sweep too.
  for (auto& p : TemplatePaths("Templates")) paths.push_back(p);
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    SceneObject* o = Spawn(p);
    ASSERT_NE(o, nullptr);
    for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>(true)) {
      EXPECT_NE(r->GetMesh(), nullptr) << r->Owner()->Name();
      EXPECT_NE(r->SharedMaterial(), nullptr) << r->Owner()->Name();
    }
    world.DestroyImmediate(o);
  }
}

// The effect templates the balloon manager starts: each root carries its particle system.
TEST_F(TemplatesTest, EffectsCarryAParticleSystemOnTheirRoot) {
  for (const char* name : {"Confetti", "Explo", "BallonExplo", "Collect", "Hurt", "CoinTrail", "Wind"}) {
    SCOPED_TRACE(name);
    SceneObject* o = Spawn(std::string("Templates/Effects/") + name);
    ASSERT_NE(o, nullptr);
    auto* ps = o->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // Started by hand, so the result does not depend on whether the effect plays on its own. The
    // three frames that follow give it time to emit.
    ps->Play();
    Step(3);
    EXPECT_GT(ps->ParticleCount(), 0);
  }
  // The gust leaves along +x, ahead of the flight.
  SceneObject* wind = Spawn("Templates/Effects/Wind");
  ASSERT_NE(wind, nullptr);
  // For a unit vector, x within 0.0001 of 1 leaves at most about 0.014 for y and z together, so
  // this one number fixes the whole direction.
  EXPECT_NEAR(wind->GetTransform().Forward().x, 1.0f, 1e-4f);
}

TEST_F(TemplatesTest, BalloonTemplateFollowsTheBalloonLayout) {
  SceneObject* root = Spawn("Templates/Balloon");
  ASSERT_NE(root, nullptr);
  auto* b = root->GetComponent<Ballon>();
  ASSERT_NE(b, nullptr);
  auto* rb = root->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  // Physics forces do not move a kinematic body, so the spring on this object cannot drag the root
  // about.
  EXPECT_TRUE(rb->isKinematic);
  ASSERT_NE(root->GetComponent<SpringJoint>(), nullptr);
  auto* line = root->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PositionCount(), 2);

  // The body has to be the first child; adding another object ahead of it in the template breaks
  // the checks below.
  SceneObject* body = root->GetChild(0);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Layer(), 9);
  auto* bc = body->GetComponent<BallonCollider>();
  ASSERT_NE(bc, nullptr);
  // The link is checked in both directions: here from the body's collider component to the
  // balloon, further down from the balloon to the body's parts.
  EXPECT_EQ(bc->linkedBallon.Get(), b);
  ASSERT_NE(body->GetComponent<Collider>(), nullptr);
  EXPECT_EQ(b->rigidAsset.Get(), body->GetComponent<Rigidbody>());
  EXPECT_EQ(b->collider.Get(), bc);
  EXPECT_FALSE(body->GetComponent<Rigidbody>()->useGravity);

  // The intact mesh inflates with the body; burst and deflate looks sit outside it, hidden.
  ASSERT_TRUE(b->assetBallon);
  EXPECT_TRUE(b->assetBallon->Owner()->IsChildOf(body));
  ASSERT_TRUE(b->assetBallonPop);
  EXPECT_FALSE(b->assetBallonPop->Owner()->IsChildOf(body));
  EXPECT_FALSE(b->assetBallonPop->Owner()->ActiveSelf());
  ASSERT_GE(b->assetBallonFart.size(), 2u);
  // Collects the distinct parents, to prove that no two deflate parts share one.
  std::set<SceneObject*> parents;
  for (auto& f : b->assetBallonFart) {
    ASSERT_TRUE(f);
    SceneObject* parent = f->Owner()->Parent();
    ASSERT_NE(parent, nullptr);
    // The parent is expected to be inactive, so it must not be the root: that would hide the whole
    // balloon.
    EXPECT_NE(parent, root);
    EXPECT_FALSE(parent->ActiveSelf());
    parents.insert(parent);
  }
  // With three parts, three parents are needed; if two parts shared a parent, the set would hold 2
  // against 3.
  EXPECT_EQ(parents.size(), b->assetBallonFart.size());
  // Its colour came from the manager and reached every look.
  ASSERT_TRUE(b->matBallon);
  EXPECT_EQ(b->assetBallon->SharedMaterial(), b->matBallon);
  EXPECT_EQ(b->assetBallonPop->SharedMaterial(), b->matBallon);
  for (auto& f : b->assetBallonFart) EXPECT_EQ(f->SharedMaterial(), b->matBallon);
}

TEST_F(TemplatesTest, PickupsAndHazardsCarryTheirTagsAndColliders) {
  struct Case {
    const char* path;
    const char* tag;
    bool trigger;
  };
  // The coin and the fan are triggers, which bodies pass through. The Killzone entries are solid.
  const Case cases[] = {
      {"Templates/Coin", "Coin", true},
      {"Templates/Hazards/Spikes", "Killzone", false},
      {"Templates/Hazards/SpikesWide", "Killzone", false},
      {"Templates/Hazards/SpikesCeiling", "Killzone", false},
      {"Templates/Hazards/Saw", "Killzone", false},
      {"Templates/Hazards/Water", "Killzone", false},
      {"Templates/Hazards/Lava", "Killzone", false},
      {"Templates/Fan", "Fan", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SceneObject* o = Spawn(c.path);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Tag(), c.tag);
    auto* col = o->GetComponent<Collider>();
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->isTrigger, c.trigger);
    EXPECT_EQ(o->GetComponent<Rigidbody>(), nullptr);  // static
  }
  // The ceiling spikes hang below their origin.
  SceneObject* ceiling = Spawn("Templates/Hazards/SpikesCeiling");
  ASSERT_NE(ceiling, nullptr);
  EXPECT_LT(ceiling->GetChild(0)->GetTransform().Position().y, 0.0f);
}

TEST_F(TemplatesTest, FanBlowsAwayFromItsDirectionObjectAndShowsWind) {
  SceneObject* o = Spawn("Templates/Fan");
  ASSERT_NE(o, nullptr);
  auto* fan = o->GetComponent<Fan>();
  ASSERT_NE(fan, nullptr);
  ASSERT_TRUE(fan->directionOjb);
  EXPECT_TRUE(fan->directionOjb->IsChildOf(o));
  // An upright fan puts its strength on y, so a strength of 5 needs direction.y at 5. The next
  // check rules out a match of 0 with 0.
  EXPECT_NEAR(fan->direction.y, fan->strenght, 1e-4f);
  EXPECT_GT(fan->strenght, 0.0f);
  auto* wind = o->GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(wind, nullptr);
  EXPECT_TRUE(wind->looping);
  // A y part above 0.99 keeps the wind within about 8 degrees of straight up.
  EXPECT_GT(wind->GetTransform().Forward().y, 0.99f);
}

TEST_F(TemplatesTest, BreakableObstaclesStartWithKinematicFragments) {
  for (const char* path : {"Templates/Obstacles/Crates", "Templates/Obstacles/GlassWall"}) {
    SCOPED_TRACE(path);
    SceneObject* o = Spawn(path);
    ASSERT_NE(o, nullptr);
    auto* lo = o->GetComponent<LightObstacle>();
    ASSERT_NE(lo, nullptr);
    // The list is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(lo->listFrag.has_value());
    ASSERT_GE(lo->listFrag->size(), 3u);
    auto* own = o->GetComponent<Collider>();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isTrigger);
    for (auto& f : *lo->listFrag) {
      ASSERT_TRUE(f);
      // Kinematic fragments stay in place until something releases them, so the obstacle does not
      // fall apart on its own.
      EXPECT_TRUE(f->isKinematic);
      EXPECT_TRUE(f->Owner()->IsChildOf(o));
      EXPECT_NE(f->Owner()->GetComponent<Collider>(), nullptr);
    }
  }
  SceneObject* block = Spawn("Templates/Obstacles/Block");
  ASSERT_NE(block, nullptr);
  // An obstacle without fragments has no list at all, which is different from having an empty one.
  EXPECT_FALSE(block->GetComponent<LightObstacle>()->listFrag.has_value());
}

TEST_F(TemplatesTest, TeleportersHaveAnExitOutsideTheGateAndALineToIt) {
  for (const char* path : {"Templates/Teleporter", "Templates/TeleporterUp"}) {
    SCOPED_TRACE(path);
    SceneObject* o = Spawn(path);
    ASSERT_NE(o, nullptr);
    auto* tp = o->GetComponentInChildren<Teleporter>();
    ASSERT_NE(tp, nullptr);
    ASSERT_TRUE(tp->target);
    // The gate shrinks itself when used; the exit must not shrink with it.
    EXPECT_FALSE(tp->target->IsChildOf(&tp->GameObject()));
    ASSERT_TRUE(tp->coll);
    EXPECT_TRUE(tp->coll->isTrigger);
    ASSERT_TRUE(tp->ln);
    // Must hold before positions 0 and 1 are read below.
    ASSERT_EQ(tp->ln->PositionCount(), 2);
    // The line's second point has to coincide with the exit. The length check after it makes sure
    // that the exit is well away from the gate, so a line collapsed to one point fails.
    EXPECT_LT(glm::length(tp->ln->positions[1] - tp->target->GetTransform().Position()), 1e-4f);
    EXPECT_GT(glm::length(tp->ln->positions[1] - tp->ln->positions[0]), 5.0f);
  }
  SceneObject* gate = Spawn("Templates/TeleporterPortal");
  ASSERT_NE(gate, nullptr);
  // The portal template carries the teleporter on its own root, whereas the loop above searches
  // the children as well.
  EXPECT_NE(gate->GetComponent<Teleporter>(), nullptr);
  EXPECT_NE(Spawn("Templates/TeleporterExit"), nullptr);
}

TEST_F(TemplatesTest, StartItemsGiveTheFigureSomethingToStandOn) {
  auto items = TemplatePaths("Templates/StartItems");
  ASSERT_GE(items.size(), 2u);
  for (const std::string& p : items) {
    SCOPED_TRACE(p);
    SceneObject* o = Spawn(p);
    ASSERT_NE(o, nullptr);
    auto* col = o->GetComponent<Collider>();
    ASSERT_NE(col, nullptr);
    EXPECT_FALSE(col->isTrigger);
    // A solid collider is not enough: with this tag the figure would start on something marked
    // like the hazards.
    EXPECT_NE(o->Tag(), "Killzone");
  }
}

}  // namespace
