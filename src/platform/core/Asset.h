#pragma once
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Ref.h"

namespace bf {

class SceneObject;

// A data asset loaded by resource path (configuration records, templates, text).
class Asset : public Object {
 public:
  ~Asset() override = default;
  const std::string& ResourcePath() const { return resourcePath_; }
  void SetResourcePath(std::string p) { resourcePath_ = std::move(p); }

 private:
  std::string resourcePath_;
};

// Plain text file (CSV tables, credits, JSON blobs).
class TextAsset : public Asset {
 public:
  std::string text;
};

// A template ("prefab"): a prototype object tree outside every scene, copied by Instantiate.
class Template : public Asset {
 public:
  explicit Template(SceneObject* root);
  ~Template() override;
  SceneObject* Root() const { return root_.Get(); }

 private:
  Ref<SceneObject> root_;
};

}  // namespace bf
