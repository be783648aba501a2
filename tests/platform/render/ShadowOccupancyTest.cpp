#include "platform/render/ShadowOccupancy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bf::render_detail {
namespace {

// The light's clip space is the world here (an identity view-projection): boxes and rects
// read alike, and depth grows away from the light.
Mat4 At(const Vec3& p) { return glm::translate(Mat4(1.0f), p); }

TEST(ShadowOccupancyTest, AnswersWhetherACasterNearerTheLightCoversTheRect) {
  ShadowOccupancy grid;
  grid.Clear();
  EXPECT_FALSE(grid.MayShadow(Vec2(-1), Vec2(1), 1.0f)) << "no casters";
  // A caster over x, y in -0.2..0.2 whose nearest face is at depth 0.
  const int caster = 1;
  grid.AddBox(Mat4(1.0f), At(Vec3(0, 0, 0.1f)), Vec3(-0.2f, -0.2f, -0.1f), Vec3(0.2f, 0.2f, 0.1f), &caster);
  struct Case {
    const char* what;
    Vec2 lo, hi;
    float maxZ;
    bool may;
  };
  const Case cases[] = {
      {"under the caster, farther from the light", Vec2(-0.1f), Vec2(0.1f), 0.5f, true},
      {"under it but nearer the light", Vec2(-0.1f), Vec2(0.1f), -0.5f, false},
      {"beside it", Vec2(0.5f), Vec2(0.7f), 0.5f, false},
      {"overlapping its edge", Vec2(0.19f, 0.0f), Vec2(0.5f, 0.1f), 0.5f, true},
      {"off the map", Vec2(1.2f), Vec2(1.5f), 0.5f, false},
      {"the whole map", Vec2(-3), Vec2(3), 0.5f, true},
      {"not a number", Vec2(NAN), Vec2(NAN), 0.5f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.MayShadow(c.lo, c.hi, c.maxZ), c.may) << c.what;
}

// A low box (depth 0.5 to 0.7) and a high one over part of it, nearer the light (0 to 0.1),
// added in either order: each grid cell keeps its nearest caster and the nearest of the rest.
TEST(ShadowOccupancyTest, ACasterLeftOutStillSeesTheOthers) {
  const int low = 1, high = 2;
  for (bool highFirst : {false, true}) {
    ShadowOccupancy grid;
    grid.Clear();
    auto addLow = [&] { grid.AddBox(Mat4(1.0f), Mat4(1.0f), Vec3(-0.4f, -0.4f, 0.5f), Vec3(0.4f, 0.4f, 0.7f), &low); };
    auto addHigh = [&] { grid.AddBox(Mat4(1.0f), Mat4(1.0f), Vec3(0.1f, -0.1f, 0.0f), Vec3(0.4f, 0.1f, 0.1f), &high); };
    if (highFirst) addHigh(), addLow();
    else addLow(), addHigh();
    const Vec2 bare0(-0.35f, -0.05f), bare1(-0.2f, 0.05f);     // the low box alone
    const Vec2 under0(0.2f, -0.05f), under1(0.3f, 0.05f);      // the high box over the low
    EXPECT_TRUE(grid.MayShadow(bare0, bare1, 0.8f)) << highFirst;
    EXPECT_FALSE(grid.MayShadow(bare0, bare1, 0.8f, &low)) << highFirst << ": nothing but itself there";
    EXPECT_TRUE(grid.MayShadow(under0, under1, 0.8f, &low)) << highFirst << ": the high box shades it";
    EXPECT_FALSE(grid.MayShadow(under0, under1, 0.1f, &high)) << highFirst << ": the low box is behind it";
    EXPECT_TRUE(grid.MayShadow(under0, under1, 0.8f, &high)) << highFirst << ": deeper than the low box's top";
  }
}

}  // namespace
}  // namespace bf::render_detail
