// Before gtest: the manager has a member named TEST.
#include "flight/BallonManager.h"
// clang-format off
#include <gtest/gtest.h>

#include <filesystem>
// clang-format on

#include <cstdlib>
#include <memory>

#include "AssetFixture.h"
#include "boot/GameStatics.h"
#include "platform/io/Application.h"
#include "platform/services/Prefs.h"
#include "flight/DragRigidbody.h"
#include "flight/FigureRig.h"
#include "flight/FlightTypes.h"
#include "level/LevelTypes.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "shop/ShopTypes.h"

using namespace bf;
using namespace assets_test;

namespace {

// Draws the figures and templates into a real GL context (run under Xvfb). With BF_ART_SHOTS set
// to a folder, each view is also written there as a PNG to look at.
class ModelRenderTest : public ::testing::Test {
 protected:
  // One window serves the whole suite. A failed open leaves window null and keeps the reason in
  // openError, so that SetUp of each test can report it.
  static void SetUpTestSuite() {
    // The game may save while the figures fly: keep it out of the player's data folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-assets-render-XXXXXX").string();
    // dataDir is set only on success; the teardown relies on that and deletes nothing when it is
    // empty.
    if (mkdtemp(pattern.data())) dataDir = pattern;
    Application::SetPersistentDataPath(dataDir);
    Prefs::Reload();
    window = new Window();
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    s.targetFrameRate = 0;
    s.width = 1280;
    s.height = 720;
    s.highDpi = false;
    if (!window->Open(s, &openError)) {
      delete window;
      window = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
    Application::SetPersistentDataPath({});
    Prefs::Reload();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }
  static inline std::filesystem::path dataDir;
  // The types are registered before any template is loaded, and the manager gets its colours
  // before a test can spawn a balloon.
  void SetUp() override {
    ASSERT_TRUE(window) << "no GL window: " << openError;
    GameStatics::ResetAll();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterCanvasTypes();
    RegisterFlightTypes();
    RegisterLevelTypes();
    RegisterShopTypes();
    world = std::make_unique<World>();
    render = world->AddSystem<RenderSystem>(window);
    auto* manager = BallonManager::Instance();
    for (const char* c : {"Red", "Blue", "Yellow", "Green", "Pink", "Purple"})
      manager->listColor.push_back(Resources::Load<Material>(std::string("Materials/Balloons/") + c));
    SceneObject* sun = world->CreateObject("Sun");
    // Aims the light down and towards +z, the way the cameras at negative z look, so the sides
    // turned to them are lit.
    sun->GetTransform().LookAt(Vec3(0.35f, -0.7f, 0.6f));
    sun->AddComponent<Light>();
    SceneObject* env = world->CreateObject("Environment");
    auto* rs = env->AddComponent<RenderSettings>();
    rs->ambientSkyColor = Color(0.75f, 0.85f, 1.0f, 1);
    rs->ambientGroundColor = Color(0.55f, 0.5f, 0.45f, 1);
  }
  void TearDown() override {
    // The world goes first, while the game's statics and the shared window still exist. The render
    // and camera pointers lead into it and must not be used after this.
    world.reset();
    GameStatics::ResetAll();
  }

  // Also repoints the camera member, so later calls of Rgb project through the newest camera.
  Camera* AddCamera(const Vec3& pos, float fov = 40.0f) {
    SceneObject* o = world->CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform().SetPosition(pos);
    camera = o->AddComponent<Camera>();
    camera->fieldOfView = fov;
    camera->skyTopColor = Color(0.35f, 0.65f, 1.0f, 1);
    camera->skyBottomColor = Color(0.85f, 0.95f, 1.0f, 1);
    return camera;
  }
  // The position is set after instantiation and replaces whatever root position the template had.
  // A missing template fails the test and returns nullptr, so callers that use the result must
  // check it.
  SceneObject* Spawn(const std::string& path, const Vec3& at) {
    auto t = Resources::Load<Template>(path);
    EXPECT_TRUE(t && t->Root()) << path;
    if (!t || !t->Root()) return nullptr;
    SceneObject* o = world->Instantiate(*t->Root());
    o->GetTransform().SetPosition(at);
    return o;
  }
  // Steps the world once, then copies the picture into pixels, width and height, which Rgb reads.
  // A failed ASSERT here leaves only this function; the calling test goes on.
  void Frame(const char* shot) {
    world->Step(1.0 / 60.0);
    ASSERT_TRUE(render->HasDevice());
    ASSERT_TRUE(render->ReadPixels(pixels, width, height));
    if (const char* dir = std::getenv("BF_ART_SHOTS")) render->SaveScreenshot(std::string(dir) + "/" + shot + ".png");
  }
  // Gives the colour, 0 to 255 per channel, at the pixel where a world point lands in the last
  // Frame, or -1 when it falls outside the picture. Call it after Frame and before the camera or
  // the objects move. The parameter hides the world member.
  Vec3 Rgb(const Vec3& world) const {
    Vec3 s = camera->WorldToScreenPoint(world);
    int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    if (x < 0 || y < 0 || x >= width || y >= height) return Vec3(-1);
    // Rows follow one another with four bytes per pixel: at width 1280, x = 10 and y = 2 start at
    // byte (2 * 1280 + 10) * 4 = 10280.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Vec3(p[0], p[1], p[2]);
  }

  static Window* window;
  static std::string openError;
  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};
Window* ModelRenderTest::window = nullptr;
std::string ModelRenderTest::openError;

// The three figures seen from the flight camera's side: each face shows dark eyes on a light
// head, and the outfit colours differ between the player and the rival.
TEST_F(ModelRenderTest, FiguresShowTheirFacesToTheCamera) {
  AddCamera(Vec3(0, 1.5f, -9.0f), 32.0f);
  struct Case {
    const char* path;
    float x;
    std::vector<int> head;  // from the model root
  };
  // Each path runs from the model root through the hips to the head: {0, 5, 0} leads to the hips
  // of the player and the rival, {0, 1, 0} to those of PlayerSD.
  const Case cases[] = {{"Models/Player", -2.4f, {0, 5, 0, 6, 0, 0, 4, 0}},
                        {"Models/PlayerSD", 0.0f, {0, 1, 0, 2, 0, 0, 0, 0}},
                        {"Models/Rival", 2.4f, {0, 5, 0, 6, 0, 0, 4, 0}}};
  std::vector<SceneObject*> heads;
  for (const Case& c : cases) {
    SceneObject* m = Spawn(c.path, Vec3(c.x, 0, 0));
    ASSERT_NE(m, nullptr);
    heads.push_back(ChildAt(m, c.head));
    ASSERT_NE(heads.back(), nullptr) << c.path;
  }
  // All three figures are spawned before this single frame, so every sample below comes from the
  // same picture.
  Frame("figures");
  for (SceneObject* head : heads) {
    SceneObject* eye = head->Find("EyeL");
    SceneObject* skin = head->Find("HeadMesh");
    ASSERT_TRUE(eye && skin);
    const Vec3 eyeRgb = Rgb(eye->GetTransform().Position());
    // a point on the forehead between the eyes, in front of the head centre
    const Vec3 c = skin->GetTransform().Position();
    // Half the world scale serves as the head's radius, which holds for a mesh one unit wide.
    const float r = skin->GetTransform().LossyScale().x * 0.5f;
    // The offset of -r in z moves the point from the head's centre to the surface facing the
    // camera; with r = 0.2 it is (0, -0.01, -0.2).
    const Vec3 cheekRgb = Rgb(c + Vec3(0, -r * 0.05f, -r));
    EXPECT_LT(eyeRgb.r + eyeRgb.g + eyeRgb.b, 200.0f) << "eye " << eyeRgb.r;
    EXPECT_GT(cheekRgb.r, 170.0f) << "skin";
    // Skin has more red than blue. Both sky colours set in AddCamera have more blue than red, so a
    // sample that missed the head and hit the sky does not pass as skin.
    EXPECT_GT(cheekRgb.r, cheekRgb.b);
  }
}

// Balloons in their colours, an obstacle course and the distance end, to look at.
TEST_F(ModelRenderTest, TemplatesDrawInTheirColours) {
  AddCamera(Vec3(0, 3.0f, -16.0f), 45.0f);
  SceneObject* b1 = Spawn("Templates/Balloon", Vec3(-6, 5, 0));
  SceneObject* b2 = Spawn("Templates/Balloon", Vec3(-4.5f, 5.5f, 0));
  ASSERT_TRUE(b1 && b2);
  for (SceneObject* b : {b1, b2}) b->GetChild(0)->GetTransform().SetLocalScale(Vec3(2));  // inflated
  Spawn("Templates/Coin", Vec3(-2, 5, 0));
  Spawn("Templates/Coin", Vec3(-0.8f, 5, 0));
  Spawn("Templates/Hazards/Spikes", Vec3(-3, 0, 0));
  Spawn("Templates/Hazards/Saw", Vec3(2, 4, 0));
  Spawn("Templates/Fan", Vec3(6, 0, 0));
  Spawn("Templates/Obstacles/Crates", Vec3(0.5f, 0, 0));
  Spawn("Templates/Teleporter", Vec3(-6, 1.5f, 0));
  Spawn("Templates/StartItems/StartPlatform", Vec3(-9, 0, 0));
  Spawn("Templates/Hazards/Water", Vec3(0, 0, 10));
  Frame("templates");
  // Sampled a little right of, below and in front of the balloon's centre, on the side turned to
  // the camera.
  const Vec3 balloon = Rgb(b1->GetChild(0)->GetTransform().Position() + Vec3(0.2f, -0.2f, -0.3f));
  // The three channels add up to at most 765, so 150 only rules out a nearly black sample.
  EXPECT_GT(balloon.r + balloon.g + balloon.b, 150.0f);
  // not the sky: the balloon is saturated
  EXPECT_GT(std::max({balloon.r, balloon.g, balloon.b}) - std::min({balloon.r, balloon.g, balloon.b}), 80.0f);

  // The first camera is removed at once so that the next frame has a single main camera. The
  // camera member is stale until AddCamera sets it again. The objects of the first view stay in
  // the world.
  world->DestroyImmediate(world->FindObjectByName("Main Camera"));
  AddCamera(Vec3(20, 9, -38), 50.0f);
  Spawn("Templates/EndDistance", Vec3(0, 0, 0));
  Frame("end");
}

// The figure on the ground gets balloons one by one through its own DragRigidbody, with the
// main scene's tuning: it is lifted off the ground and carried forward, balloons above it.
TEST_F(ModelRenderTest, BalloonsMadeByTheFigureLiftIt) {
  world->GetOrAddSystem<TweenSystem>();
  auto* manager = BallonManager::Instance();
  manager->distance = 1.0f;
  manager->speed = 0.3f;
  SceneObject* ground = world->CreateObject("Ground");
  // A box one unit high centred at -0.5 has its top at y = 0, the level the figure comes to rest
  // on; the scale set below stretches it to 60 by 12.
  ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>();
  auto* groundLook = ground->AddComponent<MeshRenderer>();
  groundLook->primitive = "box";
  groundLook->sharedMaterial = Resources::Load<Material>("Materials/Props/Grass");
  groundLook->castShadows = false;
  ground->GetTransform().SetLocalScale(Vec3(60, 1, 12));

  // Starts slightly above the ground so that the figure drops onto it rather than overlapping it.
  SceneObject* model = Spawn("Models/Player", Vec3(0, 0.3f, 0));
  ASSERT_NE(model, nullptr);
  SceneObject* hips = ChildAt(model, {0, 5, 0});
  auto* drag = ChildAt(model, {0, 0})->GetComponent<DragRigidbody>();
  ASSERT_TRUE(hips && drag);
  auto bodies = FigureRig::AttachmentBodies(hips, false);
  Camera* cam = AddCamera(Vec3(0, 4, -14), 45.0f);
  // One second of settling. The rest height is read after it, so the lift is measured from the
  // lying figure and not from the height it was spawned at.
  for (int f = 0; f < 60; ++f) world->Step(1.0 / 60.0);  // lies down first
  const float restY = hips->GetTransform().Position().y;
  // These are indices into bodies, whose order is hips, left hand, right hand, head, left foot,
  // right foot; the feet get no balloon.
  const int order[] = {3, 1, 2, 0};  // head, hands, hips
  float liftedAfterOne = 0;
  for (int n = 0; n < 4; ++n) {
    drag->AddBallon(bodies[static_cast<size_t>(order[n])].Get(), nullptr);
    // Each balloon has 90 frames, 1.5 seconds, to pull before the next one is added, which makes 6
    // seconds for the four. The camera follows the hips at a fixed depth so that the final picture
    // shows the figure wherever it has flown.
    for (int f = 0; f < 90; ++f) {
      world->Step(1.0 / 60.0);
      const Vec3 h = hips->GetTransform().Position();
      cam->GetTransform().SetPosition(Vec3(h.x, h.y + 2.5f, -14));
    }
    // Measured before the second balloon is added, so it shows what one balloon on the head can
    // lift alone.
    if (n == 0) liftedAfterOne = hips->GetTransform().Position().y - restY;
  }
  Frame("flight");
  EXPECT_GT(liftedAfterOne, 0.5f);
  // Read again because Frame has stepped the world once more since the loop.
  const Vec3 h = hips->GetTransform().Position();
  EXPECT_GT(h.y - restY, 2.0f);
  EXPECT_GT(h.x, 1.0f);
  // Each of the four AddBallon calls must have left exactly one entry in the manager's list.
  EXPECT_EQ(manager->list.size(), 4u);
}

}  // namespace
