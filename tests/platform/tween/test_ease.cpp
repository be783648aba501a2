/*
 * Checks the easing curves as plain functions of time from 0 to 1, with no world or tween system
 * involved. Some tests walk all curves by casting an index to the enum, so they take in any curve
 * counted by kEaseCount. Others pin hand-computed values, symmetry between the members of a
 * family, and the shape of the curve. The last test covers the text names, which must parse back
 * to the same curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

using namespace bf;

namespace {
Ease At(int i) { return static_cast<Ease>(i); }
}  // namespace

// The ends are compared with EXPECT_EQ on purpose: a tween that has finished must land on its end
// value, not on a rounding error beside it.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(EaseName(At(i)));
    EXPECT_EQ(EvaluateEase(At(i), 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(At(i), 1.0f), 1.0f);
    // The formula itself must approach the ends, not just the pinned end points.
    EXPECT_NEAR(EvaluateEase(At(i), 1e-5f), 0.0f, 0.01f);
    // A curve that jumps just before its pinned end would pass the exact checks but fail here,
    // since 0.00001 away from the end it may differ by at most 0.01.
    EXPECT_NEAR(EvaluateEase(At(i), 1.0f - 1e-5f), 1.0f, 0.01f);
    // Out of range is clamped.
    EXPECT_EQ(EvaluateEase(At(i), -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(At(i), 1.5f), 1.0f);
  }
}

// The values follow from the formulas: OutCubic at 0.25 is 1 - 0.75^3 = 0.578125, and InOutCubic
// at 0.75 is 1 - 0.5^3 / 2 = 0.9375. InBack and InElastic are negative at half time because they
// swing below the start.
TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InCubic, 0.5f, 0.125f},
      {Ease::InQuart, 0.5f, 0.0625f},      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 0.2928932f},    {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutCubic, 0.25f, 0.578125f},  {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

// Each family: In, Out, InOut in that order from InSine on. Out is In mirrored, InOut passes 0.5
// at half time, is point-symmetric about it and its first half is In squeezed.
TEST(Ease, FamiliesAreMirrorImagesOfEachOther) {
  // Stepping by three relies on the enum order, so a curve added from InSine on has to come as a
  // full triple or the later families are compared with the wrong partners.
  for (int in = static_cast<int>(Ease::InSine); in < kEaseCount; in += 3) {
    const Ease eIn = At(in), eOut = At(in + 1), eInOut = At(in + 2);
    SCOPED_TRACE(EaseName(eIn));
    EXPECT_NEAR(EvaluateEase(eInOut, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.85f}) {
      EXPECT_NEAR(EvaluateEase(eOut, t), 1.0f - EvaluateEase(eIn, 1.0f - t), 1e-4f) << "t=" << t;
      EXPECT_NEAR(EvaluateEase(eInOut, t), 1.0f - EvaluateEase(eInOut, 1.0f - t), 1e-4f) << "t=" << t;
      // Back and elastic use their own in-out constants.
      if (t < 0.5f && eIn != Ease::InBack && eIn != Ease::InElastic) {
        EXPECT_NEAR(EvaluateEase(eInOut, t), EvaluateEase(eIn, 2.0f * t) / 2.0f, 1e-4f) << "t=" << t;
      }
    }
  }
}

TEST(Ease, PlainCurvesRiseMonotonicallyAndOvershootingOnesOvershoot) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart, Ease::OutQuart,
                 Ease::InOutQuart, Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo, Ease::OutExpo,
                 Ease::InOutExpo, Ease::InCirc, Ease::OutCirc, Ease::InOutCirc}) {
    SCOPED_TRACE(EaseName(e));
    // Starting from 0 makes the first sample also prove that the curve doesn't dip below its
    // start.
    float prev = 0.0f;
    for (int i = 1; i <= 200; ++i) {
      const float v = EvaluateEase(e, i / 200.0f);
      EXPECT_GE(v, prev);
      EXPECT_LE(v, 1.0f);
      prev = v;
    }
  }
  // The extremes start at the resting values, so only a real overshoot moves them. Bounce falls
  // back several times and can't be in the monotonic list, but it has to stay within 0 and 1.
  float maxOutBack = 0.0f, minInBack = 0.0f, maxOutElastic = 0.0f, minBounce = 1.0f, maxBounce = 0.0f;
  for (int i = 1; i < 100; ++i) {
    const float t = i / 100.0f;
    maxOutBack = std::max(maxOutBack, EvaluateEase(Ease::OutBack, t));
    minInBack = std::min(minInBack, EvaluateEase(Ease::InBack, t));
    maxOutElastic = std::max(maxOutElastic, EvaluateEase(Ease::OutElastic, t));
    minBounce = std::min(minBounce, EvaluateEase(Ease::OutBounce, t));
    maxBounce = std::max(maxBounce, EvaluateEase(Ease::OutBounce, t));
  }
  EXPECT_NEAR(maxOutBack, 1.1f, 0.01f);  // the classic 10% overshoot
  EXPECT_LT(minInBack, -0.09f);
  EXPECT_GT(maxOutElastic, 1.3f);
  EXPECT_GE(minBounce, 0.0f);
  EXPECT_LE(maxBounce, 1.0f);
}

TEST(Ease, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(At(i)), parsed)) << EaseName(At(i));
    EXPECT_EQ(parsed, At(i));
  }
  // One letter too many must be refused, so matching a prefix isn't enough, and a failed parse has
  // to leave the caller's value alone.
  Ease e = Ease::OutBack;
  EXPECT_FALSE(ParseEase("OutBackk", e));
  EXPECT_EQ(e, Ease::OutBack);
  EXPECT_STREQ(EaseName(Ease::InOutBounce), "InOutBounce");
}
