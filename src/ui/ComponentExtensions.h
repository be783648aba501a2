#pragma once
#include <concepts>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/canvas/RectTransform.h"

namespace bf {
class Object;
class SceneObject;
class Label;
class UiImage;
struct Image;
struct Sprite;
}  // namespace bf

// Small operations on scene objects and interface elements shared by the screens.
class ComponentExtensions {
 public:
  // Switches a scene object, or a component's scene object, on (off). Nothing for null; any
  // other kind of object is a programming error and throws std::invalid_argument.
  static void Activate(bf::Object* o);
  static void Deactivate(bf::Object* o);

  // Writes the text only when the label is set and the text differs.
  static void SetText(bf::Label* label, const std::string& value);
  static void SetText(bf::Label* label, const char* value) { SetText(label, std::string(value ? value : "")); }
  template <typename T>
    requires std::integral<T> || std::floating_point<T>
  static void SetText(bf::Label* label, T value) {
    std::ostringstream s;
    s << value;
    SetText(label, s.str());
  }

  static void SetImage(bf::UiImage* image, std::shared_ptr<bf::Sprite> sprite);

  // A copy of the template under parent, placed at the parent's origin with the template's
  // scale and the parent's layer, switched on.
  static bf::SceneObject* AddChild(bf::SceneObject* parent, const bf::SceneObject* prefab, bool worldPositionStays,
                                   bool addAtStart);
  // Destroys every child, last first.
  static void DestroyChildren(bf::SceneObject* parent);
  static void DestroyChildrenPhysicsFriendly(bf::SceneObject* parent) { DestroyChildren(parent); }

  static std::vector<bf::SceneObject*> GetFirstLevelChildren(const bf::SceneObject* o);
  // Each direct child under its name, or "<name>_<index>" with forceUniqueName.
  static void GetFirstLevelChildren(const bf::SceneObject* parent, std::map<std::string, bf::SceneObject*>& out,
                                    bool forceUniqueName);

  // A sprite over the whole image, pivot at the centre, named as the image.
  static std::shared_ptr<bf::Sprite> GetSprite(std::shared_ptr<bf::Image> texture);

  // Anchored position first, then the preset's anchors (BottomStretch keeps the anchors).
  static void SetAnchor(bf::RectTransform* rect, bf::AnchorPresets preset, int offsetX = 0, int offsetY = 0);

  // The integer value of the text; 0 when it is not one.
  static int ToInt(const std::string& text);
};
