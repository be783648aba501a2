#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

using Json = nlohmann::json;
using RemapMap = std::map<const Object*, Object*>;
class LoadContext;

// A problem in scene data; the loader adds the file and the location.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reading and writing one field type. Specialise FieldCodec<T> for new field types.
template <typename T, typename Enable = void>
struct FieldCodec;

struct FieldInfo {
  std::string name;
  std::function<void(Object*, const Json&, LoadContext&)> read;
  std::function<Json(const Object*)> write;
  std::function<void(Object*, const RemapMap&)> remap;  // may be empty
  bool essential = false;  // an asset the game cannot run without: never a stand-in
};

// Name, factory and field table of a component or asset type.
class TypeInfo {
 public:
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  bool isAsset = false;
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::shared_ptr<Asset>()> createAsset;
  std::vector<FieldInfo> fields;

  template <typename T, typename M>
  TypeInfo& Field(std::string fieldName, M T::*member) {
    FieldInfo f;
    f.name = std::move(fieldName);
    f.read = [member](Object* o, const Json& j, LoadContext& ctx) {
      FieldCodec<M>::Read(j, static_cast<T*>(o)->*member, ctx);
    };
    f.write = [member](const Object* o) { return FieldCodec<M>::Write(static_cast<const T*>(o)->*member); };
    if constexpr (requires(M& m, const RemapMap& map) { FieldCodec<M>::Remap(m, map); }) {
      f.remap = [member](Object* o, const RemapMap& map) { FieldCodec<M>::Remap(static_cast<T*>(o)->*member, map); };
    }
    AddField(std::move(f));
    return *this;
  }
  // Marks the field added last as essential: when its asset does not load, the file fails to load
  // instead of taking a stand-in.
  TypeInfo& Essential();
  // Takes over the fields of an already registered base type.
  TypeInfo& Base(const std::string& baseName);
  const FieldInfo* FindField(std::string_view n) const;
  Json Write(const Object* o) const;

 private:
  void AddField(FieldInfo f);
};

class TypeRegistry {
 public:
  template <typename T>
  static TypeInfo& RegisterComponent(const std::string& name) {
    TypeInfo& t = Add(name, typeid(T));
    t.isAsset = false;
    t.createComponent = []() -> std::unique_ptr<Component> { return Component::Make<T>(); };
    return t;
  }
  template <typename T>
  static TypeInfo& RegisterAsset(const std::string& name) {
    TypeInfo& t = Add(name, typeid(T));
    t.isAsset = true;
    t.createAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
    return t;
  }
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(const std::type_info& type);
  // Points references that target objects of a copied tree at their copies.
  static void RemapReferences(Component& c, const RemapMap& map);
  static std::vector<std::string> Names();

  // What an asset-valued field of type T gets when its asset does not load. Without a stand-in the
  // asset is essential and the file naming it fails to load; with one, one damaged asset does not
  // take the whole scene down: the field gets the stand-in (a visible placeholder, or null for
  // "left out") and the failure is one error line naming the asset.
  using StandIn = std::function<std::shared_ptr<Asset>(const std::string& path)>;
  template <typename T>
  static void SetStandIn(StandIn make) {
    SetStandIn(typeid(T), std::move(make));
  }
  static void SetStandIn(const std::type_info& type, StandIn make);
  static const StandIn* FindStandIn(const std::type_info& type);

 private:
  static TypeInfo& Add(const std::string& name, const std::type_info& type);
};

// Context of one file being loaded: where we are (for errors), the file's objects (for
// references) and deferred reference resolution.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& File() const { return file_; }
  void Push(const std::string& part) { path_.push_back(part); }
  void Pop() { path_.pop_back(); }
  std::string Location() const;
  [[noreturn]] void Fail(const std::string& problem) const;

  // Resolves "#Root/Child/[2]" against the file's root objects after every object exists.
  void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
  void RunDeferred();
  SceneObject* ResolvePath(const std::string& path) const;
  std::vector<SceneObject*> roots;
  // Off while reading a field that handles a failed asset itself (a level pool leaves the level
  // out instead of taking a placeholder).
  bool allowStandIns = true;

 private:
  std::string file_;
  std::vector<std::string> path_;
  std::vector<std::function<void()>> deferred_;
};

// Loads an asset by resource path for asset-valued fields.
std::shared_ptr<Asset> LoadAssetForField(const std::string& path, LoadContext& ctx);
// The same for a field of the given asset type: a failed asset that has a stand-in (and while
// ctx allows them) is one error line and the stand-in, which may be null.
std::shared_ptr<Asset> LoadAssetOrStandIn(const std::string& path, const std::type_info& type, LoadContext& ctx);

// ---- codecs -------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, LoadContext& c) {
    if (!j.is_boolean()) c.Fail("expected true or false");
    v = j.get<bool>();
  }
  static Json Write(bool v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, LoadContext& c) {
    if (!j.is_number_integer()) c.Fail("expected an integer");
    v = j.get<T>();
  }
  static Json Write(T v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& v, LoadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    v = j.get<T>();
  }
  static Json Write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, LoadContext& c) {
    if (!j.is_string()) c.Fail("expected a text");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

// Enums: an integer, or a name when EnumNames<T> is specialised with `static constexpr const char* names[]`.
template <typename T>
struct EnumNames {
  static constexpr bool known = false;
};
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& v, LoadContext& c) {
    if (j.is_number_integer()) {
      v = static_cast<T>(j.get<int>());
      return;
    }
    if constexpr (EnumNames<T>::known) {
      if (j.is_string()) {
        int i = 0;
        for (const char* n : EnumNames<T>::names) {
          if (j.get<std::string>() == n) {
            v = static_cast<T>(i);
            return;
          }
          ++i;
        }
        c.Fail("unknown value \"" + j.get<std::string>() + "\"");
      }
    }
    c.Fail("expected an enumeration value");
  }
  static Json Write(T v) {
    if constexpr (EnumNames<T>::known) {
      int i = static_cast<int>(v);
      int n = static_cast<int>(std::size(EnumNames<T>::names));
      if (i >= 0 && i < n) return EnumNames<T>::names[i];
    }
    return static_cast<int>(v);
  }
};

void ReadFloats(const Json& j, float* out, int n, LoadContext& c);
template <int N>
struct VecCodec {
  template <typename V>
  static void Read(const Json& j, V& v, LoadContext& c) {
    ReadFloats(j, &v[0], N, c);
  }
  template <typename V>
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
// Vec4 / Color: [r,g,b,a] or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Vec4> {
  static void Read(const Json& j, Vec4& v, LoadContext& c);
  static Json Write(const Vec4& v) { return VecCodec<4>::Write(v); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static void Read(const Json& j, Quat& v, LoadContext& c) {
    Vec3 e;
    ReadFloats(j, &e[0], 3, c);
    v = QuatFromEuler(e);
  }
  static Json Write(const Quat& q) { return VecCodec<3>::Write(EulerFromQuat(q)); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, LoadContext& c) {
    if (!j.is_array()) c.Fail("expected a list");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      c.Push(std::to_string(i));
      FieldCodec<T>::Read(j[i], v[i], c);
      c.Pop();
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static void Remap(std::vector<T>& v, const RemapMap& m) {
    if constexpr (requires(T& t, const RemapMap& mm) { FieldCodec<T>::Remap(t, mm); })
      for (auto& e : v) FieldCodec<T>::Remap(e, m);
  }
};

template <typename T>
T* FindComponentOn(SceneObject* o);

// References to objects or components of the same file: "#Root/Child" (null for none).
SceneObject* ResolveRefTarget(const Json& j, LoadContext& c);
std::string RefPathOf(const SceneObject* o);
template <typename T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, LoadContext& c) {
    if (j.is_null()) {
      v.Reset();
      return;
    }
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '#')
      c.Fail("expected a reference \"#path/to/object\" or null");
    std::string loc = c.Location();
    Ref<T>* target = &v;
    Json copy = j;
    c.Defer([target, copy, loc, &c]() {
      SceneObject* o = c.ResolvePath(copy.get<std::string>().substr(1));
      if (!o) throw DataError(loc + ": reference " + copy.get<std::string>() + " does not name an object");
      if constexpr (std::is_same_v<T, SceneObject>) {
        target->Reset(o);
      } else {
        T* comp = FindComponentOn<T>(o);
        if (!comp) throw DataError(loc + ": " + copy.get<std::string>() + " has no component of the wanted type");
        target->Reset(comp);
      }
    });
  }
  static Json Write(const Ref<T>& v);
  static void Remap(Ref<T>& v, const RemapMap& m) {
    T* t = v.Get();
    if (!t) return;
    auto it = m.find(static_cast<const Object*>(t));
    if (it != m.end()) v.Reset(static_cast<T*>(it->second));
  }
};

// Assets by resource path: "Templates/Balloon" (null for none).
template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(const Json& j, std::shared_ptr<T>& v, LoadContext& c) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) c.Fail("expected a resource path");
    auto a = LoadAssetOrStandIn(j.get<std::string>(), typeid(T), c);
    v = std::dynamic_pointer_cast<T>(a);
    if (!v && a) c.Fail("resource \"" + j.get<std::string>() + "\" has the wrong type");
  }
  static Json Write(const std::shared_ptr<T>& v) { return v ? Json(v->ResourcePath()) : Json(nullptr); }
};

}  // namespace bf

#include "platform/core/SceneObject.h"

namespace bf {
template <typename T>
T* FindComponentOn(SceneObject* o) {
  return o->GetComponent<T>();
}
template <typename T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& v) {
  T* t = v.Get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>)
    return RefPathOf(t);
  else
    return RefPathOf(t->Owner());
}
}  // namespace bf
