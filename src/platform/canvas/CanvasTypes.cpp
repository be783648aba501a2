/*
 * Converts the interface's field types to and from scene-file JSON and registers the components
 * that carry them. Each Read fills a caller-supplied value, so a key left out of an object keeps
 * what the value already held, and bad input goes to LoadContext::Fail. The codecs nest: a state
 * reads its tracks, a track reads its keys, and each key's value is interpreted according to the
 * track's property. Each Write emits a form that the matching Read accepts. RegisterCanvasTypes
 * binds the names used in scene files to component members, whose types select the codecs.
 */
#include "platform/canvas/CanvasTypes.h"

#include "platform/canvas/Animator.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasCodecs.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/Sprites.h"
#include "platform/canvas/Toggle.h"
#include "platform/canvas/UiImage.h"
#include "platform/canvas/VerticalLayoutGroup.h"

namespace bf {

namespace {

// Reads j[key] into v only when the key is present, so absent keys leave the default or earlier
// value alone. A key present with a null value still reaches the codec. Push and Pop must stay
// paired around the nested read, so that the context names the place being read.
template <typename T>
void Optional(const Json& j, const char* key, T& v, LoadContext& c) {
  if (!j.contains(key)) return;
  c.Push(key);
  FieldCodec<T>::Read(j[key], v, c);
  c.Pop();
}

// Guards the Optional calls that follow it: without this check a number or a list would simply
// contain none of the keys and pass as an object with everything omitted.
void RequireObject(const Json& j, LoadContext& c, const char* what) {
  if (!j.is_object()) c.Fail(std::string("expected ") + what + " (an object)");
}

// Widens one keyframe value to the four components every key stores. The accepted forms depend on
// the property; a string is valid for a colour only, and for other properties it falls through to
// the list check and fails there.
Vec4 ReadAnimValue(const Json& j, AnimProperty p, LoadContext& c) {
  if (j.is_boolean()) return Vec4(j.get<bool>() ? 1.0f : 0.0f);
  if (j.is_number()) {
    float f = j.get<float>();
    // A lone rotation number goes into z: 90 becomes (0, 0, 90, 0).
    if (p == AnimProperty::Rotation) return Vec4(0, 0, f, 0);
    // Alpha takes the number too: 0.5 gives (0.5, 0.5, 0.5, 0.5), not an opaque grey.
    if (p == AnimProperty::Color) return Vec4(f);
    return Vec4(f, f, f, f);
  }
  if (j.is_string() && p == AnimProperty::Color) {
    Vec4 v;
    FieldCodec<Vec4>::Read(j, v, c);
    return v;
  }
  // The upper bound protects the loop below, which writes one component of v per list entry; an
  // empty list is refused as well.
  if (!j.is_array() || j.size() < 1 || j.size() > 4) c.Fail("expected a number or a list of up to 4 numbers");
  Vec4 v(0.0f);
  // Components missing from a short list stay neutral. The colour [1, 0, 0] becomes (1, 0, 0, 1),
  // still opaque, and the scale [2, 3] becomes (2, 3, 1, 1), while the position [10, 20] becomes
  // (10, 20, 0, 0). A rotation list fills from x, so its z angle is the third entry.
  if (p == AnimProperty::Scale || p == AnimProperty::Color) v = Vec4(1.0f);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) c.Fail("expected a number or a list of up to 4 numbers");
    v[static_cast<int>(i)] = j[i].get<float>();
  }
  return v;
}

}  // namespace

void FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& v, LoadContext& c) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) c.Fail("expected a sprite path");
  v = Sprites::Load(j.get<std::string>());
  // A picture that does not load (Sprites::Load said which, in one line) shows as a placeholder.
  if (!v && c.allowStandIns) v = Sprites::Missing(j.get<std::string>());
  if (!v) c.Fail("cannot load sprite \"" + j.get<std::string>() + "\"");
}

Json FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& v) {
  return v ? Json(SpritePath(*v)) : Json(nullptr);
}

// The list form must have exactly four numbers, while the object form may name just some sides and
// leaves the others unchanged. Fractions in a list are cut towards zero, so 7.9 becomes 7.
void FieldCodec<RectOffset>::Read(const Json& j, RectOffset& v, LoadContext& c) {
  if (j.is_array()) {
    if (j.size() != 4) c.Fail("expected [left, right, top, bottom]");
    int* f[4] = {&v.left, &v.right, &v.top, &v.bottom};
    for (size_t i = 0; i < 4; ++i) {
      if (!j[i].is_number()) c.Fail("expected [left, right, top, bottom]");
      *f[i] = static_cast<int>(j[i].get<double>());
    }
    return;
  }
  RequireObject(j, c, "padding");
  Optional(j, "left", v.left, c);
  Optional(j, "right", v.right, c);
  Optional(j, "top", v.top, c);
  Optional(j, "bottom", v.bottom, c);
}

// Uses the list form, in the same left, right, top, bottom order that Read expects.
Json FieldCodec<RectOffset>::Write(const RectOffset& v) { return Json::array({v.left, v.right, v.top, v.bottom}); }

void FieldCodec<ColorBlock>::Read(const Json& j, ColorBlock& v, LoadContext& c) {
  RequireObject(j, c, "colours");
  Optional(j, "normalColor", v.normalColor, c);
  Optional(j, "highlightedColor", v.highlightedColor, c);
  Optional(j, "pressedColor", v.pressedColor, c);
  Optional(j, "selectedColor", v.selectedColor, c);
  Optional(j, "disabledColor", v.disabledColor, c);
  Optional(j, "colorMultiplier", v.colorMultiplier, c);
}

Json FieldCodec<ColorBlock>::Write(const ColorBlock& v) {
  auto w = [](const Color& col) { return FieldCodec<Vec4>::Write(col); };
  return Json{{"normalColor", w(v.normalColor)},     {"highlightedColor", w(v.highlightedColor)},
              {"pressedColor", w(v.pressedColor)},   {"selectedColor", w(v.selectedColor)},
              {"disabledColor", w(v.disabledColor)}, {"colorMultiplier", v.colorMultiplier}};
}

// Replaces the track's keys outright, but target keeps its earlier value when the JSON omits it.
void FieldCodec<AnimTrack>::Read(const Json& j, AnimTrack& v, LoadContext& c) {
  RequireObject(j, c, "a track");
  Optional(j, "target", v.target, c);
  // The property has to be known before the keys are read, because ReadAnimValue uses it to choose
  // how numbers and short lists are widened.
  if (!j.contains("property")) c.Fail("a track needs a \"property\"");
  Optional(j, "property", v.property, c);
  v.keys.clear();
  if (!j.contains("keys") || !j["keys"].is_array()) c.Fail("a track needs a list of \"keys\"");
  c.Push("keys");
  // Starts below any practical time, so the first key may sit at zero or even at a negative time.
  float last = -1e30f;
  for (size_t i = 0; i < j["keys"].size(); ++i) {
    const Json& k = j["keys"][i];
    c.Push(std::to_string(i));
    RequireObject(k, c, "a key");
    AnimKeyframe key;
    Optional(k, "t", key.time, c);
    if (!k.contains("v")) c.Fail("a key needs a value \"v\"");
    c.Push("v");
    key.value = ReadAnimValue(k["v"], v.property, c);
    c.Pop();
    if (k.contains("ease")) {
      // The type test comes first because get<std::string>() is only valid on a JSON string.
      if (!k["ease"].is_string() || !ParseEase(k["ease"].get<std::string>(), key.ease)) c.Fail("unknown ease");
    }
    // Equal times are accepted, so 0, 0.5, 0.5 loads while 0, 0.5, 0.2 fails.
    if (key.time < last) c.Fail("keys must be in time order");
    last = key.time;
    v.keys.push_back(key);
    c.Pop();
  }
  c.Pop();
}

// Values are written through the Vec4 codec whatever the property, so a key read from the single
// number 2 for scale is not written back in that short form.
Json FieldCodec<AnimTrack>::Write(const AnimTrack& v) {
  Json keys = Json::array();
  for (auto& k : v.keys)
    keys.push_back({{"t", k.time}, {"v", FieldCodec<Vec4>::Write(k.value)}, {"ease", EaseName(k.ease)}});
  return Json{{"target", v.target}, {"property", FieldCodec<AnimProperty>::Write(v.property)}, {"keys", keys}};
}

void FieldCodec<AnimState>::Read(const Json& j, AnimState& v, LoadContext& c) {
  RequireObject(j, c, "a state");
  Optional(j, "name", v.name, c);
  // Tests the resulting value instead of the key's presence, so an explicit empty name is refused
  // too.
  if (v.name.empty()) c.Fail("a state needs a \"name\"");
  Optional(j, "tracks", v.tracks, c);
  Optional(j, "length", v.length, c);
  Optional(j, "loop", v.loop, c);
  Optional(j, "speed", v.speed, c);
  Optional(j, "next", v.next, c);
}

Json FieldCodec<AnimState>::Write(const AnimState& v) {
  return Json{{"name", v.name},   {"tracks", FieldCodec<std::vector<AnimTrack>>::Write(v.tracks)},
              {"length", v.length}, {"loop", v.loop}, {"speed", v.speed}, {"next", v.next}};
}

// The JSON keys "bool" and "value" map to boolName and boolValue, as bool is a reserved word in
// C++. Only the target state is required; the other fields keep their defaults when omitted.
void FieldCodec<AnimTransition>::Read(const Json& j, AnimTransition& v, LoadContext& c) {
  RequireObject(j, c, "a transition");
  Optional(j, "from", v.from, c);
  Optional(j, "to", v.to, c);
  Optional(j, "trigger", v.trigger, c);
  Optional(j, "bool", v.boolName, c);
  Optional(j, "value", v.boolValue, c);
  Optional(j, "exitTime", v.exitTime, c);
  if (v.to.empty()) c.Fail("a transition needs a target state \"to\"");
}

Json FieldCodec<AnimTransition>::Write(const AnimTransition& v) {
  return Json{{"from", v.from}, {"to", v.to}, {"trigger", v.trigger}, {"bool", v.boolName},
              {"value", v.boolValue}, {"exitTime", v.exitTime}};
}

// The strings here are the scene-file names, so changing one breaks scenes that use it even though
// the code still compiles. Base types are registered ahead of the types that name them in Base;
// keep that order when adding a component.
void RegisterCanvasTypes() {
  TypeRegistry::RegisterComponent<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  TypeRegistry::RegisterComponent<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting);
  TypeRegistry::RegisterComponent<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
  TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // The tint member is left out because it is runtime state, set by button transitions, and does
  // not belong in a scene.
  TypeRegistry::RegisterComponent<Graphic>("Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
  // The sprite and enum fields rely on the specialisations in CanvasCodecs.h, which must be
  // visible before these member types are used here.
  TypeRegistry::RegisterComponent<UiImage>("UiImage")
      .Base("Graphic")
      .Field("sprite", &UiImage::sprite)
      .Field("imageType", &UiImage::imageType)
      .Field("fillMethod", &UiImage::fillMethod)
      .Field("fillOrigin", &UiImage::fillOrigin)
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("fillClockwise", &UiImage::fillClockwise)
      .Field("preserveAspect", &UiImage::preserveAspect);
  // Label's constructor turns raycastTarget off, unlike other graphics; the field inherited from
  // Graphic lets a scene turn it on.
  TypeRegistry::RegisterComponent<Label>("Label")
      .Base("Graphic")
      .Field("text", &Label::text)
      .Field("font", &Label::font)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment)
      .Field("wrap", &Label::wrap)
      .Field("lineSpacing", &Label::lineSpacing)
      .Field("autoSize", &Label::autoSize)
      .Field("fontSizeMin", &Label::fontSizeMin)
      .Field("fontSizeMax", &Label::fontSizeMax);
  // Names Label as its base, which in turn names Graphic, so the chain covers text, font and
  // colour without repeating them.
  TypeRegistry::RegisterComponent<RichLabel>("RichLabel")
      .Base("Label")
      .Field("spriteSet", &RichLabel::spriteSet)
      .Field("boldFont", &RichLabel::boldFont);
  TypeRegistry::RegisterComponent<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors);
  // Adds no fields of its own: onClick is not registered, so listeners are attached from code.
  TypeRegistry::RegisterComponent<Button>("Button").Base("Selectable");
  TypeRegistry::RegisterComponent<Toggle>("Toggle")
      .Base("Selectable")
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic);
  TypeRegistry::RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup")
      .Field("padding", &VerticalLayoutGroup::padding)
      .Field("spacing", &VerticalLayoutGroup::spacing)
      .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
      .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
  // The states and transitions lists are made of the AnimState and AnimTransition values whose
  // codecs are defined above.
  TypeRegistry::RegisterComponent<Animator>("Animator")
      .Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode);
}

}  // namespace bf
