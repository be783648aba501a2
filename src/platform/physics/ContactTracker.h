#pragma once
// The touching pairs of colliders and the begin/end events they send: a pair begins the step its
// first contact point appears and ends the step it has none, or when one of its colliders goes
// away. Internal to this folder.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsRecords.h"

namespace bf::physics_detail {

class ContactTracker {
 public:
  // After a step: compares the contact points of the step with the pairs touching before and
  // delivers the ends, then the begins, in the order of their keys.
  void Collect(btCollisionDispatcher& dispatcher);
  // A collider going away: its pending and current pairs end now.
  void EndPairsOf(ColliderRec* c);
  int PairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  // Touching pairs of colliders, keyed by their serials (lower first).
  struct Pair {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    bool delivered = false;
    uint64_t seen = 0;
  };
  struct PointRec {
    Vec3 point;
    Vec3 normalOnA;  // from b towards a
    float separation;
  };
  struct Event {
    enum Type { Exit, Enter } type = Enter;
    bool trigger = false;
    uint64_t key = 0;
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    std::vector<PointRec> points;
    bool consumed = false;
  };
  // The begin being delivered: a removal during it ends the pair only for the sides it reached.
  struct InFlight {
    uint64_t key = 0;
    bool active = false;
    int sidesStarted = 0;
    bool aborted = false;
  };
  struct Hit {
    uint64_t key;
    ColliderRec* a;
    ColliderRec* b;
    PointRec p;
  };

  static Event MakeEvent(Event::Type type, uint64_t key, const Pair& p);
  void Dispatch(std::vector<Event> events);
  Collision MakeCollision(const Event& ev, bool forA) const;
  void Deliver(const Event& ev, int sides = 2);

  std::unordered_map<uint64_t, Pair> pairs_;
  uint64_t stepCounter_ = 0;
  std::vector<Event> dispatching_;
  size_t dispatchCursor_ = 0;
  bool inDispatch_ = false;
  InFlight inFlight_;
  std::vector<Hit> hits_;
};

}  // namespace bf::physics_detail
