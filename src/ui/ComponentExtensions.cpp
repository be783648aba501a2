/*
 * Static helpers that wrap scene-object, label, image and text-parsing calls so that callers need
 * fewer null checks of their own. They hold no state: each works on its arguments and, for
 * creating and destroying objects, on the current world. Activate and Deactivate both resolve
 * their argument through one local function, so they accept the same kinds of object.
 */
#include "ui/ComponentExtensions.h"

#include <charconv>
#include <stdexcept>

#include "platform/canvas/Label.h"
#include "platform/canvas/Sprites.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

using bf::SceneObject;

namespace {
// Tries the scene object first, then a component's owner; what names the calling operation in the
// exception text. A null pointer would fail both casts and throw, which is why the callers return
// on null beforehand.
SceneObject* ObjectOf(bf::Object* o, const char* what) {
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<bf::Component*>(o)) return c->Owner();
  throw std::invalid_argument(std::string(what) + ": the object must be a scene object or a component");
}
}  // namespace

void ComponentExtensions::Activate(bf::Object* o) {
  if (!o) return;
  ObjectOf(o, "Activate")->SetActive(true);
}

void ComponentExtensions::Deactivate(bf::Object* o) {
  if (!o) return;
  ObjectOf(o, "Deactivate")->SetActive(false);
}

void ComponentExtensions::SetText(bf::Label* label, const std::string& value) {
  if (label && label->Text() != value) label->SetText(value);
}

void ComponentExtensions::SetImage(bf::UiImage* image, std::shared_ptr<bf::Sprite> sprite) {
  if (image) image->SetSprite(std::move(sprite));
}

SceneObject* ComponentExtensions::AddChild(SceneObject* parent, const SceneObject* prefab, bool worldPositionStays,
                                           bool addAtStart) {
  if (!prefab) return nullptr;
  SceneObject* copy = bf::World::Current().Instantiate(*prefab);
  if (copy && parent) {
    copy->SetParent(parent, worldPositionStays);
    if (addAtStart) copy->SetSiblingIndex(0);
    bf::Transform& t = copy->GetTransform();
    // These local values are written after parenting, because changing the parent can alter them;
    // they replace whatever placement worldPositionStays produced.
    t.SetLocalPosition(bf::Vec3(0.0f));
    t.SetLocalRotation(bf::Quat(1, 0, 0, 0));
    t.SetLocalScale(prefab->GetTransform().LocalScale());
    copy->SetLayer(parent->Layer());
  }
  if (copy) copy->SetActive(true);
  return copy;
}

void ComponentExtensions::DestroyChildren(SceneObject* parent) {
  if (!parent) return;
  // Works on a copy of the list, so the walk does not depend on the parent's own list while
  // children are being destroyed.
  std::vector<SceneObject*> kids = parent->Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) bf::World::Current().Destroy(*it);
}

std::vector<SceneObject*> ComponentExtensions::GetFirstLevelChildren(const SceneObject* o) {
  return o ? o->Children() : std::vector<SceneObject*>{};
}

void ComponentExtensions::GetFirstLevelChildren(const SceneObject* parent, std::map<std::string, SceneObject*>& out,
                                                bool forceUniqueName) {
  if (!parent) return;
  const auto& kids = parent->Children();
  for (size_t i = 0; i < kids.size(); ++i) {
    // Without unique names, siblings sharing a name overwrite one another and the last one stays;
    // with them, two children called "Slot" become "Slot_0" and "Slot_1". Entries already in out
    // are kept unless a key matches.
    std::string key = forceUniqueName ? kids[i]->Name() + "_" + std::to_string(i) : kids[i]->Name();
    out[key] = kids[i];
  }
}

std::shared_ptr<bf::Sprite> ComponentExtensions::GetSprite(std::shared_ptr<bf::Image> texture) {
  // Read before the call below, which moves texture away.
  const std::string name = texture ? texture->name : std::string();
  return bf::Sprites::FromImage(std::move(texture), name);
}

void ComponentExtensions::SetAnchor(bf::RectTransform* rect, bf::AnchorPresets preset, int offsetX, int offsetY) {
  bf::RectTransform::SetAnchor(rect, preset, offsetX, offsetY);
}

int ComponentExtensions::ToInt(const std::string& text) {
  int v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars accepts a leading minus but not a plus, so the plus is skipped here: "+7" gives 7.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // The whole text must be consumed: "12a" stops at the letter and gives 0, as do an empty text,
  // leading spaces and a number too large for int.
  if (ec != std::errc() || p != e || b == e) return 0;
  return v;
}
