/*
 * Builds scene objects from JSON, for scenes as well as templates. Text is parsed, BuildObject
 * walks the object tree recursively, and a LoadContext tracks the current location for error
 * messages and collects work to run once all objects exist. Activation comes last, and only when
 * there is a scene. A data error unwinds to BuildObjects, which destroys the roots made so far.
 * The build list registers loaders that come back to LoadSceneFile when they are called.
 */
#include "platform/core/SceneFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace bf {
namespace {

// Fills target from the entry's keys, skipping "type", which has already chosen t. Fields not
// mentioned keep their value, which is what lets the same code serve new components and overrides.
void ReadComponentFields(Object* target, const TypeInfo& t, const Json& entry, LoadContext& ctx) {
  for (auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    const FieldInfo* f = t.FindField(key);
    ctx.Push(key);
    if (!f) ctx.Fail("unknown field \"" + key + "\" of " + t.name);
    ctx.allowStandIns = !f->essential;
    f->read(target, value, ctx);
    ctx.allowStandIns = true;
    ctx.Pop();
  }
}

// Asset types share the registry with components, so a known name is still refused when it belongs
// to an asset.
const TypeInfo& ComponentType(const Json& entry, LoadContext& ctx) {
  if (!entry.is_object()) ctx.Fail("expected a component object");
  if (!entry.contains("type") || !entry["type"].is_string()) ctx.Fail("component without \"type\"");
  const std::string name = entry["type"].get<std::string>();
  const TypeInfo* t = TypeRegistry::Find(name);
  if (!t || t->isAsset) ctx.Fail("unknown component type \"" + name + "\"");
  return *t;
}

Vec3 ReadVec3(const Json& j, LoadContext& ctx) {
  Vec3 v;
  FieldCodec<Vec3>::Read(j, v, ctx);
  return v;
}

// Builds one object and, through recursion, its children. The order matters: the template copy
// comes first, then the keys of this entry replace its values, then components are added and
// overrides applied. Nothing is activated here.
SceneObject* BuildObject(World& world, const Json& j, Scene* scene, SceneObject* parent, LoadContext& ctx,
                         std::vector<SceneObject*>& created) {
  if (!j.is_object()) ctx.Fail("expected an object");
  static const std::set<std::string> kKeys = {"name",  "tag",        "layer",     "active",   "position",
                                               "rotation", "scale", "components", "children", "template",
                                               "overrides"};
  // Checked before the object is created, so a misspelled key stops the load instead of being
  // ignored.
  for (auto& [key, value] : j.items())
    if (!kKeys.count(key)) {
      ctx.Push(key);
      ctx.Fail("unknown key");
    }

  SceneObject* o = nullptr;
  if (j.contains("template")) {
    ctx.Push("template");
    if (!j["template"].is_string()) ctx.Fail("expected a resource path");
    auto asset = LoadAssetForField(j["template"].get<std::string>(), ctx);
    auto tmpl = std::dynamic_pointer_cast<Template>(asset);
    if (!tmpl || !tmpl->Root()) ctx.Fail("\"" + j["template"].get<std::string>() + "\" is not a template");
    RemapMap map;
    o = world.CloneUnactivated(*tmpl->Root(), parent, scene, map);
    // The copied components still refer to objects inside the template. The map leads from each
    // original to its copy, and this pass points those references at the copies; without it, a
    // copy would act on the template's own objects.
    for (auto& [from, to] : map)
      if (auto* c = dynamic_cast<Component*>(to)) TypeRegistry::RemapReferences(*c, map);
    ctx.Pop();
  } else {
    o = world.NewUnactivated("Object", scene, parent);
  }
  // Recorded before any further key is read, so that a failure below still finds this root to
  // destroy. Children are left out because the cleanup counts on them going with their root.
  if (!parent) created.push_back(o);

  if (j.contains("name")) {
    ctx.Push("name");
    if (!j["name"].is_string()) ctx.Fail("expected a text");
    o->SetName(j["name"].get<std::string>());
    ctx.Pop();
  }
  if (j.contains("tag")) {
    ctx.Push("tag");
    if (!j["tag"].is_string()) ctx.Fail("expected a text");
    o->SetTag(j["tag"].get<std::string>());
    ctx.Pop();
  }
  if (j.contains("layer")) {
    ctx.Push("layer");
    // The integer check comes first, so 9.5 or a text fails before the conversion; 0 and 31 pass,
    // -1 and 32 do not.
    if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
      ctx.Fail("expected a layer from 0 to 31");
    o->SetLayer(j["layer"].get<int>());
    ctx.Pop();
  }
  if (j.contains("active")) {
    ctx.Push("active");
    if (!j["active"].is_boolean()) ctx.Fail("expected true or false");
    o->SetActive(j["active"].get<bool>());
    ctx.Pop();
  }
  Transform& t = o->GetTransform();
  if (j.contains("position")) {
    ctx.Push("position");
    t.SetLocalPosition(ReadVec3(j["position"], ctx));
    ctx.Pop();
  }
  if (j.contains("rotation")) {
    ctx.Push("rotation");
    t.SetLocalRotation(QuatFromEuler(ReadVec3(j["rotation"], ctx)));
    ctx.Pop();
  }
  if (j.contains("scale")) {
    ctx.Push("scale");
    t.SetLocalScale(ReadVec3(j["scale"], ctx));
    ctx.Pop();
  }
  if (j.contains("components")) {
    ctx.Push("components");
    if (!j["components"].is_array()) ctx.Fail("expected a list");
    for (size_t i = 0; i < j["components"].size(); ++i) {
      ctx.Push(std::to_string(i));
      const Json& entry = j["components"][i];
      const TypeInfo& type = ComponentType(entry, ctx);
      // Attached before its fields are read, so the object already owns the component if a field
      // fails.
      Component* c = o->AttachComponent(type.createComponent());
      ReadComponentFields(c, type, entry, ctx);
      ctx.Pop();
    }
    ctx.Pop();
  }
  if (j.contains("overrides")) {
    ctx.Push("overrides");
    if (!j["overrides"].is_array()) ctx.Fail("expected a list");
    for (size_t i = 0; i < j["overrides"].size(); ++i) {
      ctx.Push(std::to_string(i));
      const Json& entry = j["overrides"][i];
      const TypeInfo& type = ComponentType(entry, ctx);
      Component* target = nullptr;
      for (auto& c : o->Components()) {
        const Component& comp = *c;
        // Compares the exact dynamic type, so a derived component does not match its base. With
        // two components of the same type, the first one gets the override.
        if (std::type_index(typeid(comp)) != type.type) continue;
        target = c.get();
        break;
      }
      if (!target) ctx.Fail("the object has no " + type.name + " to override");
      ReadComponentFields(target, type, entry, ctx);
      ctx.Pop();
    }
    ctx.Pop();
  }
  if (j.contains("children")) {
    ctx.Push("children");
    if (!j["children"].is_array()) ctx.Fail("expected a list");
    for (size_t i = 0; i < j["children"].size(); ++i) {
      ctx.Push(std::to_string(i));
      // Children are added to those the template copy may have brought along.
      BuildObject(world, j["children"][i], scene, o, ctx, created);
      ctx.Pop();
    }
    ctx.Pop();
  }
  return o;
}

}  // namespace

bool BuildObjects(World& world, const Json& doc, const std::string& fileName, Scene* scene,
                  std::vector<SceneObject*>& roots, std::string& error) {
  LoadContext ctx(fileName);
  std::vector<SceneObject*> created;
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      ctx.Fail("expected { \"objects\": [ ... ] }");
    ctx.Push("objects");
    for (size_t i = 0; i < doc["objects"].size(); ++i) {
      ctx.Push(std::to_string(i));
      BuildObject(world, doc["objects"][i], scene, nullptr, ctx, created);
      ctx.Pop();
    }
    ctx.Pop();
    // Deferred work runs once all objects exist and ctx.roots lists the roots, so it can reach
    // objects that stand later in the file than the one asking.
    ctx.roots = created;
    ctx.RunDeferred();
  } catch (const DataError& e) {
    error = OneLineText(fileName + ": " + e.what());
    for (auto it = created.rbegin(); it != created.rend(); ++it) world.DestroyImmediate(*it);
    return false;
  } catch (const Json::exception& e) {
    // The throw skipped the Pop calls, so ctx still holds the place where reading stopped, which
    // the JSON library's message does not know.
    error = OneLineText(fileName + ": " + ctx.Location() + ": " + e.what());
    for (auto it = created.rbegin(); it != created.rend(); ++it) world.DestroyImmediate(*it);
    return false;
  }
  roots = created;
  // Activation waits until all fields and references are set, so no component wakes in a
  // half-built scene. Prototypes have no scene and stay unactivated.
  if (scene)
    for (SceneObject* r : roots) world.OnActiveChanged(r);
  return true;
}

std::string OneLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and taken for a
    // control character. Unsigned, bytes from 0x80 up pass unchanged and UTF-8 text survives.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
      continue;
    }
    // The longest result, such as "<U+007F>", takes 8 characters plus the terminator.
    char buf[12];
    std::snprintf(buf, sizeof buf, "<U+%04X>", c);
    out += buf;
  }
  return out;
}

bool BuildObjectsFromText(World& world, const std::string& text, const std::string& fileName, Scene* scene,
                          std::vector<SceneObject*>& roots, std::string& error) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    error = fileName + ": " + e.what();
    return false;
  }
  return BuildObjects(world, doc, fileName, scene, roots, error);
}

bool LoadSceneFile(World& world, Scene& scene, const std::string& resourcePath, std::string& error) {
  const std::string file = world.GetResources().FilePath(resourcePath);
  if (file.empty()) {
    error = "no scene file \"" + resourcePath + "\"";
    return false;
  }
  // A file that cannot be read yields empty text, which then fails as a JSON syntax error.
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<SceneObject*> roots;
  return BuildObjectsFromText(world, ss.str(), file, &scene, roots, error);
}

bool LoadBuildList(World& world, std::string& error) {
  const std::string file = world.GetResources().FilePath("scenes/build");
  if (file.empty()) {
    error = "no scenes/build.json in " + Resources::Root();
    return false;
  }
  std::ifstream in(file);
  Json doc;
  try {
    doc = Json::parse(in);
  } catch (const Json::exception& e) {
    error = file + ": " + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = file + ": /: expected { \"scenes\": [ ... ] }";
    return false;
  }
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    if (!doc["scenes"][i].is_string()) {
      error = file + ": /scenes/" + std::to_string(i) + ": expected a resource path";
      return false;
    }
    const std::string path = doc["scenes"][i].get<std::string>();
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name; "scenes/Main" gives "Main".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The array position becomes the build index. The path is captured by value because the loader
    // outlives this loop, and the scene file is not looked up until the loader runs.
    world.SetBuildScene(static_cast<int>(i), name, [path](World& w, Scene& s, std::string& err) {
      return LoadSceneFile(w, s, path, err);
    });
  }
  return true;
}

}  // namespace bf
