/*
 * Turns resource paths into cached assets. A path is checked and mapped to a file under the root
 * folder; the file then becomes a text asset, a template built from scene objects, or a data asset
 * filled field by field. Single, folder and asynchronous loads all end in LoadAsset, so they share
 * one cache and one guard against self-inclusion. Asynchronous requests wait in pending_ until
 * CompletePending runs.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace fs = std::filesystem;

namespace bf {
namespace {
// An installed game's assets, beside its binary: <prefix>/bin/balloon-flight and
// <prefix>/share/balloon-flight/. Empty when the binary runs from elsewhere (the build tree).
std::string InstalledAssets() {
#ifdef BF_INSTALLED_ASSETS_REL
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = (exe.parent_path() / BF_INSTALLED_ASSETS_REL).lexically_normal();
  // Asks for a scenes subfolder too, so an unrelated folder at that place is not taken for the
  // assets. The error_code overload reports failure as false instead of throwing.
  if (fs::is_directory(dir / "scenes", ec)) return dir.string();
#endif
  return {};
}

// The lookup runs once, on the first call, in the order environment variable, installed folder,
// build default, "assets". Later changes to the variable have no effect. The reference is mutable
// so that SetRoot can replace the value; assets already cached stay cached.
std::string& RootDir() {
  static std::string root = [] {
    const char* env = std::getenv("BF_ASSETS_DIR");
    if (env && *env) return std::string(env);
    if (std::string installed = InstalledAssets(); !installed.empty()) return installed;
#ifdef BF_DEFAULT_ASSETS_DIR
    return std::string(BF_DEFAULT_ASSETS_DIR);
#else
    return std::string("assets");
#endif
  }();
  return root;
}

bool ReadText(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Resource paths are relative and stay inside the assets folder.
bool SafePath(const std::string& p) {
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
  // Compares whole path parts, so "a/../b" is refused while "a..b/c" passes.
  for (auto& part : fs::path(p))
    if (part == "..") return false;
  return true;
}
}  // namespace

Template::Template(SceneObject* root) : root_(root) {}
// The Ref reads as null if the root object is already gone, and the HasCurrent check covers a
// template that outlives its world, as shared ownership allows.
Template::~Template() {
  if (SceneObject* r = root_.Get())
    if (World::HasCurrent()) World::Current().DestroyImmediate(r);
}

Resources::~Resources() { Clear(); }

void Resources::SetRoot(const std::string& dir) { RootDir() = dir; }
const std::string& Resources::Root() { return RootDir(); }
Resources& Resources::Current() { return World::Current().GetResources(); }

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
  return Current().RequestAsync(path);
}

std::string Resources::FilePath(const std::string& path) const {
  if (!SafePath(path)) return "";
  // The extension is appended here, so callers pass paths without it. The first match wins: with
  // both High.json and High.txt present, "High" means the JSON file.
  for (const char* ext : {".json", ".txt", ".csv"}) {
    fs::path f = fs::path(Root()) / (path + ext);
    std::error_code ec;
    if (fs::is_regular_file(f, ec)) return f.string();
  }
  return "";
}

bool Resources::Exists(const std::string& path) const { return !FilePath(path).empty(); }

// Returns null on failure and writes the reason to error if given; on success error is left
// untouched. Failures are not cached, so a later call tries the file again.
std::shared_ptr<Asset> Resources::LoadAsset(const std::string& path, std::string* error) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  std::string err;
  std::shared_ptr<Asset> a;
  const std::string file = FilePath(path);
  if (file.empty()) {
    err = SafePath(path) ? "no resource at \"" + path + "\"" : "invalid resource path \"" + path + "\"";
  } else if (loading_.count(path)) {
    err = "resource \"" + path + "\" includes itself";
  } else {
    // loading_ holds the paths whose load is still in progress. A nested request for one of them
    // gets an error instead of recursing without end.
    loading_.insert(path);
    a = LoadFile(path, file, err);
    loading_.erase(path);
  }
  if (!a) {
    if (error) *error = err;
    return nullptr;
  }
  a->SetResourcePath(path);
  cache_[path] = a;
  return a;
}

std::shared_ptr<Asset> Resources::LoadFile(const std::string& path, const std::string& file, std::string& error) {
  std::string text;
  if (!ReadText(file, text)) {
    error = "cannot read " + file;
    return nullptr;
  }
  if (fs::path(file).extension() != ".json") {
    auto t = std::make_shared<TextAsset>();
    t->text = std::move(text);
    return t;
  }
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    error = file + ": " + e.what();
    return nullptr;
  }
  if (doc.is_object() && doc.contains("objects")) {
    std::vector<SceneObject*> roots;
    // The null scene makes these objects prototypes, which BuildObjects leaves unactivated. When
    // it fails it has already destroyed what it built.
    if (!BuildObjects(world_, doc, file, nullptr, roots, error)) return nullptr;
    if (roots.size() != 1) {
      // The build itself succeeded, so the roots exist and have to be destroyed here before the
      // file is refused.
      for (SceneObject* r : roots) world_.DestroyImmediate(r);
      error = file + ": a template holds exactly one root object";
      return nullptr;
    }
    return std::make_shared<Template>(roots[0]);
  }
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
    error = file + ": /: expected \"objects\" (template) or \"type\" (data asset)";
    return nullptr;
  }
  const TypeInfo* t = TypeRegistry::Find(doc["type"].get<std::string>());
  if (!t || !t->isAsset) {
    error = file + ": /type: unknown asset type \"" + doc["type"].get<std::string>() + "\"";
    return nullptr;
  }
  auto asset = t->createAsset();
  LoadContext ctx(file);
  try {
    for (auto& [key, value] : doc.items()) {
      if (key == "type") continue;
      const FieldInfo* f = t->FindField(key);
      // Pushed before the check so that an error names the offending key.
      ctx.Push(key);
      if (!f) ctx.Fail("unknown field of " + t->name);
      ctx.allowStandIns = !f->essential;
      f->read(asset.get(), value, ctx);
      ctx.allowStandIns = true;
      ctx.Pop();
    }
    ctx.RunDeferred();
  } catch (const DataError& e) {
    error = file + ": " + e.what();
    return nullptr;
  }
  return asset;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadFolder(const std::string& folder) {
  std::vector<std::shared_ptr<Asset>> out;
  if (!SafePath(folder)) return out;
  fs::path dir = fs::path(Root()) / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory iteration has no defined order; sorting makes the result the same on every run.
  std::sort(names.begin(), names.end());
  for (auto& n : names) {
    std::string err;
    if (auto a = LoadAsset(folder + "/" + n, &err))
      out.push_back(a);
    else
      Log::Error(err);
  }
  return out;
}

std::shared_ptr<ResourceRequest> Resources::RequestAsync(const std::string& path) {
  auto r = std::make_shared<ResourceRequest>();
  pending_.emplace_back(path, r);
  return r;
}

void Resources::CompletePending() {
  // Takes the list out first, so a request made during these loads lands in the emptied pending_
  // and waits for the next call, and the loop's list does not change under it.
  auto list = std::move(pending_);
  pending_.clear();
  for (auto& [path, r] : list) {
    r->asset = LoadAsset(path, &r->error);
    // Set for failed loads too: the asset is then null and error holds the reason.
    r->isDone = true;
  }
}

void Resources::Clear() {
  pending_.clear();
  cache_.clear();
}

}  // namespace bf
