// Rendering cost of a level-sized frame on whatever GL the display offers (Mesa llvmpipe under
// xvfb-run in CI and on the dev machines). Skips when there is no display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/DrawList.h"
#include "platform/canvas/Font.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RawTriangles.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/Window.h"

namespace bf {
namespace {

std::shared_ptr<Material> Mat(const Color& c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}

// A body part or balloon of the figures, and where it hangs at rest.
struct Swaying {
  SceneObject* object;
  Vec3 rest;
};

// A side-scrolling level as the flight camera sees it: ground and scenery, obstacles, metre
// tiles with their numbers, three figures of body parts with balloons and strings, and two
// effects. 200 mesh renderers in all, about half of them on screen. The figures' parts go into
// `figures` when given.
void BuildLevel(World& world, std::vector<Swaying>* figures = nullptr) {
  SceneObject* camObj = world.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->GetTransform().SetPosition(Vec3(10, 15, -28));
  camObj->GetTransform().SetEulerAngles(Vec3(12, 0, 0));
  camObj->AddComponent<Camera>();
  world.CreateObject("Sun")->GetTransform().SetEulerAngles(Vec3(50, -30, 0));
  World::Current().FindObjectByName("Sun")->AddComponent<Light>();
  auto* settings = world.CreateObject("RenderSettings")->AddComponent<RenderSettings>();
  settings->fog = true;

  auto ground = Mat(Color(0.45f, 0.75f, 0.42f, 1)), rock = Mat(Color(0.6f, 0.55f, 0.5f, 1)),
       tile = Mat(Color(0.95f, 0.95f, 0.9f, 1)), skin = Mat(Color(0.95f, 0.75f, 0.6f, 1)),
       shirt = Mat(Color(0.2f, 0.5f, 0.9f, 1)), tree = Mat(Color(0.2f, 0.6f, 0.3f, 1));
  std::shared_ptr<Material> balloons[] = {Mat(Color(0.95f, 0.2f, 0.3f, 1)), Mat(Color(1, 0.8f, 0.2f, 1)),
                                          Mat(Color(0.3f, 0.6f, 1, 1))};
  int count = 0;
  auto add = [&](const char* prim, Vec3 pos, Vec3 scale, const std::shared_ptr<Material>& m) {
    SceneObject* o = world.CreateObject(prim);
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = prim;
    r->SetSharedMaterial(m);
    ++count;
    return o;
  };
  // The ground only receives shadows, as level data sets it.
  for (int i = 0; i < 20; ++i)
    add("box", Vec3(i * 10.0f - 20, -1, 0), Vec3(10, 2, 12), ground)->GetComponent<MeshRenderer>()->castShadows = false;
  for (int i = 0; i < 40; ++i) add("cone", Vec3(i * 5.0f - 20, 3, 8 + (i % 3) * 4), Vec3(3, 6, 3), tree);
  for (int i = 0; i < 30; ++i) add("box", Vec3(i * 7.0f - 10, 4 + (i % 4) * 3, 0), Vec3(1.5f, 3, 1.5f), rock);
  for (int i = 0; i < 20; ++i) {
    add("roundedbox", Vec3(60 + i * 4.0f, 0.3f, -1), Vec3(3.8f, 0.6f, 2), tile);
    SceneObject* l = world.CreateObject("Metres");
    l->GetTransform().SetPosition(Vec3(60 + i * 4.0f, 0.3f, -2.05f));
    auto* t = l->AddComponent<TextLabel3D>();
    t->text = std::to_string(10 * (i + 1)) + "m";
    t->characterSize = 0.5f;
  }
  for (int f = 0; f < 3; ++f) {
    Vec3 base(4 + f * 6.0f, 8 + f * 2.0f, f * 1.5f);
    const char* parts[] = {"capsule", "sphere", "capsule", "capsule", "capsule", "capsule", "capsule",
                           "capsule", "capsule", "capsule", "sphere", "sphere", "capsule", "capsule", "box"};
    auto keep = [&](SceneObject* o) {
      if (figures) figures->push_back({o, o->GetTransform().Position()});
    };
    for (int p = 0; p < 15; ++p)
      keep(add(parts[p], base + Vec3((p % 3 - 1) * 0.4f, (p / 3) * -0.45f, 0), Vec3(0.3f, 0.25f, 0.3f),
               p < 2 ? skin : shirt));
    for (int b = 0; b < 5; ++b) {
      Vec3 at = base + Vec3((b - 2) * 0.9f, 4.5f + (b % 2), 0);
      keep(add("sphere", at, Vec3(1, 1.2f, 1), balloons[(f + b) % 3]));
      auto* line = world.CreateObject("String")->AddComponent<LineRenderer>();
      line->positions = {at - Vec3(0, 0.6f, 0), (at + base) * 0.5f, base};
      line->SetWidth(0.03f);
    }
  }
  while (count < 200) add("sphere", Vec3(count * 3.0f - 300, 20, 30), Vec3(2), rock);  // off screen

  for (int e = 0; e < 2; ++e) {
    SceneObject* fx = world.CreateObject("Fx");
    fx->SetActive(false);
    fx->GetTransform().SetPosition(Vec3(6 + e * 8.0f, 10, 0));
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 150;
    ps->startLifetime = Vec2(1, 1);
    ps->startSize = Vec2(0.2f, 0.4f);
    ps->shape = ParticleShape::Sphere;
    ps->roundParticles = e == 0;
    ps->maxParticles = 150;
    fx->SetActive(true);
  }
}

// The play screen's interface: panels, buttons, the coin counter and a few lines of text.
void BuildHud(DrawList2D& list) {
  auto rect = [&](Vec2 a, Vec2 b, Color c) {
    uint32_t base = static_cast<uint32_t>(list.vertices.size());
    list.vertices.push_back({a, {0, 0}, c});
    list.vertices.push_back({{b.x, a.y}, {1, 0}, c});
    list.vertices.push_back({b, {1, 1}, c});
    list.vertices.push_back({{a.x, b.y}, {0, 1}, c});
    uint32_t first = static_cast<uint32_t>(list.indices.size());
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
    list.batches.push_back(UiBatch{nullptr, false, Vec4(0), first, 6});
  };
  for (int i = 0; i < 24; ++i) {
    float x = 20.0f + (i % 6) * 85.0f, y = 20.0f + (i / 6) * 230.0f;
    rect(Vec2(x, y), Vec2(x + 75, y + 60), Color(0, 0, 0, 0.35f));
  }
  std::shared_ptr<Font> font = Font::Default();
  if (!font) return;
  const char* lines[] = {"LEVEL 12", "1250 coins", "Tap to add a balloon", "Tap a balloon to pop it",
                         "Distance 230 m", "BEST 410 m"};
  float y = 120;
  for (const char* text : lines) {
    TextLayout layout = font->Layout(text, 36.0f);
    uint32_t first = static_cast<uint32_t>(list.indices.size());
    for (const TextQuad& q : layout.quads) {
      uint32_t base = static_cast<uint32_t>(list.vertices.size());
      Vec2 o(40, y);
      list.vertices.push_back({o + q.min, {q.uv.x, q.uv.y}, Color(1)});
      list.vertices.push_back({o + Vec2(q.max.x, q.min.y), {q.uv.z, q.uv.y}, Color(1)});
      list.vertices.push_back({o + q.max, {q.uv.z, q.uv.w}, Color(1)});
      list.vertices.push_back({o + Vec2(q.min.x, q.max.y), {q.uv.x, q.uv.w}, Color(1)});
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
    }
    list.batches.push_back(UiBatch{font->Atlas(), true, Vec4(0), first,
                                   static_cast<uint32_t>(list.indices.size()) - first});
    y += 130;
  }
}

// A hidden window without vsync or frame cap, for timing; false (and the benchmark skipped)
// without a display.
bool OpenHiddenWindow(Window& window, benchmark::State& state) {
  WindowSettings ws;
  ws.hidden = true;
  ws.vsync = false;
  ws.targetFrameRate = 0;
  std::string error;
  if (window.Open(ws, &error)) return true;
  state.SkipWithError(("no display: " + error).c_str());
  return false;
}

// Timed over two seconds of wall clock; with BF_BENCH_FRAMES=N in the environment, exactly N frames
// instead, so two runs under callgrind with different N give the instructions of one frame, the
// rasteriser threads' included, whatever else the machine runs.
void Timing(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
  const char* frames = std::getenv("BF_BENCH_FRAMES");
  if (frames && std::atoi(frames) > 0)
    b->Iterations(std::atoi(frames));
  else
    b->MinTime(2.0);
}

// Where a frame's wall time goes: issuing it on the game's thread (with software GL, vertex
// work and binning run there) and waiting for the rasteriser to finish it; and how much of the
// process's CPU the game's thread itself spends (the rest is the driver's rasteriser threads).
class FrameSplit {
 public:
  // Begin() before issuing, Issued() after, Waited() after the finish.
  void Begin() {
    mark_ = std::chrono::steady_clock::now();
    if (frames_ == 0) cpuStart_ = ThreadCpuMs();
  }
  void Issued() { issue_ += Lap(); }
  void Waited() {
    wait_ += Lap();
    ++frames_;
  }
  void Report(benchmark::State& state) const {
    if (frames_ == 0) return;
    state.counters["issueMs"] = issue_ / frames_;
    state.counters["rasterWaitMs"] = wait_ / frames_;
    state.counters["gameThreadCpuMs"] = (ThreadCpuMs() - cpuStart_) / frames_;
  }

 private:
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
  }
  double Lap() {
    auto now = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - mark_).count();
    mark_ = now;
    return ms;
  }
  std::chrono::steady_clock::time_point mark_;
  double issue_ = 0, wait_ = 0, cpuStart_ = 0;
  int frames_ = 0;
};

// One frame of the level; with `still`, a frame where nothing that casts a shadow moves (the
// pause screen over a level, a held camera).
void RenderLevelFrames(benchmark::State& state, bool still) {
  Window window;
  if (!OpenHiddenWindow(window, state)) return;
  {
    World world;
    auto* render = world.AddSystem<RenderSystem>(&window);
    std::vector<Swaying> figures;
    BuildLevel(world, &figures);
    // The figures hang and sway every frame, as in flight: their shadows are drawn every frame.
    int frame = 0;
    auto sway = [&] {
      ++frame;
      for (size_t i = 0; i < figures.size(); ++i) {
        float s = 0.08f * std::sin(frame * 0.15f + static_cast<float>(i) * 0.3f);
        figures[i].object->GetTransform().SetPosition(figures[i].rest + Vec3(s, 0.5f * s, 0));
      }
    };
    DrawList2D hud;
    BuildHud(hud);
    render->SetInterfaceDrawList(&hud);
    // Warm up: fill the particle pools and upload meshes and textures.
    for (int i = 0; i < 90; ++i) {
      sway();
      world.Step(1.0 / 60.0);
    }
    render->Finish();
    if (!render->HasDevice()) {
      state.SkipWithError("renderer unavailable");
      return;
    }
    FrameSplit split;
    for (auto _ : state) {
      split.Begin();
      if (!still) sway();
      world.Step(1.0 / 60.0);
      split.Issued();
      render->Finish();
      split.Waited();
    }
    split.Report(state);
    const RenderStats& s = render->Stats();
    state.counters["meshesDrawn"] = s.meshInstances;
    state.counters["shadowCasters"] = s.shadowCasters;
    state.counters["shadowPasses"] = s.shadowPasses;
    state.counters["particles"] = s.particles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["uiBatches"] = s.interfaceBatches;
  }
}
void BM_RenderLevelFrame(benchmark::State& state) { RenderLevelFrames(state, false); }
void BM_RenderStillLevelFrame(benchmark::State& state) { RenderLevelFrames(state, true); }
BENCHMARK(BM_RenderLevelFrame)->Apply(Timing);
BENCHMARK(BM_RenderStillLevelFrame)->Apply(Timing);

}  // namespace
}  // namespace bf

namespace bf {
namespace {

// The floor under BM_RenderLevelFrame: the triangles its main pass draws, at the same size, in
// one draw call with a flat shader, no shadow pass, sky, particles, labels or interface.
void BM_RawGLLevelFrame(benchmark::State& state) {
  Window window;
  if (!OpenHiddenWindow(window, state)) return;
  World world;
  BuildLevel(world);
  Camera* cam = Camera::Main();
  RawTriangles raw;
  if (!cam || !raw.Ready()) {
    state.SkipWithError("no camera or no GL");
    return;
  }
  const int w = window.DrawableWidth(), h = window.DrawableHeight();
  cam->SetPixelSize(w, h);
  std::vector<Vec3> positions;
  std::vector<Color> colors;
  GatherViewTriangles(world, *cam, w, h, positions, colors);
  raw.Upload(positions, colors);
  const Mat4 viewProj = cam->ViewProjectionMatrix();
  for (int i = 0; i < 30; ++i) raw.Draw(viewProj, w, h);
  raw.Finish();
  FrameSplit split;
  for (auto _ : state) {
    split.Begin();
    raw.Draw(viewProj, w, h);
    split.Issued();
    raw.Finish();
    split.Waited();
  }
  split.Report(state);
  state.counters["drawCalls"] = 1;
  state.counters["triangles"] = raw.Triangles();
}
BENCHMARK(BM_RawGLLevelFrame)->Apply(Timing);

}  // namespace
}  // namespace bf
