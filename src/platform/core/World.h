#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/core/Timers.h"

namespace bf {

class Resources;
using RemapMap = std::map<const Object*, Object*>;

// Progress of an asynchronous operation (scene or resource load); done on a later frame.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  std::function<void()> completed;
};

// One running game: scenes, objects, clocks, sequences, timers and the engine systems.
//
// Frame order (Step):
//   1. clocks advance (game delta = real delta clamped to maximumDeltaTime, times timeScale)
//   2. systems' BeginFrame (input)
//   3. pending Start calls
//   4. physics steps (fixed accumulator, at most maxPhysicsStepsPerFrame): for each step,
//      FixedUpdate on every component, systems' PhysicsStep (simulate + contact and trigger
//      events), sequences waiting for the physics step
//   5. Update on every component
//   6. timers, then sequences waiting on time, the next frame or a condition
//   7. systems' AfterUpdate (tweens)
//   8. LateUpdate on every component, systems' AfterLateUpdate
//   9. systems' Render
//  10. end of frame: sequences waiting for it, systems' EndFrame, deferred destruction, pending
//      scene switch
//
// Lifecycle: Awake runs once when a component first sits on an object active in the hierarchy
// (at once for AddComponent on an active object, or when the object is activated); OnEnable
// follows it and every later enabling; Start runs before the first Update. Activation runs
// parents before children. Destruction is deferred to the end of the frame; it runs OnDisable
// and OnDestroy children first (in reverse order), then the parent. Traversals that call game
// code work on a copy, so the tree may change under them.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  TimeState time;
  SequenceScheduler sequences;
  TimerSet timers;

  // --- objects ---------------------------------------------------------------------------
  // A new object in the active scene (or under parent), active.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // An object outside every scene: a template's prototype. It never receives lifecycle calls.
  SceneObject* CreatePrototype(std::string name, SceneObject* parent = nullptr);
  // Deep copy of source and its children; the copies' Awake/OnEnable run inside the call.
  SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // Copies components and children of source into an existing object (used by scene loading).
  void Destroy(SceneObject* o);
  void Destroy(Component* c);
  void DestroyImmediate(SceneObject* o);
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(SceneObject* o);

  // First component of type T on an active object in the loaded scenes.
  template <typename T>
  T* FindFirst() const {
    T* found = nullptr;
    VisitActive([&](SceneObject* o) {
      if (!found) found = o->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    VisitActive([&](SceneObject* o) {
      for (T* t : o->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  SceneObject* FindObjectByName(std::string_view name) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  // Visits active objects of the loaded scenes depth first; stop by returning false.
  void VisitActive(const std::function<bool(SceneObject*)>& fn) const;
  size_t ObjectCount() const { return objects_.size(); }

  // --- scenes ----------------------------------------------------------------------------
  using SceneBuilder = std::function<bool(World&, Scene&, std::string& error)>;
  void SetBuildScene(int index, std::string name, SceneBuilder builder);
  int BuildSceneCount() const { return static_cast<int>(buildScenes_.size()); }
  // Replaces the current scene on a later frame; returns nullptr for an unknown index.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  // Replaces the current scene now (the first scene of a run, tests).
  bool LoadScene(int index);
  Scene& ActiveScene() { return *active_; }
  const Scene& ActiveScene() const { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  using SceneLoadedFn = std::function<void(Scene&)>;
  int AddSceneLoadedListener(SceneLoadedFn fn);
  void RemoveSceneLoadedListener(int id);
  const std::string& LastError() const { return lastError_; }

  // --- systems ---------------------------------------------------------------------------
  template <typename T, typename... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systemsByType_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(s));
    SortSystems();
    return raw;
  }
  template <typename T>
  T* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <typename T>
  T* GetOrAddSystem() {
    if (T* t = GetSystem<T>()) return t;
    return AddSystem<T>();
  }
  Resources& GetResources() { return *resources_; }

  // --- frame -----------------------------------------------------------------------------
  // Runs one frame in which realSeconds of real time passed.
  void Step(double realSeconds);
  void SetPaused(bool paused);  // application pause/resume
  bool Paused() const { return paused_; }
  // Delivers the quit call to every component and marks the world as quitting.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  bool Quitting() const { return quitting_; }
  void RequestQuit() { quitRequested_ = true; }

  // --- used by scene loading: build a tree without lifecycle calls, then activate it ---------
  SceneObject* NewUnactivated(std::string name, Scene* scene, SceneObject* parent) {
    return NewObject(std::move(name), scene, parent);
  }
  SceneObject* CloneUnactivated(const SceneObject& src, SceneObject* parent, Scene* scene, RemapMap& map) {
    return CloneTree(src, parent, scene, map);
  }

  // --- internal, used by SceneObject and Component -----------------------------------------
  void OnComponentAttached(Component* c);
  void SetComponentEnabled(Component* c, bool on);
  void OnActiveChanged(SceneObject* o);
  void MoveToScene(SceneObject* root, Scene* scene);
  void RemoveRoot(SceneObject* o);
  void AddRoot(SceneObject* o, Scene* scene);

 private:
  SceneObject* NewObject(std::string name, Scene* scene, SceneObject* parent);
  void Activate(SceneObject* o);
  void Deactivate(SceneObject* o);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void AwakeComponent(Component* c);
  void RunDestroyCallbacks(SceneObject* o);
  void RunDestroyCallbacks(Component* c);
  void FreeTree(SceneObject* o);
  void FlushDestroyed();
  void RunStarts();
  template <typename Fn>
  void ForEachUpdatable(Component::FrameHook hook, Fn&& fn);
  void CompactUpdatables();
  SceneObject* CloneTree(const SceneObject& src, SceneObject* parent, Scene* scene,
                         RemapMap& map);
  bool SwitchScene(int index);
  void SortSystems();

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  struct BuildScene {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, BuildScene> buildScenes_;
  int pendingScene_ = -1;
  int pendingSceneDelay_ = 0;
  std::shared_ptr<AsyncOperation> pendingOp_;
  std::map<int, SceneLoadedFn> sceneLoaded_;
  int nextListener_ = 1;
  std::string lastError_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::type_index, EngineSystem*> systemsByType_;
  std::vector<EngineSystem*> sortedSystems_;
  std::unique_ptr<Resources> resources_;

  std::vector<Component*> updatables_;
  // The awoken components that override a per-frame call, in updatables_' order, with their hooks
  // at hand so that a pass touches only the components it calls.
  struct Ticking {
    Component* component;
    std::uint8_t hooks;
  };
  std::vector<Ticking> ticking_;
  std::vector<std::pair<Component*, ObjectHandle>> dispatchCopy_;
  size_t deadUpdatables_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  double physicsAccumulator_ = 0.0;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;
  World* previous_ = nullptr;
};

// Shorthands for game code.
inline SceneObject* Instantiate(const SceneObject& s, SceneObject* parent = nullptr) {
  return World::Current().Instantiate(s, parent);
}
inline void Destroy(SceneObject* o) { World::Current().Destroy(o); }
inline void Destroy(Component* c) { World::Current().Destroy(c); }

}  // namespace bf
