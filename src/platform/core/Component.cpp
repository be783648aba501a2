/*
 * Passes a component's enable, sequence and timer calls to the world of its owner object.
 * Sequences and timers start with this component as their owner, and stopping them all or
 * cancelling a timer by name passes it again. Until an owner is set, these calls do no more than
 * store the enabled flag or log a warning.
 */
#include "platform/core/Component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace bf {

// The Object base takes a fresh handle, while owner, lifecycle flags and type caches return to
// their defaults, so a copy starts unattached and not yet awoken.
Component::Component(const Component& o)
    : Object(o), cloneFn(o.cloneFn), enabled_(o.enabled_), frameHooks_(o.frameHooks_) {}

int Component::SlotOfType(const std::type_info& type) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, int> slots;
  std::lock_guard g(lock);
  // The size is read before the insertion, so the first type gets 0 and the next 1; a known type
  // keeps its number.
  return slots.emplace(std::type_index(type), static_cast<int>(slots.size())).first->second;
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) owner_->GetWorld().SetComponentEnabled(this, on);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !destroyed_;
}

SequenceHandle Component::StartSequence(Co co) {
  if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) {
    // Matches the engine rule: an inactive object cannot run sequences.
    Log::Warning("Sequence not started: its owner is inactive");
    return {};
  }
  return owner_->GetWorld().sequences.Start(std::move(co), this);
}

void Component::StopSequence(const SequenceHandle& h) {
  if (owner_) owner_->GetWorld().sequences.Stop(h);
}

void Component::StopAllSequences() {
  if (owner_) owner_->GetWorld().sequences.StopOwnedBy(this);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn, bool realTime) {
  if (owner_) owner_->GetWorld().timers.Start(name, seconds, std::move(fn), realTime, this);
}

void Component::CancelInvoke(const std::string& name) {
  if (owner_) owner_->GetWorld().timers.Cancel(name, this);
}

bool Component::IsInvoking(const std::string& name) const {
  return owner_ && owner_->GetWorld().timers.IsPending(name, this);
}

const std::string& Component::TypeName() const {
  // Only a successful lookup is cached; an unregistered type is searched for again on each call.
  if (!typeInfo_) typeInfo_ = TypeRegistry::Find(typeid(*this));
  static const std::string empty;
  return typeInfo_ ? typeInfo_->name : empty;
}

}  // namespace bf
