/*
 * Checks mesh geometry, meshes and materials loaded from JSON, and how renderers share materials.
 * The primitive tests build shapes in memory and measure their triangles and bounds. The asset
 * tests write files into a temporary folder, point the static Resources root at it and load them
 * by path without the extension, then restore the root and delete the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTypes.h"

namespace bf {
namespace {

// Every triangle must face the way its vertices' normals say (outward), or the renderer's
// back-face culling eats it.
void ExpectFacingOutward(const Mesh& m, const char* name) {
  const auto& p = m.Positions();
  const auto& n = m.Normals();
  const auto& idx = m.Indices();
  // An empty mesh would pass the loops below without a single check. A failed ASSERT here leaves
  // only this helper, so the calling test goes on to its next shape.
  ASSERT_FALSE(idx.empty()) << name;
  ASSERT_EQ(idx.size() % 3, 0u) << name;
  ASSERT_EQ(p.size(), n.size()) << name;
  for (size_t i = 0; i < idx.size(); i += 3) {
    // The cross product of two edges gives the side the winding faces: (0,0,0), (1,0,0), (0,1,0)
    // gives +z. A triangle without area gives zero and fails too.
    Vec3 f = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
    // The sum is not divided by three because only the sign of the dot product matters.
    Vec3 avg = n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]];
    ASSERT_GT(glm::dot(f, avg), 0.0f) << name << " triangle " << i / 3;
  }
  for (const Vec3& v : n) ASSERT_NEAR(glm::length(v), 1.0f, 1e-4f) << name;
}

TEST(Primitives, EveryShapeFacesOutwardWithItsStatedExtent) {
  struct Case {
    const char* name;
    Vec4 params;
    Vec3 min, max;
  };
  // What params mean depends on the shape, and shapes are centred on the origin. The capsule's
  // height of 2 includes its caps, so y ends at 1; the torus reaches 1 + 0.25 = 1.25 sideways but
  // only 0.25 up.
  const Case cases[] = {
      {"box", {2, 1, 4, 0}, {-1, -0.5f, -2}, {1, 0.5f, 2}},
      {"sphere", {0.5f, 0, 0, 0}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"capsule", {0.5f, 2, 0, 0}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"cylinder", {0.5f, 2, 0, 0}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"cone", {1, 3, 0, 0}, {-1, -1.5f, -1}, {1, 1.5f, 1}},
      {"plane", {10, 4, 0, 0}, {-5, 0, -2}, {5, 0, 2}},
      {"torus", {1, 0.25f, 0, 0}, {-1.25f, -0.25f, -1.25f}, {1.25f, 0.25f, 1.25f}},
      {"roundedbox", {2, 1, 1, 0.2f}, {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}},
      {"quad", {2, 1, 0, 0}, {-1, -0.5f, 0}, {1, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    auto m = Primitives::Make(c.name, c.params);
    ASSERT_TRUE(m) << c.name;
    ExpectFacingOutward(*m, c.name);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(m->BoundsMin()[a], c.min[a], 2e-3f) << c.name << " axis " << a;
      EXPECT_NEAR(m->BoundsMax()[a], c.max[a], 2e-3f) << c.name << " axis " << a;
    }
  }
  EXPECT_EQ(Primitives::Make("teapot"), nullptr);
  // Compares pointers: asking twice for a name must return the same mesh object, not an equal one.
  EXPECT_EQ(Primitives::Shared("sphere"), Primitives::Shared("sphere"));
}

TEST(Primitives, RoundedBoxCornersAreRound) {
  auto m = Primitives::RoundedBox(Vec3(2), 0.5f, 4);
  // Nothing reaches the sharp corner; the farthest points sit on the corner sphere.
  float farthest = 0;
  for (const Vec3& p : m->Positions()) farthest = std::max(farthest, glm::length(p));
  // The half size is 1 and the radius 0.5, so the corner sphere's centre is at (0.5, 0.5, 0.5),
  // 0.866 from the middle. Adding the radius gives 1.366, against 1.732 for a sharp corner.
  EXPECT_NEAR(farthest, std::sqrt(3.0f) * 0.5f + 0.5f, 1e-3f);
  EXPECT_LT(farthest, std::sqrt(3.0f) - 0.1f);
}

class MeshAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    // The process id keeps test processes running at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("bf_render_mesh_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Meshes");
    std::filesystem::create_directories(dir / "Materials");
    previousRoot = Resources::Root();
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // Load. It does not create folders; rel must lie in one that SetUp made.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
  std::string previousRoot;
};

TEST_F(MeshAssetTest, MeshesFromDataAndPrimitivesByName) {
  Write("Meshes/Wedge.json",
        R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})");
  Write("Meshes/Pole.json", R"({"type": "Mesh", "primitive": "cylinder", "params": [0.1, 6, 0, 0]})");
  Write("Meshes/Broken.json", R"({"type": "Mesh", "vertices": [[0,0,0]], "triangles": [0,1,2]})");
  World world;
  auto wedge = Resources::Load<Mesh>("Meshes/Wedge");
  ASSERT_TRUE(wedge);
  EXPECT_EQ(wedge->Indices().size(), 3u);
  // Normals are worked out from the winding when the data has none.
  EXPECT_NEAR(wedge->Normals()[0].z, 1.0f, 1e-5f);
  auto pole = Resources::Load<Mesh>("Meshes/Pole");
  ASSERT_TRUE(pole);
  // Params 0.1 and 6 are radius and full height, so the top is at 6 / 2 = 3.
  EXPECT_NEAR(pole->BoundsMax().y, 3.0f, 1e-4f);
  EXPECT_NEAR(pole->BoundsMax().x, 0.1f, 1e-4f);
  {
    LogCapture log;
    auto broken = Resources::Load<Mesh>("Meshes/Broken");
    // Bad indices do not make the load fail: with one vertex, indices 1 and 2 are out of range,
    // and the result is a mesh without triangles plus a log message.
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->Indices().empty());
    EXPECT_TRUE(log.Contains("out of range"));
  }
}

TEST_F(MeshAssetTest, RendererMaterialsAreSharedUntilOneAsksForItsOwn) {
  Write("Materials/Red.json", R"({"type": "Material", "color": "#ff0000", "smoothness": 0.7})");
  World world;
  auto red = Resources::Load<Material>("Materials/Red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->color, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(red->smoothness, 0.7f);

  auto* a = world.CreateObject("A")->AddComponent<MeshRenderer>();
  auto* b = world.CreateObject("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(red);
  b->SetSharedMaterial(red);
  // GetMaterial() gives b a material of its own before the write, so neither red nor a, which
  // still uses it, changes colour.
  b->GetMaterial().color = Color(0, 1, 0, 1);
  EXPECT_EQ(a->DrawMaterial().color, Color(1, 0, 0, 1));
  EXPECT_EQ(red->color, Color(1, 0, 0, 1));
  EXPECT_EQ(b->DrawMaterial().color, Color(0, 1, 0, 1));
  // A copy of a renderer with its own material does not share it with the original.
  auto* c = world.Instantiate(*b->Owner())->GetComponent<MeshRenderer>();
  c->GetMaterial().color = Color(0, 0, 1, 1);
  EXPECT_EQ(b->DrawMaterial().color, Color(0, 1, 0, 1));
  // Sharing again drops the own copy.
  b->SetSharedMaterial(red);
  // b has to make a new copy here; writing straight into the shared material would turn red
  // yellow.
  b->GetMaterial().color = Color(1, 1, 0, 1);
  EXPECT_EQ(red->color, Color(1, 0, 0, 1));

  a->primitive = "box";
  ASSERT_TRUE(a->GetMesh());
  EXPECT_EQ(a->GetMesh(), Primitives::Shared("box"));
  // A mesh set directly wins over the primitive name, which is still "box".
  a->SetMesh(Primitives::Sphere());
  EXPECT_NE(a->GetMesh(), Primitives::Shared("box"));
}

}  // namespace
}  // namespace bf
