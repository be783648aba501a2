/*
 * Declares the tree node that ties components, transform and scene together. An object owns its
 * components and holds plain pointers to its parent, children, scene and world; construction is
 * private and left to the world. The component searches are built on GetComponent and
 * GetComponents, which skip destroyed components, and the downward searches also skip inactive
 * branches unless told otherwise. Objects without a scene are prototypes, the form in which
 * templates are kept.
 */
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace bf {

class Scene;
class World;

// A node of the scene tree: name, tag, layer, active flag, transform, components, children.
class SceneObject : public Object {
 public:
  ~SceneObject() override;
  // A member-wise copy would duplicate the parent and child links without the tree knowing; copies
  // are made through the world's CloneUnactivated.
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  // The object's own switch, as opposed to ActiveInHierarchy, which is the state the searches
  // below test.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Child by index, or nullptr when out of range.
  SceneObject* GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Direct child by name, or a path of names separated by '/'.
  SceneObject* Find(std::string_view path) const;
  // Re-parents (nullptr: to the scene root). keepWorldPose keeps the world position and rotation.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  bool IsChildOf(const SceneObject* ancestor) const;
  SceneObject* Root();

  Scene* GetScene() const { return scene_; }
  bool IsPrototype() const { return scene_ == nullptr; }
  bool IsDestroying() const { return pendingDestroy_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = Component::Make<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves c empty. The returned pointer does not own the
    // component.
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> c);

  // Gives the first match in list order, or nullptr; the object's active state plays no part.
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then children depth first; inactive objects only with includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Prototypes are exempt because they are not activated: activeInHierarchy_ starts false, and
    // without the exemption a search in a template would find nothing. Otherwise an inactive
    // object ends the search for its whole branch.
    if (!includeInactive && !activeInHierarchy_ && !IsPrototype()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Appends to out without clearing it, which lets the recursion gather the whole branch in one
  // vector.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !IsPrototype()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (SceneObject* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <typename T>
  T* GetComponentInParent() const {
    // Unlike the downward searches, this one looks at inactive objects too.
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  World& GetWorld() const { return *world_; }

 private:
  friend class World;
  friend class Scene;
  SceneObject(World* world, std::string name, Scene* scene);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Starts false although activeSelf_ starts true, so a new object counts as inactive until it is
  // activated.
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool destroyed_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  // Each component has its own allocation, so pointers to it stay valid when the vector grows.
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  size_t worldIndex_ = 0;
};

}  // namespace bf
