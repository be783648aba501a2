/*
 * Turns Bullet's contact manifolds into enter and exit callbacks. Collect groups contact points by
 * collider pair, compares the pairs with those known from the previous pass and hands the
 * differences to Dispatch, which has Deliver inform both sides. EndPairsOf ends a collider's pairs
 * at once and may run inside a callback, so dispatching_, dispatchCursor_ and inFlight_ record how
 * far delivery has come.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace bf::physics_detail {
namespace {

// The same key results in either order: serials 7 and 3 both ways give 3 in the high half and 7 in
// the low half.
uint64_t Key(const ColliderRec* a, const ColliderRec* b) {
  uint32_t x = a->serial, y = b->serial;
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) << 32) | y;
}

bool Alive(const ColliderRec* c) { return c && HandleTable::Resolve(c->handle) != nullptr; }

// Lists the collider's own object first, then its body's object if that is a different one, so no
// component is called twice. Handles are kept beside the pointers because a callback may destroy a
// later receiver.
void Receivers(const ColliderRec* c, std::vector<std::pair<Component*, ObjectHandle>>& out) {
  SceneObject* own = c->comp->Owner();
  SceneObject* bodyObj = c->body && c->body->object != own ? c->body->object : nullptr;
  for (SceneObject* o : {own, bodyObj}) {
    if (!o) continue;
    for (auto& comp : o->Components())
      if (!comp->IsDestroyed()) out.emplace_back(comp.get(), comp->Handle());
  }
}

Vec3 VelocityOf(const ColliderRec* c) {
  return c->body && c->body->built ? ToVec(c->body->rb->getLinearVelocity()) : Vec3(0.0f);
}

}  // namespace

ContactTracker::Event ContactTracker::MakeEvent(Event::Type type, uint64_t key, const Pair& p) {
  Event ev;
  ev.type = type;
  ev.trigger = p.trigger;
  ev.key = key;
  ev.a = p.a;
  ev.b = p.b;
  return ev;
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  // Pairs touched in this pass are stamped with the new number; those left with an older one have
  // ended.
  stepCounter_++;
  hits_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    // Bullet keeps a manifold while bounding boxes overlap, so one without points is not a
    // contact.
    if (np == 0) continue;
    auto* o0 = static_cast<ObjRec*>(m->getBody0()->getUserPointer());
    auto* o1 = static_cast<ObjRec*>(m->getBody1()->getUserPointer());
    if (!o0 || !o1) continue;
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Looked up per point, since a compound body can touch with several of its colliders in one
      // manifold.
      ColliderRec* c0 = o0->ColliderAt(pt.m_index0);
      ColliderRec* c1 = o1->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || c0->dead || c1->dead || c0 == c1) continue;
      // The lower serial becomes a, matching Key. Bullet's normal points from its second body
      // towards its first, so it must be flipped when the two change places.
      const bool swap = c0->serial > c1->serial;
      PointRec p{ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), ToVec(pt.m_normalWorldOnB),
                 pt.getDistance()};
      if (swap) p.normalOnA = -p.normalOnA;
      hits_.push_back(Hit{Key(c0, c1), swap ? c1 : c0, swap ? c0 : c1, p});
    }
  }
  // Brings together points of one pair that came from different manifolds; being stable, it keeps
  // their order within the pair.
  std::stable_sort(hits_.begin(), hits_.end(), [](const Hit& x, const Hit& y) { return x.key < y.key; });
  std::vector<Event> events;
  for (size_t i = 0; i < hits_.size();) {
    size_t e = i;
    while (e < hits_.size() && hits_[e].key == hits_[i].key) ++e;
    auto [it, inserted] = pairs_.try_emplace(hits_[i].key);
    Pair& p = it->second;
    p.seen = stepCounter_;
    if (inserted) {
      p.a = hits_[i].a;
      p.b = hits_[i].b;
      // Fixed when the pair begins, so its exit uses the same kind of callback even if isTrigger
      // changes meanwhile.
      p.trigger = p.a->isTrigger || p.b->isTrigger;
      Event ev = MakeEvent(Event::Enter, hits_[i].key, p);
      for (size_t k = i; k < e && ev.points.size() < 8; ++k) ev.points.push_back(hits_[k].p);
      events.push_back(std::move(ev));
    }
    i = e;
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seen != stepCounter_) {
      events.push_back(MakeEvent(Event::Exit, it->first, it->second));
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (x.type != y.type) return x.type < y.type;  // exits first
    return x.key < y.key;
  });
  Dispatch(std::move(events));
}

void ContactTracker::Dispatch(std::vector<Event> events) {
  if (events.empty()) return;
  dispatching_ = std::move(events);
  inDispatch_ = true;
  for (dispatchCursor_ = 0; dispatchCursor_ < dispatching_.size(); ++dispatchCursor_) {
    Event& ev = dispatching_[dispatchCursor_];
    if (ev.consumed) continue;
    // Marked before delivery so that EndPairsOf, called from a callback, does not handle it again.
    ev.consumed = true;
    if (ev.type == Event::Enter) {
      auto it = pairs_.find(ev.key);
      if (it == pairs_.end()) continue;
      // Tells EndPairsOf that this pair is owed an exit.
      it->second.delivered = true;
    }
    Event copy = ev;  // delivery may touch the list
    if (copy.type == Event::Enter) inFlight_ = InFlight{copy.key, true, 0, false};
    Deliver(copy);
    inFlight_ = InFlight{};
  }
  inDispatch_ = false;
  dispatching_.clear();
}

void ContactTracker::EndPairsOf(ColliderRec* c) {
  std::vector<std::pair<Event, int>> now;  // event, sides to deliver to
  if (inDispatch_)
    for (size_t i = dispatchCursor_ + 1; i < dispatching_.size(); ++i) {
      Event& ev = dispatching_[i];
      if (ev.consumed || (ev.a != c && ev.b != c)) continue;
      ev.consumed = true;
      // A queued exit has already left pairs_ and is delivered now; a queued enter is simply
      // dropped, as nobody has heard of it.
      if (ev.type == Event::Exit) now.emplace_back(ev, 2);
    }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    const Pair& p = it->second;
    if (p.a != c && p.b != c) {
      ++it;
      continue;
    }
    Event ev = MakeEvent(Event::Exit, it->first, p);
    // The enter is being delivered right now, so only the sides already started get an exit: with
    // sidesStarted at 1, just a is told.
    if (inFlight_.active && inFlight_.key == it->first) {
      inFlight_.aborted = true;
      now.emplace_back(std::move(ev), inFlight_.sidesStarted);
    } else if (p.delivered) {
      now.emplace_back(std::move(ev), 2);
    }
    it = pairs_.erase(it);
  }
  std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first.key < y.first.key; });
  // Callbacks run only after the walk over pairs_ is done, so one that ends further pairs cannot
  // invalidate its iterator.
  for (auto& [ev, sides] : now) Deliver(ev, sides);
}

Collision ContactTracker::MakeCollision(const Event& ev, bool forA) const {
  const ColliderRec* self = forA ? ev.a : ev.b;
  const ColliderRec* other = forA ? ev.b : ev.a;
  Collision col;
  col.collider = other->comp;
  col.rigidbody = other->body ? other->body->comp : nullptr;
  col.gameObject = other->comp->Owner();
  col.thisCollider = self->comp;
  col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
  for (const PointRec& p : ev.points)
    col.contacts.push_back(ContactPoint{p.point, forA ? p.normalOnA : -p.normalOnA, p.separation, self->comp, other->comp});
  return col;
}

// Side 0 tells a about b, side 1 tells b about a.
void ContactTracker::Deliver(const Event& ev, int sides) {
  if (World::HasCurrent() && World::Current().Quitting()) return;
  const bool tracked = ev.type == Event::Enter && inFlight_.active && inFlight_.key == ev.key;
  for (int side = 0; side < sides; ++side) {
    if (tracked) {
      // The exit has already gone out, so starting the second side would give it an enter without
      // an exit.
      if (inFlight_.aborted) break;
      inFlight_.sidesStarted = side + 1;
    }
    const bool forA = side == 0;
    const ColliderRec* self = forA ? ev.a : ev.b;
    const ColliderRec* other = forA ? ev.b : ev.a;
    if (!Alive(self) || !Alive(other)) continue;
    std::vector<std::pair<Component*, ObjectHandle>> receivers;
    Receivers(self, receivers);
    Collision col;
    if (!ev.trigger) col = MakeCollision(ev, forA);
    // Copied up front so the loop need not read the record again after a callback.
    Collider* otherComp = other->comp;
    const ObjectHandle otherHandle = other->handle;
    for (auto& [comp, h] : receivers) {
      // The handle is resolved before comp is dereferenced, as the pointer may dangle by now.
      if (!HandleTable::Resolve(h) || comp->IsDestroyed()) continue;
      // Once the other collider is gone, otherComp and the pointers in col are no longer valid for
      // the remaining receivers.
      if (!HandleTable::Resolve(otherHandle)) break;
      if (ev.trigger) {
        if (ev.type == Event::Enter)
          comp->OnTriggerEnter(otherComp);
        else
          comp->OnTriggerExit(otherComp);
      } else {
        if (ev.type == Event::Enter)
          comp->OnCollisionEnter(col);
        else
          comp->OnCollisionExit(col);
      }
    }
  }
}

}  // namespace bf::physics_detail
