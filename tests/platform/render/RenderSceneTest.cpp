#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/canvas/DrawList.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/Window.h"

namespace bf {
namespace {

struct Rgb {
  int r, g, b;
};

// Renders into a real GL context (run under Xvfb) and reads pixels back.
class RenderSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window = new Window();
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    s.targetFrameRate = 0;
    std::string error;
    if (!window->Open(s, &error)) {
      delete window;
      window = nullptr;
      openError = error;
    }
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(window) << "no GL window: " << openError;
    world = std::make_unique<World>();
    render = world->AddSystem<RenderSystem>(window);
  }
  void TearDown() override { world.reset(); }

  Camera* AddCamera(const Vec3& pos, const Vec3& euler) {
    SceneObject* o = world->CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->skyTopColor = Color(0.2f, 0.4f, 0.9f, 1);
    c->skyBottomColor = Color(0.9f, 0.95f, 1.0f, 1);
    return c;
  }
  MeshRenderer* AddMesh(const char* primitive, const Vec3& pos, const Color& color, const Vec3& scale = Vec3(1)) {
    SceneObject* o = world->CreateObject(primitive);
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = primitive;
    r->GetMaterial().color = color;
    return r;
  }
  Light* AddLight(const Vec3& direction) {
    SceneObject* o = world->CreateObject("Sun");
    o->GetTransform().LookAt(direction);
    return o->AddComponent<Light>();
  }
  void Frame() {
    world->Step(1.0 / 60.0);
    ASSERT_TRUE(render->HasDevice());
    ASSERT_TRUE(render->ReadPixels(pixels, width, height));
  }
  Rgb At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb At(const Vec3& screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
  // One interface quad from a to b (pixels) as a batch of its own.
  static void AddQuad(DrawList2D& ui, Vec2 a, Vec2 b, Color c, std::shared_ptr<Image> img, Vec4 clip = Vec4(0)) {
    uint32_t base = static_cast<uint32_t>(ui.vertices.size());
    ui.vertices.push_back({a, {0, 0}, c});
    ui.vertices.push_back({{b.x, a.y}, {1, 0}, c});
    ui.vertices.push_back({b, {1, 1}, c});
    ui.vertices.push_back({{a.x, b.y}, {0, 1}, c});
    UiBatch batch;
    batch.image = std::move(img);
    batch.clip = clip;
    batch.firstIndex = static_cast<uint32_t>(ui.indices.size());
    batch.indexCount = 6;
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + i);
    ui.batches.push_back(batch);
  }
  static void ExpectColor(Rgb got, Color want, int tolerance, const char* where) {
    EXPECT_NEAR(got.r, want.r * 255, tolerance) << where;
    EXPECT_NEAR(got.g, want.g * 255, tolerance) << where;
    EXPECT_NEAR(got.b, want.b * 255, tolerance) << where;
  }

  static Window* window;
  static std::string openError;
  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};
Window* RenderSceneTest::window = nullptr;
std::string RenderSceneTest::openError;

TEST_F(RenderSceneTest, SkyBoxAndInterfaceLandWhereExpected) {
  Camera* cam = AddCamera(Vec3(0, 0, -10), Vec3(0));
  AddLight(Vec3(0.3f, -0.6f, 1.0f));
  AddMesh("box", Vec3(0), Color(0.9f, 0.05f, 0.05f, 1), Vec3(2));

  DrawList2D ui;
  auto quad = [&](Vec2 a, Vec2 b, Color c, std::shared_ptr<Image> img) { AddQuad(ui, a, b, c, img); };
  auto magenta = std::make_shared<Image>();
  magenta->width = magenta->height = 2;
  magenta->rgba = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
  quad({0, 0}, {60, 60}, Color(0, 1, 0, 1), nullptr);                    // top-left, plain colour
  quad({480, 900}, {540, 960}, Color(1, 1, 1, 1), magenta);             // bottom-right, textured
  quad({0, 900}, {60, 960}, Color(1, 1, 1, 0.5f), nullptr);              // bottom-left, half alpha
  render->SetInterfaceDrawList(&ui);
  Frame();
  ASSERT_EQ(width, Screen::Width());
  ASSERT_EQ(height, Screen::Height());

  // Sky: a gradient from the top colour to the bottom colour.
  auto skyAt = [&](int y) {
    float t = (height - y - 0.5f) / height;
    return glm::mix(cam->skyBottomColor, cam->skyTopColor, t);
  };
  ExpectColor(At(270, 100), skyAt(100), 3, "sky near the top");
  ExpectColor(At(400, 700), skyAt(700), 3, "sky lower down");
  EXPECT_LT(At(270, 100).r + 40, At(400, 700).r) << "the top is the deeper blue";

  Rgb centre = At(270, 480);
  EXPECT_GT(centre.r, 120);
  EXPECT_LT(centre.g, 50);
  EXPECT_LT(centre.b, 50);
  // The box's edges are where the camera math says they are.
  Vec3 rightEdge = cam->WorldToScreenPoint(Vec3(1, 0, -1));
  EXPECT_GT(At(rightEdge - Vec3(4, 0, 0)).r, 120);
  ExpectColor(At(rightEdge + Vec3(4, 0, 0)), skyAt(static_cast<int>(rightEdge.y)), 3, "just right of the box");

  ExpectColor(At(30, 30), Color(0, 1, 0, 1), 1, "plain interface quad");
  ExpectColor(At(510, 930), Color(1, 0, 1, 1), 1, "textured interface quad");
  ExpectColor(At(30, 930), glm::mix(skyAt(930), Color(1), 0.5f), 3, "half-transparent quad over the sky");
}

TEST_F(RenderSceneTest, DirectionalLightCastsSoftShadowsOnTheGround) {
  Camera* cam = AddCamera(Vec3(0, 20, 0), Vec3(90, 0, 0));  // straight down
  Light* sun = AddLight(glm::normalize(Vec3(1, -1, 0)));
  sun->shadowStrength = 0.8f;
  AddMesh("plane", Vec3(0), Color(0.8f, 0.8f, 0.8f, 1), Vec3(4, 1, 4));
  AddMesh("box", Vec3(0, 2, 0), Color(0.2f, 0.2f, 0.9f, 1));
  Frame();
  // The box (1 unit, from 1.5 to 2.5 high) throws its shadow 1.5 to 2.5 units along +x.
  Rgb shadowed = At(cam->WorldToScreenPoint(Vec3(2, 0, 0)));
  Rgb lit = At(cam->WorldToScreenPoint(Vec3(-2, 0, 0)));
  EXPECT_GT(lit.r, shadowed.r + 40) << "lit " << lit.r << " shadowed " << shadowed.r;
  EXPECT_NEAR(lit.r, lit.b, 3) << "grey ground stays grey";

  sun->shadows = ShadowMode::None;
  Frame();
  Rgb noShadow = At(cam->WorldToScreenPoint(Vec3(2, 0, 0)));
  EXPECT_NEAR(noShadow.r, lit.r, 3);
}

// Shadows on what casts shadows itself: a box's shadow on a platform that casts too, and the
// platform's own top left lit. The platform is large enough to be sorted triangle by triangle.
TEST_F(RenderSceneTest, CastersTakeTheShadowsOfOthers) {
  Camera* cam = AddCamera(Vec3(0, 20, 0), Vec3(90, 0, 0));  // straight down
  AddLight(glm::normalize(Vec3(1, -1, 0)))->shadowStrength = 0.8f;
  AddMesh("box", Vec3(0), Color(0.8f, 0.8f, 0.8f, 1), Vec3(10, 1, 10));  // top at 0.5
  AddMesh("sphere", Vec3(0, 3, 0), Color(0.2f, 0.2f, 0.9f, 1));
  auto topAt = [&](float x, float z) { return At(cam->WorldToScreenPoint(Vec3(x, 0.5f, z))).r; };
  Frame();
  // The ball (2.5 to 3.5 high) throws its shadow 2 to 3 units along +x.
  const int lit = topAt(-2.5f, 0), shadowed = topAt(2.5f, 0);
  EXPECT_GT(lit, shadowed + 40) << "lit " << lit << " shadowed " << shadowed;
  for (float x : {-4.0f, 4.0f})
    for (float z : {-4.0f, 4.0f}) EXPECT_NEAR(topAt(x, z), lit, 3) << "the platform's top at " << x << ", " << z;
}

// Neighbouring interface batches that share image and clip go in one draw; a change of clip
// still cuts where it should.
TEST_F(RenderSceneTest, InterfaceRunsDrawTogetherAndKeepTheirClips) {
  AddCamera(Vec3(0, 0, -10), Vec3(0));
  DrawList2D ui;
  auto quad = [&](Vec2 a, Vec2 b, Color c, Vec4 clip) { AddQuad(ui, a, b, c, nullptr, clip); };
  const Vec4 none(0), leftHalf(0, 0, 270, 960);
  quad({0, 0}, {100, 100}, Color(1, 0, 0, 1), none);
  quad({100, 0}, {200, 100}, Color(0, 1, 0, 1), none);
  quad({200, 0}, {300, 100}, Color(0, 0, 1, 1), none);
  quad({200, 200}, {340, 300}, Color(1, 1, 0, 1), leftHalf);  // its right part is clipped away
  quad({0, 400}, {100, 500}, Color(1, 0, 1, 1), none);
  render->SetInterfaceDrawList(&ui);
  Frame();
  EXPECT_EQ(render->Stats().interfaceBatches, 3) << "three plain quads, the clipped one, the last";
  ExpectColor(At(50, 50), Color(1, 0, 0, 1), 1, "first of the run");
  ExpectColor(At(150, 50), Color(0, 1, 0, 1), 1, "second of the run");
  ExpectColor(At(250, 50), Color(0, 0, 1, 1), 1, "third of the run");
  ExpectColor(At(250, 250), Color(1, 1, 0, 1), 1, "clipped quad inside its clip");
  EXPECT_FALSE(At(300, 250).r > 240 && At(300, 250).g > 240 && At(300, 250).b < 30) << "clipped away";
  ExpectColor(At(50, 450), Color(1, 0, 1, 1), 1, "after the clipped quad");
}

// The shadow map is drawn again only when a caster or the light changes, and then shows the change.
TEST_F(RenderSceneTest, ShadowsFollowEveryChangeOfTheirCasters) {
  Camera* cam = AddCamera(Vec3(0, 20, 0), Vec3(90, 0, 0));  // straight down
  Light* sun = AddLight(glm::normalize(Vec3(1, -1, 0)));
  sun->shadowStrength = 0.8f;
  // The ground only receives, as in the levels: with the box off nothing casts.
  AddMesh("plane", Vec3(0), Color(0.8f, 0.8f, 0.8f, 1), Vec3(4, 1, 4))->castShadows = false;
  MeshRenderer* box = AddMesh("box", Vec3(0, 2, 0), Color(0.2f, 0.2f, 0.9f, 1));
  auto groundAt = [&](float x, float z = 0) { return At(cam->WorldToScreenPoint(Vec3(x, 0, z))).r; };
  Frame();
  const int lit = groundAt(-2), shadowed = groundAt(2);
  ASSERT_GT(lit, shadowed + 40);
  EXPECT_EQ(render->Stats().shadowPasses, 0) << "the read-back frame keeps the map";

  struct Case {
    const char* change;
    std::function<void()> apply;
    float shadowX, shadowZ;  // where the box's shadow falls on the ground; NAN for nowhere
    float litX;
  };
  const Case cases[] = {
      {"box moved", [&] { box->GetTransform().SetPosition(Vec3(-3, 2, 0)); }, -1, 0, 2},
      {"box switched off", [&] { box->Owner()->SetActive(false); }, NAN, 0, -1},
      {"box back", [&] { box->Owner()->SetActive(true); }, -1, 0, 2},
      {"light turned", [&] { sun->GetTransform().LookAt(glm::normalize(Vec3(-1, -1, 0))); }, -5, 0, -1},
      {"box grown", [&] { box->GetTransform().SetLocalScale(Vec3(1, 1, 5)); }, -5, 2, -1},
  };
  for (const Case& c : cases) {
    c.apply();
    world->Step(1.0 / 60.0);
    EXPECT_EQ(render->Stats().shadowPasses, 1) << c.change;
    ASSERT_TRUE(render->ReadPixels(pixels, width, height));
    if (std::isnan(c.shadowX)) {
      EXPECT_NEAR(groundAt(2), lit, 6) << c.change << ": no shadow left behind";
    } else {
      EXPECT_NEAR(groundAt(c.shadowX, c.shadowZ), shadowed, 12) << c.change;
    }
    EXPECT_NEAR(groundAt(c.litX), lit, 6) << c.change;
  }
}

// With the camera and light held, one box sliding every frame and one standing: both shadows are
// right in every frame, and the standing one follows when it moves at last.
TEST_F(RenderSceneTest, MovingAndStandingCastersBothShadowEveryFrame) {
  Camera* cam = AddCamera(Vec3(0, 20, 0), Vec3(90, 0, 0));  // straight down
  AddLight(glm::normalize(Vec3(1, -1, 0)))->shadowStrength = 0.8f;
  AddMesh("plane", Vec3(0), Color(0.8f, 0.8f, 0.8f, 1), Vec3(4, 1, 4))->castShadows = false;
  MeshRenderer* standing = AddMesh("box", Vec3(-3, 2, 6), Color(0.2f, 0.2f, 0.9f, 1));
  MeshRenderer* sliding = AddMesh("box", Vec3(0, 2, 3), Color(0.2f, 0.2f, 0.9f, 1));
  auto groundAt = [&](float x, float z) { return At(cam->WorldToScreenPoint(Vec3(x, 0, z))).r; };
  Frame();
  const int lit = groundAt(-5, 0), shadowed = groundAt(2, 3);
  ASSERT_GT(lit, shadowed + 40);
  // Each box throws its shadow two units along +x.
  for (float z : {1.0f, -1.0f, -3.0f, -5.0f}) {
    sliding->GetTransform().SetPosition(Vec3(0, 2, z));
    Frame();
    EXPECT_NEAR(groundAt(2, z), shadowed, 12) << "sliding box at z " << z;
    EXPECT_NEAR(groundAt(2, z + 2), lit, 6) << "its shadow of the frame before is gone, z " << z;
    EXPECT_NEAR(groundAt(-1, 6), shadowed, 12) << "standing box, sliding one at z " << z;
  }
  standing->GetTransform().SetPosition(Vec3(-3, 2, 2));
  Frame();
  EXPECT_NEAR(groundAt(-1, 2), shadowed, 12) << "the standing box moved";
  EXPECT_NEAR(groundAt(-1, 6), lit, 6) << "its old shadow is gone";
  EXPECT_NEAR(groundAt(2, -5), shadowed, 12) << "the sliding box where it stopped";
}

// A caster moving every frame costs a shadow pass every shadowRedrawFrames frames, and the
// frames between read the newest map: the shadow is never more than that many frames behind.
TEST_F(RenderSceneTest, MovingCastersRedrawTheirShadowsAtTheSetPace) {
  Camera* cam = AddCamera(Vec3(0, 20, 0), Vec3(90, 0, 0));  // straight down
  AddLight(glm::normalize(Vec3(1, -1, 0)))->shadowStrength = 0.8f;
  auto* settings = world->CreateObject("RenderSettings")->AddComponent<RenderSettings>();
  AddMesh("plane", Vec3(0), Color(0.8f, 0.8f, 0.8f, 1), Vec3(4, 1, 4))->castShadows = false;
  MeshRenderer* sliding = AddMesh("box", Vec3(0, 2, 3), Color(0.2f, 0.2f, 0.9f, 1));
  auto groundAt = [&](float x, float z) { return At(cam->WorldToScreenPoint(Vec3(x, 0, z))).r; };
  Frame();
  const int lit = groundAt(-5, 0), shadowed = groundAt(2, 3);
  ASSERT_GT(lit, shadowed + 40);
  for (int every : {1, 2, 3}) {
    settings->shadowRedrawFrames = every;
    std::vector<int> passes;
    float z = 3;
    for (int f = 0; f < 6; ++f) {
      z -= 0.25f;
      sliding->GetTransform().SetPosition(Vec3(0, 2, z));
      world->Step(1.0 / 60.0);
      passes.push_back(render->Stats().shadowPasses);
    }
    int drawn = 0;
    for (int p : passes) drawn += p;
    EXPECT_EQ(drawn, 6 / every) << "every " << every;
    // The box stops: within that many frames its shadow is where it stands.
    for (int f = 0; f < every; ++f) world->Step(1.0 / 60.0);
    ASSERT_TRUE(render->ReadPixels(pixels, width, height));
    EXPECT_NEAR(groundAt(2, z), shadowed, 12) << "every " << every;
    EXPECT_NEAR(groundAt(2, z + 1.5f), lit, 6) << "every " << every << ": the old shadow is gone";
  }
}

TEST_F(RenderSceneTest, LinesParticlesAndLabelsShowUp) {
  Camera* cam = AddCamera(Vec3(0, 0, -10), Vec3(0));
  AddLight(Vec3(0, -1, 1));
  SceneObject* s = world->CreateObject("String");
  auto* line = s->AddComponent<LineRenderer>();
  line->positions = {Vec3(-3, -3, 0), Vec3(-3, 3, 0)};
  line->SetWidth(0.3f);
  line->SetColor(Color(1, 1, 1, 1));

  SceneObject* fx = world->CreateObject("Fx");
  fx->SetActive(false);
  fx->GetTransform().SetPosition(Vec3(2, 2, 0));
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startSpeed = Vec2(0, 0);
  ps->startSize = Vec2(1, 1);
  ps->startLifetime = Vec2(100, 100);
  ps->shapeRadius = 0;
  ps->roundParticles = false;
  ps->startColor = Color(1, 1, 0, 1);
  fx->SetActive(true);
  ps->Emit(1);

  SceneObject* label = world->CreateObject("Metres");
  label->GetTransform().SetPosition(Vec3(0, -2, 0));
  auto* text = label->AddComponent<TextLabel3D>();
  text->text = "MMM";
  text->characterSize = 1.5f;
  text->color = Color(0, 0, 0, 1);
  text->shadow = false;
  Frame();

  ExpectColor(At(cam->WorldToScreenPoint(Vec3(-3, 0, 0))), Color(1, 1, 1, 1), 2, "line");
  ExpectColor(At(cam->WorldToScreenPoint(Vec3(2, 2, 0))), Color(1, 1, 0, 1), 2, "square particle");
  EXPECT_EQ(render->Stats().particles, 1);
  // Dark glyph pixels inside the label's box, none outside it.
  Vec3 a = cam->WorldToScreenPoint(Vec3(-2, -1.2f, 0)), b = cam->WorldToScreenPoint(Vec3(2, -2.8f, 0));
  auto darkIn = [&](const Vec3& from, const Vec3& to) {
    int n = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
        if (At(x, y).r < 60) ++n;
    return n;
  };
  EXPECT_GT(darkIn(a, b), 200) << "label glyphs";
  Vec3 up = cam->WorldToScreenPoint(Vec3(0, 3, 0)) - cam->WorldToScreenPoint(Vec3(0));
  EXPECT_EQ(darkIn(a + up, b + up), 0) << "nothing dark above the label";
  EXPECT_GT(render->Stats().textQuads, 0);
}

TEST_F(RenderSceneTest, OutlinedLinesDrawTheirOutlineBeneathEveryLineInOneDraw) {
  // Two crossing strings with dark outlines: each line shows its colour on its axis and its
  // outline either side, and where they cross no outline covers a line.
  Camera* cam = AddCamera(Vec3(0, 0, -10), Vec3(0));
  AddLight(Vec3(0, -1, 1));
  const Color core(0.9f, 0.9f, 0.2f, 1.0f), edge(0.1f, 0.1f, 0.3f, 1.0f);
  std::vector<LineRenderer*> lines;
  for (const auto& ends : {std::pair{Vec3(0, -3, 0), Vec3(0, 3, 0)}, std::pair{Vec3(-2, 0, 0), Vec3(2, 0, 0)}}) {
    auto* line = world->CreateObject("String")->AddComponent<LineRenderer>();
    line->positions = {ends.first, ends.second};
    line->SetWidth(0.3f);
    line->SetColor(core);
    line->outlineWidth = 0.9f;
    line->outlineColor = edge;
    lines.push_back(line);
  }
  Frame();
  ExpectColor(At(cam->WorldToScreenPoint(Vec3(0, 1.5f, 0))), core, 2, "the line on its axis");
  ExpectColor(At(cam->WorldToScreenPoint(Vec3(-0.3f, 1.5f, 0))), edge, 2, "its outline on one side");
  ExpectColor(At(cam->WorldToScreenPoint(Vec3(0.3f, 1.5f, 0))), edge, 2, "and on the other");
  ExpectColor(At(cam->WorldToScreenPoint(Vec3(0, 0, 0))), core, 2, "no outline over a line where they cross");
  ExpectColor(At(cam->WorldToScreenPoint(Vec3(1.0f, 0, 0))), core, 2, "the other line");
  const Rgb past = At(cam->WorldToScreenPoint(Vec3(-0.6f, 1.5f, 0))), sky = At(cam->WorldToScreenPoint(Vec3(3, 1.5f, 0)));
  EXPECT_NEAR(past.r, sky.r, 2) << "the sky past the outline";
  EXPECT_NEAR(past.b, sky.b, 2) << "the sky past the outline";
  EXPECT_EQ(render->Stats().lineSegments, 2) << "outlines are not counted as lines";
  const int outlined = render->Stats().drawCalls;
  for (LineRenderer* l : lines) l->outlineWidth = 0.0f;
  Frame();
  EXPECT_EQ(render->Stats().drawCalls, outlined) << "outlines cost no draw of their own";
  ExpectColor(At(cam->WorldToScreenPoint(Vec3(0.3f, 1.5f, 0))), Color(sky.r / 255.0f, sky.g / 255.0f, sky.b / 255.0f, 1),
              2, "without its outline the line is bare");
}

// The distance run's metre tiles: a number with the coin inline, and a darker copy of it just
// behind (created second, as in the tile template).
TEST_F(RenderSceneTest, MetreLabelsDrawTheInlineCoinInItsColours) {
  Camera* cam = AddCamera(Vec3(0, 0, -10), Vec3(0));
  auto addLabel = [&](const char* name, const Vec3& pos, Color color) {
    SceneObject* o = world->CreateObject(name);
    o->GetTransform().SetPosition(pos);
    auto* t = o->AddComponent<TextLabel3D>();
    t->text = "25 <sprite index=0> ";
    t->characterSize = 1.5f;
    t->color = color;
    t->shadow = false;
    return t;
  };
  TextLabel3D* front = addLabel("Count", Vec3(0), Color(1, 1, 1, 1));
  addLabel("CountShadow", Vec3(0.1f, -0.1f, 0.05f), Color(0, 0, 0, 0.5f));
  Frame();

  Vec3 a = cam->WorldToScreenPoint(Vec3(-3, 1.2f, 0)), b = cam->WorldToScreenPoint(Vec3(3, -1.2f, 0));
  auto count = [&](auto pred) {
    int n = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x)
        if (pred(At(x, y))) ++n;
    return n;
  };
  // The coin's gold face (1, 0.8, 0.2) at full strength: not darkened by the copy behind it.
  auto gold = [](Rgb p) { return p.r > 215 && p.g > 150 && p.g < 225 && p.b < 90; };
  auto white = [](Rgb p) { return p.r > 245 && p.g > 245 && p.b > 245; };
  // The copy's coin is a dark silhouette, not a faded coin.
  auto darkened = [](Rgb p) { return p.r < 140 && p.r > 60 && p.b < 140 && p.r >= p.b; };
  int goldPixels = count(gold);
  EXPECT_GT(goldPixels, 300) << "the inline coin";
  EXPECT_GT(count(white), 100) << "the digits";
  EXPECT_GT(count(darkened), 20) << "the shadow copy shows beside the label";
  // One draw for the sky, one per image: the glyph atlas and the coin, however many labels.
  EXPECT_EQ(render->Stats().drawCalls, 3);

  // The same label without the tag has no gold at all, and the tag never shows as letters.
  front->text = "25";
  Frame();
  EXPECT_EQ(count(gold), 0);
  EXPECT_EQ(render->Stats().drawCalls, 3) << "the shadow copy still draws its coin";
}

// A mirroring scale turns a mesh's winding inside out; drawn as is, the near faces would be
// culled and the far inner faces shown.
TEST_F(RenderSceneTest, MirroredObjectsShowTheirOutside) {
  Camera* cam = AddCamera(Vec3(0, 20, 0), Vec3(90, 0, 0));  // straight down
  AddLight(glm::normalize(Vec3(0.3f, -1, 0.2f)))->shadows = ShadowMode::None;
  MeshRenderer* box = AddMesh("box", Vec3(0), Color(0.9f, 0.6f, 0.2f, 1), Vec3(4, 10, 4));
  // Near the top face's edge, well outside where the (farther) bottom face projects.
  Vec3 nearEdge = cam->WorldToScreenPoint(Vec3(1.8f, 5, 1.8f));
  Frame();
  Rgb plain = At(nearEdge);
  box->GetTransform().SetLocalScale(Vec3(-4, 10, 4));
  Frame();
  Rgb mirrored = At(nearEdge);
  EXPECT_NEAR(mirrored.r, plain.r, 3);
  EXPECT_NEAR(mirrored.g, plain.g, 3);
  EXPECT_NEAR(mirrored.b, plain.b, 3);
}

TEST_F(RenderSceneTest, ManyRenderersDrawInOneCall) {
  AddCamera(Vec3(0, 0, -30), Vec3(0));
  for (int i = 0; i < 60; ++i)
    AddMesh(i % 3 == 0 ? "box" : "sphere", Vec3((i % 10) - 4.5f, (i / 10) - 2.5f, 0),
            Color(i / 60.0f, 0.5f, 1 - i / 60.0f, 1), Vec3(0.8f));
  // One far off to the side is culled.
  AddMesh("sphere", Vec3(500, 0, 0), Color(1), Vec3(1));
  Frame();
  EXPECT_EQ(render->Stats().meshInstances, 60);
  // One batched draw for every mesh, one for the sky; no light means no shadow pass.
  EXPECT_EQ(render->Stats().drawCalls, 2);
}

TEST_F(RenderSceneTest, ResolutionRequestLowersTheRenderSizeNotTheWindow) {
  int windowW = window->DrawableWidth(), windowH = window->DrawableHeight();
  AddCamera(Vec3(0, 0, -10), Vec3(0));
  AddMesh("box", Vec3(0), Color(0.9f, 0.05f, 0.05f, 1), Vec3(2));
  Screen::SetResolution(windowW / 2, windowH / 2, true);
  window->PumpEvents();
  Frame();
  EXPECT_EQ(window->DrawableWidth(), windowW);
  EXPECT_EQ(width, windowW / 2);
  EXPECT_EQ(height, windowH / 2);
  EXPECT_EQ(Screen::Width(), windowW / 2) << "the game sees the size it renders at";
  EXPECT_GT(At(width / 2, height / 2).r, 120);
  EXPECT_LT(At(width / 2, height / 2).g, 50);
  // Back to full size for the other tests.
  Screen::SetResolution(windowW, windowH, false);
  window->PumpEvents();
  Frame();
  EXPECT_EQ(width, windowW);
}

TEST_F(RenderSceneTest, ScreenshotWritesThePng) {
  AddCamera(Vec3(0, 0, -10), Vec3(0));
  auto path = std::filesystem::temp_directory_path() / ("bf_shot_" + std::to_string(::getpid()) + ".png");
  Frame();
  ASSERT_TRUE(render->SaveScreenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  ASSERT_EQ(in.gcount(), 24);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[2], 'N');
  EXPECT_EQ(head[3], 'G');
  auto be32 = [&](int o) { return (head[o] << 24) | (head[o + 1] << 16) | (head[o + 2] << 8) | head[o + 3]; };
  EXPECT_EQ(be32(16), width);
  EXPECT_EQ(be32(20), height);
  std::filesystem::remove(path);
  EXPECT_FALSE(render->SaveScreenshot("/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace bf
