/*
 * Computes world poses from local ones on demand. Setters store local values and mark the whole
 * subtree dirty; the first world getter afterwards runs Update, which pulls the parent's world
 * values, and so refreshes every dirty ancestor first. World setters convert their input into the
 * parent's space and go through the local setters, so the local pose is the only source of truth.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace bf {

void Transform::MarkDirty() const {
  // This early exit relies on a dirty transform having only dirty descendants. Update keeps that
  // true by cleaning the ancestors before it clears its own flag.
  if (dirty_) return;  // children are dirty already
  dirty_ = true;
  for (SceneObject* c : owner_->Children()) c->GetTransform().MarkDirty();
}

void Transform::Update() const {
  if (!dirty_) return;
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (SceneObject* p = owner_->Parent()) {
    const Transform& pt = p->GetTransform();
    world_ = pt.LocalToWorld() * local;
    // Combined from rotations rather than taken out of the matrix, which also holds scale.
    worldRotation_ = glm::normalize(pt.Rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  // Without this, MarkDirty would return at once on an already dirty transform.
  dirty_ = false;  // force propagation
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& r) {
  localRotation_ = glm::normalize(r);
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalPose(const Vec3& p, const Quat& r) {
  localPosition_ = p;
  localRotation_ = glm::normalize(r);
  dirty_ = false;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  Update();
  return world_;
}
Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }
Quat Transform::Rotation() const {
  Update();
  return worldRotation_;
}
Vec3 Transform::LossyScale() const {
  const Mat4& m = LocalToWorld();
  // Each basis column's length is the scale along that axis, so results are never negative, even
  // for a mirrored object.
  return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

void Transform::SetPosition(const Vec3& p) {
  if (SceneObject* parent = owner_->Parent())
    SetLocalPosition(parent->GetTransform().InverseTransformPoint(p));
  else
    SetLocalPosition(p);
}
void Transform::SetRotation(const Quat& r) {
  if (SceneObject* parent = owner_->Parent())
    SetLocalRotation(glm::inverse(parent->GetTransform().Rotation()) * r);
  else
    SetLocalRotation(r);
}
void Transform::SetPose(const Vec3& p, const Quat& r) {
  if (SceneObject* parent = owner_->Parent()) {
    const Transform& pt = parent->GetTransform();
    SetLocalPose(pt.InverseTransformPoint(p), glm::inverse(pt.Rotation()) * r);
  } else {
    SetLocalPose(p, r);
  }
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(LocalToWorld()) * Vec4(p, 1.0f));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 dir = target - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // A direction within about 2.6 degrees of up, or of its opposite, cannot fix the roll. Looking
  // straight up with the default up takes +z instead.
  Vec3 u = std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f ? Vec3(0, 0, 1) : up;
  // Forward is +z.
  SetRotation(glm::quatLookAtLH(dir, u));
}

}  // namespace bf
