/*
 * Checks that the three figure templates keep the object tree and ragdoll that are reached by
 * child index. A table holds the indices for each model, and both tests spawn every model in it
 * and walk from its root to the hips. The first test compares the objects found that way with the
 * references stored in the components and with the bodies FigureRig returns. The second goes
 * through all bodies and compares each joint with the nearest body above it. The world is never
 * stepped, so the values checked are those of a freshly spawned template.
 */
#include <set>

#include "AssetFixture.h"
#include "flight/BodyPart.h"
#include "flight/DragRigidbody.h"
#include "flight/FakePlayer.h"
#include "flight/FigureRig.h"
#include "flight/FollowTransform.h"
#include "platform/canvas/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CharacterSkin.h"
#include "shop/CustomiseCharacter.h"

using namespace bf;
using namespace assets_test;

namespace {

// The hips sit at {0, boneRoot, 0} from the model root, and each attachment path continues from
// there. The alternative flag is handed to FigureRig::AttachmentBodies and has to match the
// skeleton layout of the model.
struct ModelCase {
  const char* path;
  int boneRoot;
  bool alternative;
  std::vector<const char*> attachments;  // from the hips, after the hips themselves
};

// The order inside attachments matters: entry 2 must be the head, because the test compares it
// with headParent. For the player it is "6/0/0/4/0", so from the model root the head is {0, 5, 0,
// 6, 0, 0, 4, 0}.
const ModelCase kModels[] = {
    {"Models/Player", 5, false, {"6/0/0/0/1/0/0", "6/0/0/1/1/0/0", "6/0/0/4/0", "7/0/0/0", "8/0/0/0"}},
    {"Models/Rival", 5, false, {"6/0/0/0/1/0/0", "6/0/0/1/1/0/0", "6/0/0/4/0", "7/0/0/0", "8/0/0/0"}},
    {"Models/PlayerSD", 1, true, {"2/0/1/0", "2/0/2/0", "2/0/0/0/0", "0/0/0/0", "1/0/0/0"}},
};

class ModelContractTest : public AssetFixture {};

TEST_F(ModelContractTest, ChildIndicesLeadToTheRigTheBodiesAndTheMarker) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.path);
    SceneObject* model = Spawn(m.path);
    ASSERT_NE(model, nullptr);
    SceneObject* rig = ChildAt(model, {0});
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetComponent<Animator>(), nullptr);

    SceneObject* controller = ChildAt(model, {0, 0});
    ASSERT_NE(controller, nullptr);
    auto* drag = controller->GetComponent<DragRigidbody>();
    ASSERT_NE(drag, nullptr);
    auto* custom = controller->GetComponent<CustomiseCharacter>();
    ASSERT_NE(custom, nullptr);

    SceneObject* hips = ChildAt(model, {0, m.boneRoot, 0});
    ASSERT_NE(hips, nullptr);
    EXPECT_NE(hips->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(hips->GetComponent<BodyPart>(), nullptr);
    // This has to be an ASSERT, since the next line dereferences dragger.
    ASSERT_TRUE(drag->dragger);
    EXPECT_EQ(drag->dragger->ResourcePath(), "Templates/Balloon");
    EXPECT_EQ(drag->hips.Get(), hips);

    // The set starts with the hips and gains one body per path, 1 + 5 = 6. Two paths that lead to
    // the same body would leave it smaller and fail the size check.
    std::set<Rigidbody*> distinct{hips->GetComponent<Rigidbody>()};
    for (const char* p : m.attachments) {
      SCOPED_TRACE(p);
      SceneObject* part = ChildAt(hips, ParsePath(p));
      ASSERT_NE(part, nullptr);
      EXPECT_NE(part->GetComponent<Rigidbody>(), nullptr);
      EXPECT_NE(part->GetComponent<BodyPart>(), nullptr);
      distinct.insert(part->GetComponent<Rigidbody>());
    }
    EXPECT_EQ(distinct.size(), 6u);
    // The flight reads the same six bodies.
    auto bodies = FigureRig::AttachmentBodies(hips, m.alternative);
    ASSERT_EQ(bodies.size(), 6u);
    for (auto& b : bodies) EXPECT_TRUE(distinct.count(b.Get()));

    SceneObject* marker = ChildAt(model, {1});
    ASSERT_NE(marker, nullptr);
    // The marker keeps up with the figure (the balloons compare their x with it).
    auto* follow = marker->GetComponent<FollowTransform>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->transformToFollow.Get(), hips);

    ASSERT_TRUE(custom->headParent);
    EXPECT_NE(custom->headParent->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(custom->headParent.Get(), ChildAt(hips, ParsePath(m.attachments[2])));
    ASSERT_TRUE(custom->skin);
    EXPECT_FALSE(custom->skin->parts.empty());
    for (auto& p : custom->skin->parts) EXPECT_TRUE(p);
  }
  // Only the rival must carry a FakePlayer, so this check stays outside the loop over the models.
  SceneObject* rival = Spawn("Models/Rival");
  ASSERT_NE(rival, nullptr);
  EXPECT_NE(rival->GetComponent<FakePlayer>(), nullptr);
}

// Every body of the ragdoll is a body part with a collider, locked in depth, and held to the
// nearest body above it by a joint; the hips are the only free body.
TEST_F(ModelContractTest, EveryBodyIsAJointedBodyPartLockedInDepth) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.path);
    SceneObject* model = Spawn(m.path);
    ASSERT_NE(model, nullptr);
    SceneObject* hips = ChildAt(model, {0, m.boneRoot, 0});
    ASSERT_NE(hips, nullptr);
    auto bodies = model->GetComponentsInChildren<Rigidbody>(true);
    // Seven means the six attachment bodies and at least one more that links them.
    EXPECT_GE(bodies.size(), 7u);
    float mass = 0;
    for (Rigidbody* rb : bodies) {
      SceneObject* o = rb->Owner();
      SCOPED_TRACE(o->Name());
      mass += rb->mass;
      EXPECT_NE(o->GetComponent<BodyPart>(), nullptr);
      EXPECT_NE(o->GetComponent<Collider>(), nullptr);
      EXPECT_FALSE(rb->isKinematic);
      EXPECT_TRUE(HasFlag(rb->constraints, ERigidbodyConstraints::FreezePositionZ));
      // Either kind of joint will do; the fixed joint is looked up only when there is no character
      // joint.
      Joint* j = o->GetComponent<CharacterJoint>();
      if (!j) j = o->GetComponent<FixedJoint>();
      if (o == hips) {
        EXPECT_EQ(j, nullptr);
        continue;
      }
      ASSERT_NE(j, nullptr);
      // The joint has to skip bones without a body and connect to the first ancestor that has one.
      EXPECT_EQ(j->connectedBody.Get(), ParentBody(o));
    }
    EXPECT_GT(mass, 8.0f);
    EXPECT_LT(mass, 25.0f);
  }
}

}  // namespace
