/*
 * Builds a small figure from scene text and checks that its skin, its bones' renderers and its
 * particle effect work together. SetUp registers the component types, builds the objects and looks
 * up the parts; the tests then swap meshes and materials through CharacterSkin and read the result
 * back from the renderers. A failed ASSERT in SetUp keeps the test body from running, so the tests
 * use the pointers unchecked.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/render/CharacterSkin.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTypes.h"

namespace bf {
namespace {

// A figure as scene data: bones with renderers, a skin listing them, effects with bursts.
const char* kFigure = R"({"objects": [{
  "name": "Figure",
  "components": [{"type": "CharacterSkin", "parts": ["#Figure/Hips", "#Figure/Hips/Head"]}],
  "children": [
    {"name": "Hips", "components": [{"type": "MeshRenderer", "primitive": "capsule"}],
     "children": [{"name": "Head", "components": [{"type": "MeshRenderer", "primitive": "sphere"}]}]},
    {"name": "Confetti", "components": [{"type": "ParticleSystem", "playOnAwake": false, "shape": "Sphere",
      "bursts": [{"time": 0, "count": 25}], "startColors": ["#ff0000", "#00ff00"]}]}
  ]}]})";

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the build, which looks up components by the type names in the text.
    RegisterRenderTypes();
    std::vector<SceneObject*> roots;
    std::string error;
    ASSERT_TRUE(BuildObjectsFromText(world, kFigure, "Figure.json", &world.ActiveScene(), roots, error)) << error;
    ASSERT_EQ(roots.size(), 1u);
    figure = roots[0];
    skin = figure->GetComponent<CharacterSkin>();
    ASSERT_TRUE(skin);
    hips = figure->Find("Hips")->GetComponent<MeshRenderer>();
    head = figure->Find("Hips/Head")->GetComponent<MeshRenderer>();
  }
  World world;
  SceneObject* figure = nullptr;
  CharacterSkin* skin = nullptr;
  MeshRenderer* hips = nullptr;
  MeshRenderer* head = nullptr;
};

TEST_F(SkinTest, SetSkinSwapsEveryPartAndShareOneMaterial) {
  // The order of parts comes from the scene data and matters: mesh i of a skin goes to part i,
  // here hips first, then head.
  ASSERT_EQ(skin->parts.size(), 2u);
  EXPECT_EQ(skin->parts[0].Get(), hips);
  EXPECT_EQ(skin->parts[1].Get(), head);
  EXPECT_EQ(hips->GetMesh(), Primitives::Shared("capsule"));

  auto torso = Primitives::Box(Vec3(1, 2, 0.5f));
  auto helmet = Primitives::RoundedBox();
  auto gold = std::make_shared<Material>();
  gold->color = Color(1, 0.8f, 0.1f, 1);
  skin->SetSkin({torso, helmet}, gold);
  EXPECT_EQ(hips->GetMesh(), torso);
  EXPECT_EQ(head->GetMesh(), helmet);
  EXPECT_EQ(hips->SharedMaterial(), gold);
  EXPECT_EQ(head->SharedMaterial(), gold);
  EXPECT_EQ(skin->Meshes(), (std::vector<std::shared_ptr<Mesh>>{torso, helmet}));

  // A model with fewer parts hides the rest; a later full model shows them again.
  skin->SetSkin({torso}, gold);
  EXPECT_FALSE(head->Enabled());
  // Meshes() keeps one entry per part, so a part without a mesh shows as null and the list does
  // not get shorter.
  EXPECT_EQ(skin->Meshes()[1], nullptr);
  auto model = std::make_shared<SkinModel>();
  model->primitives = {"cylinder", "sphere"};
  // This overload takes a model that names primitives; the parts then hold the shared mesh of each
  // name, which the pointer comparisons below confirm.
  skin->SetSkin(model, gold);
  EXPECT_TRUE(head->Enabled());
  EXPECT_EQ(hips->GetMesh(), Primitives::Shared("cylinder"));
  EXPECT_EQ(head->GetMesh(), Primitives::Shared("sphere"));
}

TEST_F(SkinTest, CopiesPointAtTheirOwnBones) {
  SceneObject* copy = world.Instantiate(*figure);
  auto* copySkin = copy->GetComponent<CharacterSkin>();
  auto red = std::make_shared<Material>();
  copySkin->SetSkin({Primitives::Box(), Primitives::Box()}, red);
  // The copied part references must lead to the copy's own renderers. If they still led to the
  // original's, SetSkin on the copy would have changed the original figure.
  EXPECT_EQ(copySkin->parts[0].Get(), copy->Find("Hips")->GetComponent<MeshRenderer>());
  EXPECT_EQ(hips->GetMesh(), Primitives::Shared("capsule")) << "the original keeps its skin";
  EXPECT_NE(hips->SharedMaterial(), red);
}

TEST_F(SkinTest, SceneFieldsReachTheParticleSystem) {
  auto* fx = figure->Find("Confetti")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(fx);
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_EQ(fx->shape, ParticleShape::Sphere);
  ASSERT_EQ(fx->startColors.size(), 2u);
  fx->Play();
  // Play() itself emits the burst at time 0, so the 25 particles are there before any simulation
  // step.
  EXPECT_EQ(fx->ParticleCount(), 25);
  // Each particle takes one of the two listed colours whole; a blend of red and green would fail.
  for (const auto& p : fx->Particles())
    EXPECT_TRUE(p.color == Color(1, 0, 0, 1) || p.color == Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace bf
