/*
 * Keeps the object tree consistent while nodes are looked up, reordered, re-parented and switched
 * on or off. Siblings live in the parent's child list, or in the scene's root list for an object
 * without a parent. Changes of active state, root membership, scene and components are also passed
 * to the world.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace bf {

SceneObject::SceneObject(World* world, std::string name, Scene* scene)
    : world_(world), name_(std::move(name)), transform_(this), scene_(scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  world_->OnActiveChanged(this);
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index];
}

int SceneObject::SiblingIndex() const {
  // With neither parent nor scene there is no sibling list; the object's own children stand in, it
  // is not among them, and the result is 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), this);
  if (it == list->end()) return;
  list->erase(it);
  // The bound is the size after removal, so the end is a valid place: in [A, B, C], moving A to 2
  // leaves [B, C] and gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // "Hips/Leg" looks up "Hips" first and leaves "Leg"; an empty path skips the loop and returns
    // this object.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (SceneObject* c : cur->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  // Parenting to a descendant would make a cycle, and the walks up parent_ would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read before the links change, because the world pose depends on the old parent.
  const Vec3 pos = transform_.Position();
  const Quat rot = transform_.Rotation();
  const Vec3 scale = transform_.LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    world_->RemoveRoot(this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (parent->scene_ != scene_) world_->MoveToScene(this, parent->scene_);
  } else {
    world_->AddRoot(this, scene_);
  }
  if (keepWorldPose) {
    transform_.SetPose(pos, rot);
    if (parent) {
      const Vec3 ps = parent->transform_.LossyScale();
      // World scale 6 under a parent scale of 2 becomes local 3; on an axis where the parent is 0
      // the world value is kept, avoiding a division by zero.
      transform_.SetLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                    ps.z != 0 ? scale.z / ps.z : scale.z));
    } else {
      transform_.SetLocalScale(scale);
    }
  } else {
    transform_.MarkDirty();
  }
  world_->OnActiveChanged(this);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  world_->OnComponentAttached(raw);
  return raw;
}

}  // namespace bf
