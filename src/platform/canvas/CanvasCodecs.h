#pragma once
// Scene-file codecs for the interface's own field types; include it where such fields are
// registered (a game component with a sprite field, for instance).
#include <memory>

#include "platform/canvas/Animator.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/DrawList.h"
#include "platform/canvas/Label.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectable.h"
#include "platform/canvas/UiImage.h"
#include "platform/canvas/VerticalLayoutGroup.h"
#include "platform/core/TypeRegistry.h"

namespace bf {

template <>
struct EnumNames<RenderMode> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
};
template <>
struct EnumNames<ScaleMode> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};
template <>
struct EnumNames<ImageType> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};
template <>
struct EnumNames<AnchorPresets> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {
      "TopLeft",         "TopCenter",        "TopRight",          "MiddleLeft",    "MiddleCenter",   "MiddleRight",
      "BottomLeft",      "BottonCenter",     "BottomRight",       "BottomStretch", "VertStretchLeft",
      "VertStretchRight", "VertStretchCenter", "HorStretchTop",   "HorStretchMiddle", "HorStretchBottom",
      "StretchAll"};
};
template <>
struct EnumNames<AnimProperty> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"scale", "localPosition", "rotation", "alpha", "color",
                                          "active", "anchoredPosition", "sizeDelta", "fillAmount"};
};
template <>
struct EnumNames<AnimatorUpdateMode> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Normal", "UnscaledTime"};
};

// Sprites by resource path ("Sprites/coin", "Generated/Coin"); null for none.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static void Read(const Json& j, std::shared_ptr<Sprite>& v, LoadContext& c);
  static Json Write(const std::shared_ptr<Sprite>& v);
};

// [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}.
template <>
struct FieldCodec<RectOffset> {
  static void Read(const Json& j, RectOffset& v, LoadContext& c);
  static Json Write(const RectOffset& v);
};

template <>
struct FieldCodec<ColorBlock> {
  static void Read(const Json& j, ColorBlock& v, LoadContext& c);
  static Json Write(const ColorBlock& v);
};

// Animator data. A track: {"target": "Panel", "property": "alpha", "keys": [{"t": 0, "v": 0,
// "ease": "OutQuad"}, ...]}; a value is a number or a list of 2-4 numbers (a number for scale
// is uniform, for rotation the angle about z). A state: {"name", "tracks", "length", "loop",
// "speed", "next"}. A transition: {"from", "to", "trigger", "bool", "value", "exitTime"}.
template <>
struct FieldCodec<AnimTrack> {
  static void Read(const Json& j, AnimTrack& v, LoadContext& c);
  static Json Write(const AnimTrack& v);
};
template <>
struct FieldCodec<AnimState> {
  static void Read(const Json& j, AnimState& v, LoadContext& c);
  static Json Write(const AnimState& v);
};
template <>
struct FieldCodec<AnimTransition> {
  static void Read(const Json& j, AnimTransition& v, LoadContext& c);
  static Json Write(const AnimTransition& v);
};

}  // namespace bf
