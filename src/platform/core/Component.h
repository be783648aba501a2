#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Ref.h"

namespace bf {

class SceneObject;
class Transform;
class Collider;      // physics module
struct Collision;    // physics module
class World;
class Co;
struct SequenceHandle;
class TypeInfo;

// Base of every component. The world calls the hooks below at fixed moments; see World.h for the
// frame order and the lifecycle rules.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject* Owner() const { return owner_; }
  SceneObject& GameObject() const { return *owner_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // Timed sequences owned by this component: they end when it is destroyed or its object is
  // deactivated.
  SequenceHandle StartSequence(Co co);
  void StopSequence(const SequenceHandle& h);
  void StopAllSequences();

  // Named one-shot timers on game time (or real time) owned by this component.
  void Invoke(const std::string& name, float seconds, std::function<void()> fn, bool realTime = false);
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  // Type name from the registry, or "" for unregistered types.
  const std::string& TypeName() const;

  // A small number for this component's dynamic type, the same for every component of that type
  // (for caching answers about the type).
  int TypeSlot() const {
    if (typeSlot_ < 0) typeSlot_ = SlotOfType(typeid(*this));
    return typeSlot_;
  }

  // The per-frame calls a component can receive; the world skips the ones its type leaves at
  // the defaults.
  enum FrameHook : std::uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };
  // Which of them T (or a class between it and Component) overrides. A hook this cannot see
  // (a non-public override) counts as overridden.
  template <typename T>
  static constexpr std::uint8_t FrameHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
      hooks |= kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
      hooks |= kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      hooks |= kLateUpdateHook;
    return hooks;
  }
  std::uint8_t FrameHooks() const { return frameHooks_; }

  // A T made by the engine (AddComponent, the type registry): it can be copied from a template
  // and gets only the per-frame calls T overrides. A component made elsewhere gets every call.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Make(Args&&... args);

 protected:
  friend class World;
  friend class SceneObject;

  // Creation step: runs once, when the component first sits on an object active in the hierarchy.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // First frame: before the first Update after it was enabled.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  // Runs when destroyed, only if Awake ran.
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 public:
  // Physics events; also delivered to the body's object for child colliders.
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}

  // Copies a component of the same dynamic type; set by AddComponent so that every component
  // created through the engine can be instantiated from a template.
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);
  CloneFn cloneFn = nullptr;

 private:
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool inUpdateList_ = false;
  std::uint8_t frameHooks_ = kAllFrameHooks;
  mutable int typeSlot_ = -1;
  mutable const TypeInfo* typeInfo_ = nullptr;

  static int SlotOfType(const std::type_info& type);
};

// dynamic_cast<T*>(c) for components. Whether a dynamic type is a T is asked once per type and
// then looked up: a failing dynamic_cast walks the class tree comparing type names, and the
// per-frame lookups (GetComponent on every interface node) ask it thousands of times a frame.
template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    thread_local std::vector<signed char> known;  // by type slot: -1 not asked yet, 0 no, 1 yes
    const auto slot = static_cast<std::size_t>(c->TypeSlot());
    if (slot >= known.size()) known.resize(slot + 1, -1);
    signed char& k = known[slot];
    if (k < 0) k = dynamic_cast<T*>(c) ? 1 : 0;
    if (!k) return nullptr;
    if constexpr (requires { static_cast<T*>(c); })
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
}

template <typename T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(c));
  } else {
    return nullptr;
  }
}

template <typename T, typename... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->cloneFn = &CloneComponent<T>;
  c->frameHooks_ = FrameHooksOf<T>();
  return c;
}

}  // namespace bf
