#pragma once
// Which pairs of collision objects Bullet may test at all: the layer matrix and the rules of who
// can touch whom. Internal to this folder.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

#include "platform/physics/PhysicsRecords.h"

namespace bf::physics_detail {

class LayerFilter : public btOverlapFilterCallback {
 public:
  LayerFilter() { collideMask_.fill(0xffffffffu); }

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  // Parts of one body never meet; only triggers and dynamic bodies take part; layers must collide.
  bool ShouldPair(const ObjRec& o0, const ObjRec& o1) const;

  void Ignore(int layerA, int layerB, bool ignore);  // layers in 0..31
  bool Ignored(int layerA, int layerB) const;

  // The matrix changed since the last TakeChanged: pairs already in the broadphase need a refresh.
  bool TakeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
  }

 private:
  std::array<uint32_t, 32> collideMask_{};
  bool changed_ = false;
};

}  // namespace bf::physics_detail
