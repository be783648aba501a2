/*
 * Holds a scene object's local position, rotation and scale, with a cached world matrix and world
 * rotation behind const getters. Euler, direction, Translate and Rotate helpers are thin wrappers
 * that end in the same few setters, so all changes pass through one invalidation path. The
 * hierarchy has to call MarkDirty itself after changing a parent, because the cache cannot notice
 * that.
 */
#pragma once
#include "platform/core/Math.h"

namespace bf {

class SceneObject;

// Pose of a scene object relative to its parent. World values are cached and recomputed lazily
// when this transform or one of its parents changed.
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  // A copy would share the owner pointer while the owner's children refresh from the original, so
  // cloning copies the local values instead.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject* Owner() const { return owner_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& r);
  void SetLocalScale(const Vec3& s);
  void SetLocalPose(const Vec3& p, const Quat& r);
  Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(QuatFromEuler(deg)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& r);
  void SetPose(const Vec3& p, const Quat& r);
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  // The delta is in world axes, whereas Rotate multiplies on the right and so turns about the
  // object's own axes.
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vec3& localEulerDegrees) { SetLocalRotation(localRotation_ * QuatFromEuler(localEulerDegrees)); }
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  // Called by the hierarchy when the parent changed.
  void MarkDirty() const;

 private:
  void Update() const;

  // Not owned; it supplies the parent and children that Update and MarkDirty walk.
  SceneObject* owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = QuatIdentity();
  Vec3 localScale_{1.0f};
  // The cache is mutable so that const getters can refresh it. It is valid only while dirty_ is
  // false.
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_ = QuatIdentity();
  mutable bool dirty_ = true;
};

}  // namespace bf
