#pragma once

namespace bf {

class PhysicsSystem;

// A component's tie to the simulation. Copies of a component (templates, instantiation) start
// untied: the copy registers itself when it is enabled.
template <typename Rec>
struct PhysicsLink {
  PhysicsSystem* system = nullptr;
  Rec* rec = nullptr;
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }
};

}  // namespace bf
