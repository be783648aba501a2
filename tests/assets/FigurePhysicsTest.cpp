#include <cmath>

#include "AssetFixture.h"
#include "flight/FigureRig.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "testsupport/PhysicsScenarios.h"

using namespace bf;
using namespace bf::testsupport;
using namespace assets_test;

namespace {

struct Model {
  const char* path;
  int boneRoot;
  bool alternative;
};
const Model kModels[] = {{"Models/Player", 5, false}, {"Models/Rival", 5, false}, {"Models/PlayerSD", 1, true}};

// Attachment order of the flight: hips, left hand, right hand, head, left foot, right foot.
constexpr int kHips = 0, kHandL = 1, kHead = 3, kFootL = 4, kFootR = 5;

// The models flown by the physics helpers' balloon roots with the game's spring values.
class FigurePhysicsTest : public AssetFixture {
 protected:
  struct Figure {
    FlightScene scene;
    std::vector<Rigidbody*> attach;
    BalloonSettings settings;
  };

  // Each figure gets its own depth so that earlier ones never touch it.
  Figure Load(const Model& m, const Vec3& hipsPosition) {
    Figure f;
    f.settings.distance = 0.5f;
    f.scene.motion.speed = 0.05f;
    SceneObject* model = Spawn(m.path);
    SceneObject* hips = model ? ChildAt(model, {0, m.boneRoot, 0}) : nullptr;
    if (!hips) return f;
    hips->GetTransform().SetPosition(hipsPosition);  // the whole figure moves with its hips here
    Flyer flyer;
    flyer.ragdoll.hips = hips;
    for (Rigidbody* rb : model->GetComponentsInChildren<Rigidbody>(true)) flyer.ragdoll.bodies.push_back(rb);
    for (CharacterJoint* j : model->GetComponentsInChildren<CharacterJoint>(true)) flyer.ragdoll.joints.push_back(j);
    f.scene.flyers.push_back(flyer);
    for (auto& r : FigureRig::AttachmentBodies(hips, m.alternative)) f.attach.push_back(r.Get());
    return f;
  }

  void Tie(Figure& f, int attachment) {
    Balloon b = AddBalloon(world, f.scene.flyers[0].balloons, f.attach[static_cast<size_t>(attachment)], f.settings);
    RootMotion::Root r;
    r.position = r.target = b.root->GetTransform().Position();
    f.scene.motion.roots.push_back(r);
    f.scene.motion.playerBalloons = static_cast<int>(f.scene.flyers[0].balloons.size());
  }

  float HipsY(const Figure& f) const { return f.scene.flyers[0].ragdoll.hips->GetTransform().Position().y; }

  void SetUp() override {
    AssetFixture::SetUp();
    PhysicsSystem::Of(world).IgnoreLayerCollision(kRagdollLayer, kBalloonLayer, true);
  }
};

// One balloon, on the head or on a hand, carries the limp figure up; it hangs below the balloon
// and its joints hold.
TEST_F(FigurePhysicsTest, OneBalloonLiftsTheFigureWhichHangsBelowIt) {
  float depth = 0;
  for (const Model& m : kModels)
    for (int part : {kHead, kHandL}) {
      SCOPED_TRACE(std::string(m.path) + (part == kHead ? " head" : " hand"));
      depth += 6.0f;
      Figure f = Load(m, {0, 2, depth});
      ASSERT_EQ(f.attach.size(), 6u);
      f.scene.motion.moveRightForce = 0.0f;
      Tie(f, part);
      const float startY = HipsY(f);
      float maxGap = 0;
      for (int i = 0; i < 6 * 50; ++i) {
        f.scene.Drive(0.02f);
        Step();
        ASSERT_TRUE(f.scene.AllFinite()) << "step " << i;
        maxGap = std::max(maxGap, f.scene.MaxJointGap());
      }
      const float held = f.attach[static_cast<size_t>(part)]->Position().y;
      const float hips = HipsY(f);
      const float foot = std::min(f.attach[kFootL]->Position().y, f.attach[kFootR]->Position().y);
      EXPECT_GT(hips, startY + 1.0f);
      EXPECT_GT(held, hips);
      EXPECT_GT(hips, foot);
      EXPECT_LT(maxGap, 0.05f);
      EXPECT_LT(f.scene.MaxSpeed(), 3.0f);  // settled, not jittering
    }
}

// Twelve balloons, two on each attachment body as the game's draw bag hands them out, fly the
// figure forward for a minute: it stays in one piece, in its plane, and calm.
TEST_F(FigurePhysicsTest, TwelveBalloonsFlyTheFigureCalmlyForAMinute) {
  float depth = 0;
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.path);
    depth += 6.0f;
    Figure f = Load(m, {0, 3, depth});
    ASSERT_EQ(f.attach.size(), 6u);
    for (int i = 0; i < 12; ++i) {
      Tie(f, (kHips + i) % 6);
      for (int s = 0; s < 20; ++s) {
        f.scene.Drive(0.02f);
        Step();
      }
    }
    float maxSpeed = 0, maxGap = 0, lateGap = 0, maxDepth = 0;
    for (int i = 0; i < 60 * 50; ++i) {
      f.scene.Drive(0.02f);
      Step();
      if (i % 10 != 0) continue;
      ASSERT_TRUE(f.scene.AllFinite()) << "step " << i;
      maxSpeed = std::max(maxSpeed, f.scene.MaxSpeed());
      maxGap = std::max(maxGap, f.scene.MaxJointGap());
      if (i > 30 * 50) lateGap = std::max(lateGap, f.scene.MaxJointGap());
      for (Rigidbody* rb : f.scene.flyers[0].ragdoll.bodies)
        maxDepth = std::max(maxDepth, std::abs(rb->Position().z - depth));
    }
    EXPECT_LT(maxSpeed, 20.0f);
    EXPECT_LT(maxGap, 0.1f);    // while the last balloons pull it into shape
    // In steady flight. Which shape the figure settles into follows the run's last bits (the same
    // flight gave 0.017 to 0.073 across two maths libraries); none of them comes apart to the eye.
    EXPECT_LT(lateGap, 0.08f);
    EXPECT_LT(maxDepth, 0.01f);
    EXPECT_GT(f.scene.flyers[0].ragdoll.hips->GetTransform().Position().x, 10.0f);
    EXPECT_GT(HipsY(f), 3.0f);
  }
}

}  // namespace
