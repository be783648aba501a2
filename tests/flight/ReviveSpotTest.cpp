#include <gtest/gtest.h>

#include "flight/ReviveSpot.h"

namespace {

using ReviveSpot::KillBox;

// Where a revive puts the hips, for the hazards a figure falls into.
TEST(ReviveSpot, LiftsAtTheSpotWhenClearElseGoesJustPastWhatCaughtIt) {
  const float cruise = 17.8f;
  struct Case {
    const char* name;
    std::vector<KillBox> boxes;
    float fellX, x;
  };
  const Case cases[] = {
      {"open sky", {}, 40.0f, 40.0f},
      {"spikes on the ground under the fall", {{36, 48, 0, 1}}, 40.0f, 40.0f},
      {"a hanging saw column at the spot", {{38.6f, 41.4f, 16.7f, 28}}, 40.0f, 43.0f},
      {"a saw just ahead, inside the room wanted", {{45, 47.8f, 16.7f, 19.5f}}, 40.0f, 49.5f},
      {"two columns close together: past both", {{38.6f, 41.4f, 16.7f, 28}, {47, 49.8f, 16, 28}}, 40.0f, 51.5f},
      {"a stalactite high over the balloons does not count", {{38, 42, 23.5f, 30}}, 40.0f, 40.0f},
      {"a long row of columns with gaps of 8: the first gap, with less room",
       {{38, 42, 15, 25}, {50, 54, 15, 25}, {62, 66, 15, 25}, {74, 78, 15, 25}, {86, 90, 15, 25}}, 40.0f, 43.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bf::Vec3 p = ReviveSpot::SafePoint(bf::Vec3(c.fellX, 0.4f, 0.0f), c.boxes, cruise);
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, cruise);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
  }
}

// Hazards every few units leave no stretch with room ahead: the figure still comes back just past
// what caught it, and where nothing is clear at all it is lifted where it fell.
TEST(ReviveSpot, CrowdedStretchesSettleForLessRoom) {
  std::vector<KillBox> comb;
  for (int i = 0; i < 30; ++i) comb.push_back({40.0f + i * 9.0f, 42.0f + i * 9.0f, 15, 25});
  const bf::Vec3 p = ReviveSpot::SafePoint(bf::Vec3(41, 0.4f, 0), comb, 17.8f);
  EXPECT_NEAR(p.x, 43.5f, 1e-3f) << "just past the first tooth: no room to spare anywhere";

  const std::vector<KillBox> wall = {{0, 500, 0, 40}};
  const bf::Vec3 q = ReviveSpot::SafePoint(bf::Vec3(41, 0.4f, 0), wall, 17.8f);
  EXPECT_FLOAT_EQ(q.x, 41.0f);
  EXPECT_FLOAT_EQ(q.y, 17.8f);
}

}  // namespace
