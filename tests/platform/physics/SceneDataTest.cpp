/*
 * Builds a two-part figure from scene text, checks that the physics values arrive in the
 * components, then copies the figure and writes one component back. The central concern is
 * references: a joint names its connected body by object, and a copy has to refer to its own
 * parts. The steps after copying show that both figures simulate side by side.
 */
#include "PhysicsFixture.h"
#include "platform/core/SceneFile.h"
#include "platform/physics/CharacterJoint.h"

using namespace bf;
using bf::test::PhysicsFixture;

namespace {

class SceneDataTest : public PhysicsFixture {};

TEST_F(SceneDataTest, PhysicsComponentsLoadFromSceneFilesAndCopyWithTemplates) {
  const char* text = R"({"objects": [ {
    "name": "Figure", "position": [0, 5, 0],
    "components": [ {"type": "Rigidbody", "mass": 3, "constraints": ["FreezePositionZ", "FreezeRotationX"],
                     "isKinematic": true},
                    {"type": "BoxCollider", "size": [1, 2, 1], "friction": 0.2} ],
    "children": [ {
      "name": "Arm", "position": [1, 0, 0],
      "components": [ {"type": "Rigidbody", "mass": 1},
                      {"type": "CapsuleCollider", "radius": 0.1, "height": 1, "direction": 0, "isTrigger": false},
                      {"type": "SpringJoint", "connectedBody": "#Figure", "spring": 10000, "damper": -2000,
                       "maxDistance": 0.5},
                      {"type": "CharacterJoint", "connectedBody": "#Figure", "lowTwistLimit": -5} ] } ] } ]})";
  std::vector<SceneObject*> roots;
  std::string error;
  // The checks below need the objects, so a failed build ends the test and prints the loader's
  // error.
  ASSERT_TRUE(BuildObjectsFromText(world, text, "figure.json", &world.ActiveScene(), roots, error)) << error;
  SceneObject* fig = roots.at(0);
  auto* rb = fig->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass, 3.0f);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_TRUE(HasFlag(rb->constraints, ERigidbodyConstraints::FreezePositionZ));
  EXPECT_TRUE(HasFlag(rb->constraints, ERigidbodyConstraints::FreezeRotationX));
  EXPECT_FALSE(HasFlag(rb->constraints, ERigidbodyConstraints::FreezePositionY));
  EXPECT_FLOAT_EQ(fig->GetComponent<BoxCollider>()->size.y, 2.0f);
  SceneObject* arm = fig->GetChild(0);
  auto* spring = arm->GetComponent<SpringJoint>();
  // The text names the object as #Figure; the joint must end up with that object's Rigidbody.
  EXPECT_EQ(spring->ConnectedBody(), rb);
  // A negative damper has to survive loading unchanged.
  EXPECT_FLOAT_EQ(spring->damper, -2000.0f);
  EXPECT_FLOAT_EQ(arm->GetComponent<CharacterJoint>()->lowTwistLimit, -5.0f);

  // A copy's joints point at the copy's bodies and simulate on their own.
  SceneObject* copy = world.Instantiate(*fig);
  copy->GetTransform().SetPosition({10, 5, 0});
  // Were the reference copied as it stands, the copy's arm would hang on the first figure's body.
  EXPECT_EQ(copy->GetChild(0)->GetComponent<SpringJoint>()->ConnectedBody(), copy->GetComponent<Rigidbody>());
  Step(10);
  // Two figures with two bodies each.
  EXPECT_EQ(physics->BodyCount(), 4);
  // The copied root is kinematic as well, so its arm's joints cannot drag it from x = 10.
  EXPECT_NEAR(copy->GetTransform().Position().x, 10.0f, 1e-5f);

  const TypeInfo* t = TypeRegistry::Find("Rigidbody");
  ASSERT_NE(t, nullptr);
  // The flags are written back as names, and since JSON arrays compare in order, the order of the
  // names matters too.
  EXPECT_EQ(t->Write(rb)["constraints"], Json::parse(R"(["FreezePositionZ", "FreezeRotationX"])"));
}

}  // namespace
