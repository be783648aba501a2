/*
 * Decides which overlapping proxies Bullet keeps as pairs. Each proxy leads to its ObjRec through
 * the user pointer, and ShouldPair checks the bodies first, then the layer matrix. Ignore edits
 * both halves of the matrix and raises a flag for TakeChanged.
 */
#include "platform/physics/LayerFilter.h"

namespace bf::physics_detail {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<ObjRec*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* o1 = static_cast<ObjRec*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  return o0 && o1 && ShouldPair(*o0, *o1);
}

bool LayerFilter::ShouldPair(const ObjRec& o0, const ObjRec& o1) const {
  if (o0.body && o0.body == o1.body) return false;
  const bool trigger = o0.kind == ObjRec::Trigger || o1.kind == ObjRec::Trigger;
  if (!o0.body && !o1.body) return false;
  if (!trigger) {
    // A Solid record carries its body, so the kind test also guards the dereference.
    const bool dyn0 = o0.kind == ObjRec::Solid && o0.body->Dynamic();
    const bool dyn1 = o1.kind == ObjRec::Solid && o1.body->Dynamic();
    if (!dyn0 && !dyn1) return false;
  }
  // Visits the set bits from lowest to highest: 0b1010 tests layer 1, then layer 3. One colliding
  // layer on either side is enough for the whole pair.
  for (uint32_t bits = o0.layerBits; bits; bits &= bits - 1) {
    const int la = __builtin_ctz(bits);
    if (collideMask_[static_cast<size_t>(la)] & o1.layerBits) return true;
  }
  return false;
}

void LayerFilter::Ignore(int a, int b, bool ignore) {
  auto set = [&](int x, int y) {
    if (ignore)
      collideMask_[static_cast<size_t>(x)] &= ~(1u << y);
    else
      collideMask_[static_cast<size_t>(x)] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  changed_ = true;
}

bool LayerFilter::Ignored(int a, int b) const { return !(collideMask_[static_cast<size_t>(a)] & (1u << b)); }

}  // namespace bf::physics_detail
