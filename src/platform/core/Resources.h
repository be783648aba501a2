#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace bf {

class World;

// A resource load that completes at the end of the frame it was asked in.
struct ResourceRequest {
  bool isDone = false;
  std::shared_ptr<Asset> asset;
  std::string error;
};

// Assets by resource path under the assets folder: "GameConfigs/High" is
// <assets>/GameConfigs/High.json (a data asset or a template) or a .txt/.csv text file.
// Loaded assets are cached per world.
class Resources {
 public:
  explicit Resources(World& world) : world_(world) {}
  ~Resources();

  static void SetRoot(const std::string& assetsDir);
  static const std::string& Root();

  template <typename T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Current().LoadAsset(path));
  }
  // Every asset of type T directly inside the folder, in file-name order.
  template <typename T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : Current().LoadFolder(folder))
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
    return out;
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);

  std::shared_ptr<Asset> LoadAsset(const std::string& path, std::string* error = nullptr);
  // Serves `asset` for `path` from now on (a stand-in for an asset that did not load, so that its
  // failure is told once).
  void Adopt(const std::string& path, std::shared_ptr<Asset> asset) { cache_[path] = std::move(asset); }
  std::vector<std::shared_ptr<Asset>> LoadFolder(const std::string& folder);
  std::shared_ptr<ResourceRequest> RequestAsync(const std::string& path);
  // Completes the requests of this frame; called by the world at the end of each frame.
  void CompletePending();
  void Clear();
  bool Exists(const std::string& path) const;
  // Full file path of a resource, or "" when there is none.
  std::string FilePath(const std::string& path) const;

 private:
  static Resources& Current();
  std::shared_ptr<Asset> LoadFile(const std::string& path, const std::string& file, std::string& error);

  World& world_;
  std::map<std::string, std::shared_ptr<Asset>> cache_;
  std::set<std::string> loading_;
  std::vector<std::pair<std::string, std::shared_ptr<ResourceRequest>>> pending_;
};

}  // namespace bf
