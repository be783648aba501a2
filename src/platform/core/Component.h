#pragma once
#include <functional>
#include <memory>
#include <string>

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
  mutable const TypeInfo* typeInfo_ = nullptr;
};

template <typename T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(c));
  } else {
    return nullptr;
  }
}

}  // namespace bf
