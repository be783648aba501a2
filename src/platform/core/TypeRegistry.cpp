#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <typeindex>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace bf {
namespace {
struct RegistryData {
  // Owns the entries through pointers, so a TypeInfo address handed out stays valid as the map
  // grows. The transparent comparator allows lookup by string_view.
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byType;
};
RegistryData& Data() {
  // Created on first use, so registration works whatever order static initialisers run in.
  static RegistryData d;
  return d;
}
}  // namespace

TypeInfo& TypeRegistry::Add(const std::string& name, const std::type_info& type) {
  auto& d = Data();
  auto& slot = d.byName[name];
  // Registering a name again reuses its entry, and clearing the fields lets the new registration
  // start from an empty list.
  if (!slot) slot = std::make_unique<TypeInfo>();
  slot->name = name;
  slot->type = std::type_index(type);
  slot->fields.clear();
  d.byType[slot->type] = slot.get();
  return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& d = Data();
  auto it = d.byName.find(name);
  return it == d.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
  auto& d = Data();
  auto it = d.byType.find(std::type_index(type));
  return it == d.byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, t] : Data().byName) out.push_back(n);
  return out;
}

void TypeRegistry::RemapReferences(Component& c, const RemapMap& map) {
  // Looks up the dynamic type, so a component whose exact class is not registered keeps its
  // references unchanged.
  const TypeInfo* t = Find(typeid(c));
  if (!t) return;
  for (auto& f : t->fields)
    if (f.remap) f.remap(&c, map);
}

void TypeInfo::AddField(FieldInfo f) {
  // A field with a known name is replaced in place, which lets a type redefine a field it took
  // over with Base and keeps the order of the list.
  auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& x) { return x.name == f.name; });
  if (it != fields.end())
    *it = std::move(f);
  else
    fields.push_back(std::move(f));
}

TypeInfo& TypeInfo::Base(const std::string& baseName) {
  // Copies the fields the base has at this moment, so the base must be registered, with its
  // fields, before this call. An unknown name adds nothing.
  const TypeInfo* b = TypeRegistry::Find(baseName);
  if (b)
    for (auto& f : b->fields) AddField(f);
  return *this;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

Json TypeInfo::Write(const Object* o) const {
  Json j = Json::object();
  for (auto& f : fields) j[f.name] = f.write(o);
  return j;
}

std::string LoadContext::Location() const {
  // Parts "Root", "items" and "2" give "/Root/items/2".
  std::string s;
  for (auto& p : path_) s += "/" + p;
  return s.empty() ? "/" : s;
}

void LoadContext::Fail(const std::string& problem) const { throw DataError(Location() + ": " + problem); }

void LoadContext::RunDeferred() {
  // Running a moved-out list means that a callback which defers more work appends to a fresh
  // deferred_ instead of the vector being iterated. Such work waits for another RunDeferred.
  auto list = std::move(deferred_);
  deferred_.clear();
  for (auto& fn : list) fn();
}

// Walks one part at a time: for "Root/Child/[2]" it finds Root among the roots, Child among Root's
// children, then Child's third child. Of several objects with the same name the first wins. Empty
// parts are skipped, so an empty path yields null.
SceneObject* LoadContext::ResolvePath(const std::string& path) const {
  size_t start = 0;
  SceneObject* cur = nullptr;
  bool first = true;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Moving past the end after the last part is what stops the loop, since start equal to the
    // size still runs one more pass.
    start = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty()) continue;
    const std::vector<SceneObject*>& list = first ? roots : cur->Children();
    SceneObject* next = nullptr;
    if (part.size() > 2 && part.front() == '[' && part.back() == ']') {
      int idx = std::atoi(part.substr(1, part.size() - 2).c_str());
      if (idx >= 0 && idx < static_cast<int>(list.size())) next = list[idx];
    } else {
      for (SceneObject* o : list)
        if (o->Name() == part) {
          next = o;
          break;
        }
    }
    if (!next) return nullptr;
    cur = next;
    first = false;
  }
  return cur;
}

std::string RefPathOf(const SceneObject* o) {
  std::string p;
  // Builds "/Root/Child" from the leaf upwards; the leading slash is then dropped to give
  // "#Root/Child". A null object gives "#".
  for (const SceneObject* x = o; x; x = x->Parent()) p = "/" + x->Name() + p;
  std::string ref(1, '#');  // appended, not "#" + string&&, which GCC 12 misreads (-Wrestrict)
  ref.append(p, p.empty() ? 0 : 1);
  return ref;
}

void ReadFloats(const Json& j, float* out, int n, LoadContext& c) {
  // The count must match exactly, and out must have room for n values. A bad element throws after
  // the earlier ones have been written.
  if (!j.is_array() || static_cast<int>(j.size()) != n) c.Fail("expected a list of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) c.Fail("expected a list of " + std::to_string(n) + " numbers");
    out[i] = j[i].get<float>();
  }
}

void FieldCodec<Vec4>::Read(const Json& j, Vec4& v, LoadContext& c) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Alpha starts at 255, so the short form is opaque: "#ff8000" becomes about (1, 0.502, 0, 1).
    unsigned r = 0, g = 0, b = 0, a = 255;
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3 &&
        (s.size() == 7 || std::sscanf(s.c_str() + 7, "%2x", &a) == 1)) {
      v = Vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
      return;
    }
    c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  }
  ReadFloats(j, &v[0], 4, c);
}

namespace {
std::map<std::type_index, TypeRegistry::StandIn>& StandIns() {
  static std::map<std::type_index, TypeRegistry::StandIn> m;
  return m;
}
}  // namespace

TypeInfo& TypeInfo::Essential() {
  if (!fields.empty()) fields.back().essential = true;
  return *this;
}

void TypeRegistry::SetStandIn(const std::type_info& type, StandIn make) { StandIns()[std::type_index(type)] = std::move(make); }

const TypeRegistry::StandIn* TypeRegistry::FindStandIn(const std::type_info& type) {
  auto it = StandIns().find(std::type_index(type));
  return it == StandIns().end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> LoadAssetOrStandIn(const std::string& path, const std::type_info& type, LoadContext& ctx) {
  std::string error;
  if (auto a = World::Current().GetResources().LoadAsset(path, &error)) return a;
  const TypeRegistry::StandIn* standIn = ctx.allowStandIns ? TypeRegistry::FindStandIn(type) : nullptr;
  if (!standIn) ctx.Fail("cannot load resource \"" + path + "\": " + error);
  auto made = (*standIn)(path);
  // A null result means the asset is left out; then nothing is handed to Resources and the field
  // ends up null.
  if (made) World::Current().GetResources().Adopt(path, made);
  Log::Error(OneLineText(ctx.File() + ": " + ctx.Location() + ": cannot load resource \"" + path + "\": " + error) +
             (made ? "; a placeholder stands in" : "; left out"));
  return made;
}

std::shared_ptr<Asset> LoadAssetForField(const std::string& path, LoadContext& ctx) {
  std::string error;
  auto a = World::Current().GetResources().LoadAsset(path, &error);
  if (!a) ctx.Fail("cannot load resource \"" + path + "\": " + error);
  return a;
}

}  // namespace bf
