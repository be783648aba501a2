#pragma once
#include <string>
#include <vector>

namespace bf {

class SceneObject;

// A loaded scene: its root objects in order. Scenes are made by the world.
class Scene {
 public:
  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  bool IsPersistent() const { return persistent_; }

 private:
  friend class World;
  friend class SceneObject;
  int buildIndex_ = -1;
  std::string name_;
  bool persistent_ = false;  // holds the objects that survive scene loads
  std::vector<SceneObject*> roots_;
};

}  // namespace bf
