/*
 * Runs a world: it owns the scene objects, drives their component callbacks, switches scenes and
 * advances one frame per Step. Objects live in objects_, while scenes and parents link them by raw
 * pointers. Activation leads through Awake and OnEnable to a queued Start, and only started,
 * enabled components get frame callbacks. Destroy merely queues, and the queue is emptied near the
 * end of Step or during a scene switch; DestroyImmediate runs the callbacks and frees memory at
 * once. Since callbacks may change almost any list here, loops around them work on copies, handles
 * or indexes.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace bf {
namespace {
World* g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "no world");
  return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }

World::World() : active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
  persistent_->persistent_ = true;
  persistent_->name_ = "DontDestroyOnLoad";
  active_->name_ = "Untitled";
  // Remembered so that a nested world can hand back to the outer one. This world becomes current
  // before Resources is built, so World::Current() already answers during that construction.
  previous_ = g_current;
  g_current = this;
  resources_ = std::make_unique<Resources>(*this);
}

World::~World() {
  quitting_ = true;
  // Scene objects end with their callbacks; prototypes end silently with the resources.
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // A copy, because DestroyImmediate erases from roots_. Roots end in reverse order of their
    // listing.
    auto roots = s->roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
  }
  sequences.StopAll();
  timers.Clear();
  resources_.reset();
  systems_.clear();
  sortedSystems_.clear();
  objects_.clear();
  // Restored last, so callbacks and destructors above still find this world through
  // World::Current().
  g_current = previous_;
}

// --- objects -------------------------------------------------------------------------------

SceneObject* World::NewObject(std::string name, Scene* scene, SceneObject* parent) {
  auto o = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name), scene));
  SceneObject* raw = o.get();
  // The object's own slot number lets FreeTree remove it without a search.
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(o));
  // An object with neither parent nor scene is in no root list; that is a top-level prototype.
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  } else if (scene) {
    scene->roots_.push_back(raw);
  }
  return raw;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  Scene* scene = parent ? parent->scene_ : active_.get();
  SceneObject* o = NewObject(std::move(name), scene, parent);
  // Activates the new object if its parent is active. Under a prototype parent the scene is null
  // and this does nothing.
  OnActiveChanged(o);
  return o;
}

SceneObject* World::CreatePrototype(std::string name, SceneObject* parent) {
  // The null scene is what makes a prototype: OnActiveChanged, OnComponentAttached and
  // SetComponentEnabled all return early for it, so no lifecycle callback runs.
  return NewObject(std::move(name), nullptr, parent);
}

SceneObject* World::CloneTree(const SceneObject& src, SceneObject* parent, Scene* scene,
                              std::map<const Object*, Object*>& map) {
  SceneObject* o = NewObject(src.name_, scene, parent);
  // The map collects source-to-copy pairs for objects and components alike. Until the caller
  // remaps, copied references may still point into the source tree. No callbacks run during
  // cloning.
  map[&src] = o;
  o->tag_ = src.tag_;
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  o->transform_.SetLocalPose(src.transform_.LocalPosition(), src.transform_.LocalRotation());
  o->transform_.SetLocalScale(src.transform_.LocalScale());
  for (auto& c : src.components_) {
    if (c->IsDestroyed()) continue;
    // A component without a clone function is logged and left out; the rest of the tree is still
    // copied.
    std::unique_ptr<Component> copy = c->cloneFn ? c->cloneFn(*c) : nullptr;
    if (!copy) {
      Log::Error("Cannot copy component " + c->TypeName() + " of " + src.name_);
      continue;
    }
    copy->owner_ = o;
    map[c.get()] = copy.get();
    o->components_.push_back(std::move(copy));
  }
  for (SceneObject* child : src.children_) CloneTree(*child, o, scene, map);
  return o;
}

SceneObject* World::Instantiate(const SceneObject& source, SceneObject* parent) {
  Scene* scene = parent ? parent->scene_ : active_.get();
  std::map<const Object*, Object*> map;
  SceneObject* root = CloneTree(source, parent, scene, map);
  // References between objects of the copied tree point into the copy.
  for (auto& [from, to] : map)
    if (auto* c = dynamic_cast<Component*>(to)) TypeRegistry::RemapReferences(*c, map);
  // Activation comes last, so every Awake sees the complete tree with its references already
  // pointing at the copies.
  if (scene) {
    OnActiveChanged(root);
    // Components on inactive objects still wait for their Awake; nothing else to do.
  }
  return root;
}

SceneObject* World::Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  Scene* scene = parent ? parent->scene_ : active_.get();
  std::map<const Object*, Object*> map;
  SceneObject* root = CloneTree(source, parent, scene, map);
  for (auto& [from, to] : map)
    if (auto* c = dynamic_cast<Component*>(to)) TypeRegistry::RemapReferences(*c, map);
  // The pose is in world space and is set before activation, so Awake already reads the final
  // position.
  root->transform_.SetPose(position, rotation);
  if (scene) OnActiveChanged(root);
  return root;
}

void World::Destroy(SceneObject* o) {
  if (!o || o->pendingDestroy_ || o->destroyed_) return;
  // The flag makes repeated calls harmless: the object is queued once and stays usable until
  // FlushDestroyed.
  o->pendingDestroy_ = true;
  destroyQueue_.emplace_back(o);
}

void World::Destroy(Component* c) {
  if (!c || c->pendingDestroy_ || c->destroyed_) return;
  c->pendingDestroy_ = true;
  destroyComponentQueue_.emplace_back(c);
}

void World::RunDestroyCallbacks(Component* c) {
  if (c->destroyed_) return;
  if (c->enabledCalled_) {
    // Cleared before the call, so a disable from inside OnDisable does not run it twice.
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  c->destroyed_ = true;
  sequences.StopOwnedBy(c);
  timers.CancelOwnedBy(c);
  // A component that never awoke, such as one on an object that was never active, gets no
  // OnDestroy.
  if (c->awoken_) c->OnDestroy();
  // Counts entries in updatables_ that point to dead components and must be dropped before their
  // memory is freed.
  if (c->inUpdateList_) deadUpdatables_++;
}

void World::RunDestroyCallbacks(SceneObject* o) {
  if (o->destroyed_) return;
  // Children end before their parent, last child first, and components in reverse order too. The
  // copy guards against callbacks that change the child list.
  auto children = o->children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) RunDestroyCallbacks(*it);
  for (auto it = o->components_.rbegin(); it != o->components_.rend(); ++it) RunDestroyCallbacks(it->get());
  o->destroyed_ = true;
  o->activeInHierarchy_ = false;
}

// Expects RunDestroyCallbacks to have run on the whole tree, because CompactUpdatables only drops
// components marked destroyed. Children are freed first.
void World::FreeTree(SceneObject* o) {
  for (SceneObject* c : o->children_) {
    c->parent_ = nullptr;
    FreeTree(c);
  }
  o->children_.clear();
  // Remove the update list's pointers before the memory goes.
  if (deadUpdatables_ > 0) CompactUpdatables();
  const size_t idx = o->worldIndex_;
  if (idx < objects_.size() && objects_[idx].get() == o) {
    // Fills the gap with the last object: removing slot 1 of 5 moves slot 4 into it and sets that
    // object's worldIndex_ to 1. Hence objects_ keeps no creation order.
    if (idx != objects_.size() - 1) {
      std::swap(objects_[idx], objects_.back());
      objects_[idx]->worldIndex_ = idx;
    }
    objects_.pop_back();
  }
}

void World::DestroyImmediate(SceneObject* o) {
  if (!o || o->destroyed_) return;
  RunDestroyCallbacks(o);
  // Unlinked after the callbacks, which can thus still see the parent, but before the memory goes.
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    o->parent_ = nullptr;
  } else {
    RemoveRoot(o);
  }
  FreeTree(o);
}

void World::DestroyImmediate(Component* c) {
  if (!c || c->destroyed_) return;
  RunDestroyCallbacks(c);
  SceneObject* o = c->owner_;
  // Has to precede the erase below, which frees the component while updatables_ and ticking_ may
  // still hold its address.
  if (deadUpdatables_ > 0) CompactUpdatables();
  auto& list = o->components_;
  list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
}

void World::FlushDestroyed() {
  // Callbacks may queue further objects, so this repeats until both queues are empty. Each round
  // works on a moved-out list and checks every Ref, since a target may have gone with an earlier
  // entry.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.Get()) DestroyImmediate(c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (SceneObject* o = r.Get()) DestroyImmediate(o);
  }
}

void World::DontDestroyOnLoad(SceneObject* o) {
  if (!o || !o->scene_) return;
  // The whole tree moves, not just the given object, because a scene lists only roots and children
  // share their root's scene.
  SceneObject* root = o->Root();
  if (root->scene_ == persistent_.get()) return;
  RemoveRoot(root);
  AddRoot(root, persistent_.get());
}

void World::RemoveRoot(SceneObject* o) {
  if (!o->scene_) return;
  auto& r = o->scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), o), r.end());
}

void World::AddRoot(SceneObject* o, Scene* scene) {
  MoveToScene(o, scene);
  if (scene) scene->roots_.push_back(o);
}

void World::MoveToScene(SceneObject* root, Scene* scene) {
  root->scene_ = scene;
  // Every object stores its own scene pointer, so the subtree must be updated with the root.
  for (SceneObject* c : root->children_) MoveToScene(c, scene);
}

SceneObject* World::FindObjectByName(std::string_view name) const {
  SceneObject* found = nullptr;
  VisitActive([&](SceneObject* o) {
    if (o->name_ == name) found = o;
    // Returning false ends the visit at the first match. Inactive objects are not found.
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  VisitActive([&](SceneObject* o) {
    if (o->tag_ == tag) out.push_back(o);
    return true;
  });
  return out;
}

void World::VisitActive(const std::function<bool(SceneObject*)>& fn) const {
  // Depth first in hierarchy order, with an explicit stack: scenes hold thousands of objects.
  std::vector<SceneObject*> stack;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // Pushed in reverse so the first root is popped first: roots A (with children A1, A2) and B
    // are visited as A, A1, A2, B. The stack holds raw pointers, so fn must not destroy objects
    // immediately.
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // Skipping an inactive object skips its whole subtree, as its children are never pushed.
      if (!o->activeInHierarchy_ || o->destroyed_) continue;
      if (!fn(o)) return;
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
  }
}

// --- lifecycle -----------------------------------------------------------------------------

void World::AwakeComponent(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  // Set before the call, so Awake runs once per component even if it triggers activation again.
  c->awoken_ = true;
  if (!c->inUpdateList_) {
    c->inUpdateList_ = true;
    updatables_.push_back(c);
    // frameHooks_ is read only here, so it has to be set before the component awakes. Components
    // without hooks stay out of ticking_ and cost nothing per frame.
    if (c->frameHooks_) ticking_.push_back({c, c->frameHooks_});
  }
  c->Awake();
}

void World::EnableComponent(Component* c) {
  if (c->enabledCalled_ || c->destroyed_ || !c->enabled_) return;
  // This flag pairs each OnEnable with one OnDisable, and it is what the frame dispatch and
  // RunStarts test.
  c->enabledCalled_ = true;
  if (!c->started_) pendingStart_.emplace_back(c);
  c->OnEnable();
}

void World::DisableComponent(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void World::Activate(SceneObject* o) {
  if (o->destroyed_) return;
  o->activeInHierarchy_ = true;
  // Index loop: Awake may add components to this object.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    AwakeComponent(c);
    if (!o->activeInHierarchy_) return;  // Awake deactivated the object
    EnableComponent(c);
    if (!o->activeInHierarchy_) return;
  }
  // Children follow after this object's own components. The checks below skip a child that a
  // callback has meanwhile deactivated, activated or moved elsewhere.
  auto children = o->children_;
  for (SceneObject* c : children)
    if (c->activeSelf_ && !c->activeInHierarchy_ && c->parent_ == o) Activate(c);
}

void World::Deactivate(SceneObject* o) {
  o->activeInHierarchy_ = false;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    DisableComponent(c);
    // Sequences stop on deactivation even for a component that was already disabled. Owned timers
    // are left alone here; RunDestroyCallbacks cancels them.
    sequences.StopOwnedBy(c);
  }
  auto children = o->children_;
  for (SceneObject* c : children)
    if (c->activeInHierarchy_) Deactivate(c);
}

void World::OnActiveChanged(SceneObject* o) {
  if (!o->scene_ || o->destroyed_) return;
  // Compares the wanted state with the current one, so calling this again without a change has no
  // effect. A root counts as having an active parent.
  const bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
  const bool shouldBe = parentActive && o->activeSelf_;
  if (shouldBe && !o->activeInHierarchy_)
    Activate(o);
  else if (!shouldBe && o->activeInHierarchy_)
    Deactivate(o);
}

void World::OnComponentAttached(Component* c) {
  SceneObject* o = c->owner_;
  if (!o->scene_ || !o->activeInHierarchy_) return;
  // Taken before Awake, because o must not be read afterwards unless the handle still resolves.
  const ObjectHandle alive = o->Handle();
  AwakeComponent(c);
  // Awake may destroy its own object at once (a singleton's duplicate does).
  if (!HandleTable::Resolve(alive)) return;
  if (o->activeInHierarchy_) EnableComponent(c);
}

void World::SetComponentEnabled(Component* c, bool on) {
  SceneObject* o = c->owner_;
  // Before Awake nothing is called; Activate later reaches EnableComponent, which checks enabled_
  // itself.
  if (!o->scene_ || !o->activeInHierarchy_ || !c->awoken_) return;
  if (on)
    EnableComponent(c);
  else
    DisableComponent(c);
}

// Reads destroyed_ through the stored pointers, so it must run while dead components are still in
// memory. Both lists need clearing, as ticking_ holds its own pointers.
void World::CompactUpdatables() {
  updatables_.erase(std::remove_if(updatables_.begin(), updatables_.end(),
                                   [](Component* c) {
                                     if (c->destroyed_) {
                                       c->inUpdateList_ = false;
                                       return true;
                                     }
                                     return false;
                                   }),
                    updatables_.end());
  std::erase_if(ticking_, [](const Ticking& t) { return t.component->destroyed_; });
  deadUpdatables_ = 0;
}

// Calls fn for the started, enabled components that registered the given hook. Those added during
// the pass are not in the copy and wait for the next one.
template <typename Fn>
void World::ForEachUpdatable(Component::FrameHook hook, Fn&& fn) {
  // Work on a copy of (pointer, handle): components may be added or destroyed by the calls.
  dispatchCopy_.clear();
  for (const Ticking& t : ticking_)
    if ((t.hooks & hook) && t.component->enabledCalled_) dispatchCopy_.emplace_back(t.component, t.component->Handle());
  for (auto& [c, h] : dispatchCopy_) {
    // The handle is resolved before c is read, since an earlier call in this pass may have freed
    // the component.
    if (!HandleTable::Resolve(h) || !c->enabledCalled_ || !c->started_) continue;
    fn(c);
  }
}

void World::RunStarts() {
  // Start may enable other components, which queue into the fresh pendingStart_; the outer loop
  // starts them in the same call.
  while (!pendingStart_.empty()) {
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : list) {
      Component* c = r.Get();
      // Also filters duplicates: a component disabled and enabled again before its Start is queued
      // twice but started once. One that is still disabled is dropped here, and EnableComponent
      // queues it again.
      if (!c || c->started_ || !c->enabledCalled_) {
        if (c && !c->started_ && !c->enabledCalled_) {
          // Disabled before its first frame: Start waits for the next enabling.
        }
        continue;
      }
      c->started_ = true;
      c->Start();
    }
  }
}

// --- scenes --------------------------------------------------------------------------------

void World::SetBuildScene(int index, std::string name, SceneBuilder builder) {
  buildScenes_[index] = BuildScene{std::move(name), std::move(builder)};
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int index) {
  if (!buildScenes_.count(index)) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not in the build list");
    return nullptr;
  }
  // There is a single pending slot, so a later request replaces an earlier one that has not
  // switched yet.
  pendingScene_ = index;
  pendingSceneDelay_ = 1;  // switch at the end of the next frame
  pendingOp_ = std::make_shared<AsyncOperation>();
  return pendingOp_;
}

bool World::LoadScene(int index) {
  if (!buildScenes_.count(index)) {
    lastError_ = "Scene with build index " + std::to_string(index) + " is not in the build list";
    Log::Error(lastError_);
    return false;
  }
  // Switches at once. When it returns, the old scene's objects are gone, including the caller's
  // own unless it lives in the persistent scene.
  return SwitchScene(index);
}

bool World::SwitchScene(int index) {
  auto roots = active_->roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
  // Clears what callbacks queued, before the new scene takes over. Roots of persistent_ are not
  // touched by a switch.
  FlushDestroyed();
  active_ = std::make_unique<Scene>();
  // The callers have checked that the index exists; operator[] would otherwise add an empty entry.
  const BuildScene& b = buildScenes_[index];
  active_->buildIndex_ = index;
  active_->name_ = b.name;
  std::string error;
  // A scene without a builder loads as an empty one. On failure the new scene stays active with
  // whatever was built, and the listeners are still told.
  bool ok = b.builder ? b.builder(*this, *active_, error) : true;
  if (!ok) {
    lastError_ = "Scene " + b.name + ": " + error;
    Log::Error(lastError_);
  }
  // Copied so that a listener may add or remove listeners, itself included.
  auto listeners = sceneLoaded_;
  for (auto& [id, fn] : listeners) fn(*active_);
  return ok;
}

int World::AddSceneLoadedListener(SceneLoadedFn fn) {
  int id = nextListener_++;
  sceneLoaded_[id] = std::move(fn);
  return id;
}
void World::RemoveSceneLoadedListener(int id) { sceneLoaded_.erase(id); }

// --- frame ---------------------------------------------------------------------------------

void World::SortSystems() {
  sortedSystems_.clear();
  for (auto& s : systems_) sortedSystems_.push_back(s.get());
  // The stable sort keeps systems with equal Order() in the order in which systems_ lists them.
  std::stable_sort(sortedSystems_.begin(), sortedSystems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

// One frame: starts, physics steps, Update, timers, sequences, LateUpdate, rendering, then
// destruction and any scene switch. Game code relies on this order, for example LateUpdate seeing
// all Update results.
void World::Step(double realSeconds) {
  World* saved = g_current;
  g_current = this;
  TimeState& t = time;
  t.frameCount++;
  t.unscaledDeltaTime = static_cast<float>(realSeconds);
  t.unscaledTime += realSeconds;
  // The clamp applies before scaling: a 0.5 s frame with a limit of 1/3 s and timeScale 2 advances
  // game time by about 0.667 s. Real time still gets the full 0.5 s.
  const double gameDelta = t.gameTimeHeld ? 0.0 : std::min<double>(realSeconds, t.maximumDeltaTime) * t.timeScale;
  t.deltaTime = static_cast<float>(gameDelta);
  t.time += gameDelta;

  for (EngineSystem* s : sortedSystems_) s->BeginFrame();
  RunStarts();

  physicsAccumulator_ += gameDelta;
  int steps = 0;
  const double fixed = t.fixedDeltaTime;
  // Leftover time carries over: 0.05 s at a step of 0.02 s runs two steps and keeps 0.01 s. The
  // small tolerance stops rounding from delaying a step, and the check on fixed prevents an
  // endless loop.
  while (physicsAccumulator_ + 1e-9 >= fixed && fixed > 0.0) {
    // With the default limits, 1/3 s of game time would need 16 steps; 8 run, and the remaining
    // 0.173 s or so is discarded.
    if (steps >= t.maxPhysicsStepsPerFrame) {
      physicsAccumulator_ = 0.0;  // drop the backlog rather than spiral
      break;
    }
    physicsAccumulator_ -= fixed;
    steps++;
    t.inPhysicsStep = true;
    // Saved so that delta time reads as the fixed step inside physics callbacks and as the frame
    // time again in Update.
    const float savedDelta = t.deltaTime;
    t.deltaTime = static_cast<float>(fixed);
    t.fixedTime += fixed;
    ForEachUpdatable(Component::kFixedUpdateHook, [](Component* c) { c->FixedUpdate(); });
    for (EngineSystem* s : sortedSystems_) s->PhysicsStep(static_cast<float>(fixed));
    sequences.ResumePhysicsStep();
    t.deltaTime = savedDelta;
    t.inPhysicsStep = false;
  }

  // Components enabled during the physics steps get their Start before their first Update.
  RunStarts();
  ForEachUpdatable(Component::kUpdateHook, [](Component* c) { c->Update(); });
  timers.Tick(t.time, t.unscaledTime);
  sequences.ResumeAfterUpdate();
  for (EngineSystem* s : sortedSystems_) s->AfterUpdate();
  ForEachUpdatable(Component::kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
  for (EngineSystem* s : sortedSystems_) s->AfterLateUpdate();
  for (EngineSystem* s : sortedSystems_) s->Render();

  sequences.ResumeEndOfFrame();
  for (EngineSystem* s : sortedSystems_) s->EndFrame();
  // Runs after rendering, so objects passed to Destroy during the frame stay valid for the rest of
  // its callbacks.
  FlushDestroyed();
  if (deadUpdatables_ > 0) CompactUpdatables();
  resources_->CompletePending();
  if (pendingScene_ >= 0) {
    // A request made during Update finds the delay at 1: this frame's end lowers it to 0 and
    // reports progress 0.9, and the next frame's end switches.
    if (pendingSceneDelay_ > 0) {
      pendingSceneDelay_--;
      if (pendingOp_) pendingOp_->progress = 0.9f;
    } else {
      const int index = pendingScene_;
      auto op = pendingOp_;
      // Cleared before the switch, so a builder, an Awake or a listener can request another scene
      // without it being wiped afterwards.
      pendingScene_ = -1;
      pendingOp_.reset();
      SwitchScene(index);
      if (op) {
        // Set even if the scene's builder failed; the result of SwitchScene is not passed on to
        // the operation.
        op->isDone = true;
        op->progress = 1.0f;
        if (op->completed) op->completed();
      }
    }
  }
  // Gives the current slot back to the world that held it, which lets worlds be stepped in turn.
  g_current = saved ? saved : this;
}

void World::SetPaused(bool paused) {
  // Only changes are reported. Step does not read paused_, so setting it does not by itself stop
  // frames.
  if (paused_ == paused) return;
  paused_ = paused;
  for (EngineSystem* s : sortedSystems_) s->OnPause(paused);
  auto list = updatables_;
  for (Component* c : list)
    if (!c->destroyed_ && c->awoken_) c->OnApplicationPause(paused);
}

void World::Quit() {
  if (quitting_) return;
  // Set before the callbacks, so a nested Quit returns at once. The destructor sets it too, which
  // keeps Quit from running during teardown.
  quitting_ = true;
  quitRequested_ = true;
  auto list = updatables_;
  std::vector<std::pair<Component*, ObjectHandle>> copy;
  // Handles are taken up front because one component's OnApplicationQuit may destroy others still
  // waiting in the list.
  for (Component* c : list) copy.emplace_back(c, c->Handle());
  for (auto& [c, h] : copy)
    if (HandleTable::Resolve(h) && !c->destroyed_ && c->awoken_) c->OnApplicationQuit();
}

}  // namespace bf
