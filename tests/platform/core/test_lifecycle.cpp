/*
 * Checks when a World calls into its components, in which order, and what stays reachable
 * afterwards. Probe components append "id.Call" strings to the shared g_calls log; a test creates
 * objects, drives the world with Step, and compares the log with the exact sequence it expects.
 * The log is cleared between phases so that a comparison covers just the calls since then. The
 * timer tests make their own worlds, and the frame hook test needs none, as it asks about types
 * only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace bf;

namespace {
// One log for components of different types and objects, so the order between them can be compared
// as well.
std::vector<std::string> g_calls;

// Overrides all the per-frame calls, which is why its hooks must equal kAllFrameHooks. The id is
// copied with the component, so a copy logs under the same name as its source.
struct Probe : Component {
  std::string id;
  Probe() = default;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { g_calls.push_back(id + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_calls.push_back(id + ".Quit"); }
};

// Types that override the per-frame calls in the ways the world must still see.
struct LateOnly : Component {
  std::string id;
  explicit LateOnly(std::string i = "late") : id(std::move(i)) {}
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};
// Has no hooks at all, and serves as a base so that lookups by base type have something to find.
struct Quiet : Component {};
struct QuietChild : Quiet {};
// Logs through the virtual Name, so the entry tells which type ran the inherited Update.
struct UpdatesHere : Component {
  void Update() override { g_calls.push_back(Name() + ".Update"); }
  virtual std::string Name() const { return "base"; }
};
struct InheritsUpdate : UpdatesHere {  // overrides nothing itself
  std::string Name() const override { return "inherited"; }
};
// The override is private, as class members are by default. The world must still call it, although
// code outside the class cannot name it.
class HiddenFixed : public Component {
  void FixedUpdate() override { g_calls.push_back("hidden.FixedUpdate"); }
};
// An interface that is not a component, reached by a cross-cast.
struct Pressable {
  virtual ~Pressable() = default;
  virtual int Presses() const = 0;
};
// The Pressable part is a second base and lies at another address than the Component part, so
// finding it takes a real cast that adjusts the pointer.
struct PressableQuiet : Quiet, Pressable {
  int Presses() const override { return 3; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Teardown of an earlier test's world may still have logged calls. The world itself needs no
  // reset, since gtest makes a new fixture for each test.
  void SetUp() override { g_calls.clear(); }
  World world;
  // 1/60 s is about 16.7 ms, less than one physics step of 0.02 s, so tests that count on
  // FixedUpdate call Step(0.02) themselves.
  void Frame() { world.Step(1.0 / 60.0); }
};

// Keeps the entries ending in suffix, in log order: ".Awake" picks "a.Awake" and drops "a.Start".
// The size check comes first because the unsigned subtraction would wrap for entries shorter than
// the suffix.
std::vector<std::string> Only(const std::string& suffix) {
  std::vector<std::string> out;
  for (auto& c : g_calls)
    if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(c);
  return out;
}
}  // namespace

TEST_F(LifecycleTest, FirstFrameOrderAndPhysicsBeforeUpdate) {
  SceneObject* o = world.CreateObject("a");
  o->AddComponent<Probe>("a");
  // On an active object both calls happen inside AddComponent; Start waits for the next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  world.Step(0.02);  // exactly one physics step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationRunsParentsFirstAndDestructionChildrenFirst) {
  SceneObject* root = world.CreateObject("root");
  // Done before the children and components exist, so all of them are added under an inactive
  // parent and nothing wakes early.
  root->SetActive(false);
  SceneObject* c1 = world.CreateObject("c1", root);
  SceneObject* c2 = world.CreateObject("c2", root);
  root->AddComponent<Probe>("root");
  c1->AddComponent<Probe>("c1");
  c2->AddComponent<Probe>("c2");
  EXPECT_TRUE(g_calls.empty()) << "inactive objects wait for their Awake";
  root->SetActive(true);
  EXPECT_EQ(Only(".Awake"), (std::vector<std::string>{"root.Awake", "c1.Awake", "c2.Awake"}));
  g_calls.clear();
  world.Destroy(root);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  EXPECT_TRUE(Ref<SceneObject>(c1)) << "still there until the frame ends";
  Frame();
  // The exact reverse of the waking order: last sibling first, parent last.
  EXPECT_EQ(Only(".OnDestroy"), (std::vector<std::string>{"c2.OnDestroy", "c1.OnDestroy", "root.OnDestroy"}));
}

TEST_F(LifecycleTest, ReferencesReadAsMissingAfterDestruction) {
  SceneObject* o = world.CreateObject("x");
  Probe* p = o->AddComponent<Probe>("x");
  Ref<SceneObject> ro(o);
  Ref<Probe> rp(p);
  world.Destroy(o);
  Frame();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.Get(), nullptr);
  // A new object may reuse the slot; the old handle must not see it.
  SceneObject* n = world.CreateObject("y");
  EXPECT_FALSE(ro);
  EXPECT_TRUE(Ref<SceneObject>(n));
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsUpdates) {
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Probe>("o");
  Frame();
  g_calls.clear();
  o->SetActive(false);
  // OnDisable comes inside SetActive, without waiting for a frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"o.OnDisable"}));
  g_calls.clear();
  Frame();
  EXPECT_TRUE(g_calls.empty());
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"o.OnEnable"})) << "Awake and Start run only once";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartUntilEnabled) {
  SceneObject* o = world.CreateObject("o");
  Probe* p = o->AddComponent<Probe>("p");
  // Awake and OnEnable have already run inside AddComponent, so Start is the only first call still
  // pending.
  p->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Only(".Start").empty());
  p->SetEnabled(true);
  Frame();
  EXPECT_EQ(Only(".Start").size(), 1u);
}

TEST_F(LifecycleTest, DestroyDuringUpdateOfAnotherIsSafe) {
  struct Killer : Component {
    // A Ref reads as missing once its object is gone, so the second frame does nothing; a raw
    // pointer would dangle there.
    Ref<SceneObject> victim;
    void Update() override {
      // Removes the object while the world is still walking its updates, whereas Destroy would
      // wait for the end of the frame and not test that.
      if (victim) World::Current().DestroyImmediate(victim.Get());
    }
  };
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b");
  a->AddComponent<Killer>()->victim = b;
  b->AddComponent<Probe>("b");
  Frame();  // b's Start ran, then a kills b before or after b's update; either way no crash
  Frame();
  EXPECT_FALSE(world.FindObjectByName("b"));
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsNothingOutside) {
  SceneObject* proto = world.CreatePrototype("T");
  // The probe sits on the child, so one Awake for each of the two copies shows that the whole tree
  // was copied and woken.
  world.CreatePrototype("child", proto)->AddComponent<Probe>("copy");
  proto->GetTransform().SetLocalPosition({1, 2, 3});
  EXPECT_TRUE(g_calls.empty()) << "prototypes get no lifecycle";
  SceneObject* a = world.Instantiate(*proto);
  SceneObject* b = world.Instantiate(*proto, Vec3(5, 0, 0), QuatIdentity());
  EXPECT_EQ(Only(".Awake").size(), 2u) << "copies wake inside the call";
  EXPECT_EQ(a->GetChild(0)->Name(), "child");
  EXPECT_NE(a->GetChild(0), b->GetChild(0));
  EXPECT_FLOAT_EQ(a->GetTransform().Position().x, 1.0f);
  // The overload with a position replaces the root's own one, x = 5 instead of the prototype's 1.
  EXPECT_FLOAT_EQ(b->GetTransform().Position().x, 5.0f);
  EXPECT_EQ(proto->GetChild(0)->GetComponent<Probe>()->id, "copy");
}

TEST_F(LifecycleTest, FindFirstSkipsInactiveObjects) {
  SceneObject* a = world.CreateObject("a");
  a->AddComponent<Probe>("a");
  // a was created first and would be the answer if inactive objects counted.
  a->SetActive(false);
  SceneObject* b = world.CreateObject("b");
  Probe* pb = b->AddComponent<Probe>("b");
  EXPECT_EQ(world.FindFirst<Probe>(), pb);
  EXPECT_EQ(world.FindObjectByName("a"), nullptr);
  EXPECT_EQ(world.FindObjectByName("b"), b);
}

TEST_F(LifecycleTest, ScenesReplaceObjectsButKeepSurvivors) {
  world.SetBuildScene(0, "First", [](World& w, Scene&, std::string&) {
    w.CreateObject("first")->AddComponent<Probe>("first");
    return true;
  });
  world.SetBuildScene(1, "Second", [](World& w, Scene&, std::string&) {
    w.CreateObject("second");
    return true;
  });
  int loaded = 0;
  // loaded starts at 0, which is also the first scene's index, so only the value 1 after the
  // second load proves that the listener ran.
  world.AddSceneLoadedListener([&](Scene& s) { loaded = s.BuildIndex(); });
  ASSERT_TRUE(world.LoadScene(0));
  SceneObject* keep = world.CreateObject("keep");
  world.DontDestroyOnLoad(keep);
  auto op = world.LoadSceneAsync(1);
  ASSERT_TRUE(op);
  Frame();
  EXPECT_FALSE(op->isDone) << "an asynchronous load ends on a later frame";
  EXPECT_EQ(world.ActiveScene().BuildIndex(), 0);
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(world.FindObjectByName("first"), nullptr);
  EXPECT_NE(world.FindObjectByName("second"), nullptr);
  EXPECT_EQ(world.FindObjectByName("keep"), keep);
  // Only the object of the first scene carried a Probe, so one entry means it was destroyed once
  // and not again.
  EXPECT_EQ(Only(".OnDestroy").size(), 1u);
  // No scene is registered under 7, and the caller gets null instead of an operation to wait on.
  EXPECT_EQ(world.LoadSceneAsync(7), nullptr);
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryComponent) {
  world.CreateObject("a")->AddComponent<Probe>("a");
  world.SetPaused(true);
  // Pausing again changes nothing, so the log below holds a single "a.Pause".
  world.SetPaused(true);
  world.SetPaused(false);
  world.Quit();
  // Quit by itself sends neither OnDisable nor OnDestroy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(LifecycleTest, SlowFrameRunsBoundedPhysicsSteps) {
  world.CreateObject("a")->AddComponent<Probe>("a");
  // At 0.02 s a step this frame would ask for 500 physics steps. The cap keeps one slow frame from
  // causing the next.
  world.Step(10.0);  // a ten-second hitch
  const auto steps = Only(".FixedUpdate").size();
  EXPECT_GE(steps, 1u);
  EXPECT_LE(steps, static_cast<size_t>(world.time.maxPhysicsStepsPerFrame));
}

TEST(TimerTest, NamedTimersFireOnceAndCancel) {
  World world;
  SceneObject* o = world.CreateObject("t");
  Probe* p = o->AddComponent<Probe>("t");
  int fired = 0, other = 0;
  p->Invoke("go", 0.1f, [&] { fired++; });
  p->Invoke("no", 0.1f, [&] { other++; });
  EXPECT_TRUE(p->IsInvoking("go"));
  p->CancelInvoke("no");
  EXPECT_FALSE(p->IsInvoking("no"));
  // Twelve frames make 0.2 s, twice the delay, so the timer has expired and had time to show
  // whether it fires again.
  for (int i = 0; i < 12; ++i) world.Step(1.0 / 60.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(other, 0);
  EXPECT_FALSE(p->IsInvoking("go"));
}

TEST(TimerTest, RealTimeTimerRunsWhileGameTimeStands) {
  World world;
  world.time.timeScale = 0.0f;
  int game = 0, real = 0;
  world.timers.Start("g", 0.05, [&] { game++; });
  // The last argument makes the timer count real time, so a timeScale of 0 does not hold it. Ten
  // frames are about 0.17 s, well past 0.05.
  world.timers.Start("r", 0.05, [&] { real++; }, true);
  for (int i = 0; i < 10; ++i) world.Step(1.0 / 60.0);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
}

// The type alone gives the answer, without an object. It has to include overrides inherited from a
// base, as in InheritsUpdate, and private ones, as in HiddenFixed.
TEST(FrameHooksTest, SeesOverridesAtAnyDepth) {
  EXPECT_EQ(Component::FrameHooksOf<Probe>(), Component::kAllFrameHooks);
  EXPECT_EQ(Component::FrameHooksOf<LateOnly>(), Component::kLateUpdateHook);
  EXPECT_EQ(Component::FrameHooksOf<Quiet>(), 0);
  EXPECT_EQ(Component::FrameHooksOf<QuietChild>(), 0);
  EXPECT_EQ(Component::FrameHooksOf<InheritsUpdate>(), Component::kUpdateHook);
  EXPECT_EQ(Component::FrameHooksOf<HiddenFixed>(), Component::kFixedUpdateHook);
}

TEST_F(LifecycleTest, FrameCallsReachOverridesInAwakeOrderAndSkipTheRest) {
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Quiet>();
  o->AddComponent<LateOnly>("l1");
  o->AddComponent<InheritsUpdate>();
  o->AddComponent<Probe>("p");
  o->AddComponent<HiddenFixed>();
  o->AddComponent<LateOnly>("l2");
  // Made outside AddComponent: the world cannot know its type, so it gets every call.
  auto loose = std::make_unique<LateOnly>("loose");
  // AddComponent is bypassed here, so the clone function is set by hand; the Instantiate below has
  // to copy this component too.
  loose->cloneFn = &CloneComponent<LateOnly>;
  o->AttachComponent(std::move(loose));
  g_calls.clear();
  world.Step(0.02);
  // Each phase runs through all components before the next phase begins, and within a phase they
  // keep the order they were added in. Quiet leaves no entry.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "hidden.FixedUpdate", "inherited.Update",
                                               "p.Update", "l1.LateUpdate", "p.LateUpdate", "l2.LateUpdate",
                                               "loose.LateUpdate"}));
  // Copies keep their type's calls, and destroyed components leave the dispatch.
  SceneObject* copy = world.Instantiate(*o);
  world.Destroy(o);
  g_calls.clear();
  // Destroy takes effect at the end of this frame, so the original may still log during it. The
  // log is cleared afterwards, and the second step shows the copy alone.
  world.Step(0.02);
  g_calls.clear();
  world.Step(0.02);
  EXPECT_EQ(Only(".LateUpdate"), (std::vector<std::string>{"l1.LateUpdate", "p.LateUpdate", "l2.LateUpdate",
                                                            "loose.LateUpdate"}));
  EXPECT_EQ(Only(".FixedUpdate"), (std::vector<std::string>{"p.FixedUpdate", "hidden.FixedUpdate"}));
  EXPECT_NE(copy->GetComponent<InheritsUpdate>(), nullptr);
}

TEST_F(LifecycleTest, GetComponentAnswersLikeDynamicCast) {
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b");
  auto* pq = a->AddComponent<PressableQuiet>();
  auto* qc = a->AddComponent<QuietChild>();
  auto* up = b->AddComponent<InheritsUpdate>();
  // Asked twice: the second answer comes from the cache.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a->GetComponent<Quiet>(), pq);
    // Derived types count as matches and come in the order they were added, so the single lookup
    // above gives pq.
    EXPECT_EQ(a->GetComponents<Quiet>(), (std::vector<Quiet*>{pq, qc}));
    EXPECT_EQ(a->GetComponent<QuietChild>(), qc);
    ASSERT_NE(a->GetComponent<Pressable>(), nullptr);
    EXPECT_EQ(a->GetComponent<Pressable>()->Presses(), 3);
    // A miss has to stay a miss in the second round, when it comes from the cache.
    EXPECT_EQ(a->GetComponent<UpdatesHere>(), nullptr);
    EXPECT_EQ(b->GetComponent<UpdatesHere>(), up);
    EXPECT_EQ(b->GetComponent<Pressable>(), nullptr);
    EXPECT_EQ(b->GetComponent<Quiet>(), nullptr);
  }
  // The slot belongs to the type, not to the instance. The extra component is added after the loop
  // because it would change the GetComponents result there.
  EXPECT_EQ(pq->TypeSlot(), a->AddComponent<PressableQuiet>()->TypeSlot());
  EXPECT_NE(pq->TypeSlot(), qc->TypeSlot());
}
