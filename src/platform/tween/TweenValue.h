/*
 * Converts the supported value types to and from the Vec4 the tween engine stores. Tweens::To
 * picks the specialisation for T, hands its kind to the system and wraps the caller's getter and
 * setter in Pack and Unpack. T without a specialisation fails to compile, because the primary
 * template has no body.
 */
#pragma once
#include "platform/core/Math.h"
#include "platform/tween/TweenProperty.h"

namespace bf {

// How a value type travels through the tween engine's Vec4 slots.
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static constexpr TweenValueKind kind = TweenValueKind::Float;
  // Unused slots are zero at both ends, so their change is zero too.
  static Vec4 Pack(float v) { return Vec4(v, 0.0f, 0.0f, 0.0f); }
  static float Unpack(const Vec4& v) { return v.x; }
};
template <>
struct TweenValue<Vec2> {
  static constexpr TweenValueKind kind = TweenValueKind::Vec2;
  static Vec4 Pack(const Vec2& v) { return Vec4(v, 0.0f, 0.0f); }
  static Vec2 Unpack(const Vec4& v) { return Vec2(v); }
};
template <>
struct TweenValue<Vec3> {
  static constexpr TweenValueKind kind = TweenValueKind::Vec3;
  static Vec4 Pack(const Vec3& v) { return Vec4(v, 0.0f); }
  static Vec3 Unpack(const Vec4& v) { return Vec3(v); }
};
template <>
struct TweenValue<Vec4> {  // also Color
  static constexpr TweenValueKind kind = TweenValueKind::Vec4;
  static Vec4 Pack(const Vec4& v) { return v; }
  static Vec4 Unpack(const Vec4& v) { return v; }
};

}  // namespace bf
