/*
 * Runs the level validator as a separate program and judges it by exit status and printed report.
 * Validate starts it on an assets folder and gathers both. One test expects the shipped assets to
 * pass, the other expects a faulty folder to give exactly the listed complaints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ValidatorRun {
  // Stays -1 when the program cannot be started, so that case never looks like success.
  int status = -1;
  std::string out;
};

ValidatorRun Validate(const std::string& assets) {
  ValidatorRun r;
  // 2>&1 joins error output to the text read here; the quotes keep a path with spaces in one
  // piece.
  std::string cmd = std::string(LEVEL_VALIDATOR_PATH) + " '" + assets + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  r.status = pclose(p);
  return r;
}

}  // namespace

GTEST_TEST(LevelValidator, ShippedLevelsPass) {
  ValidatorRun r = Validate(BF_DEFAULT_ASSETS_DIR);
  EXPECT_EQ(r.status, 0) << r.out;
  // The leading space matters: without it "10 errors" would match too.
  EXPECT_NE(r.out.find(" 0 errors"), std::string::npos) << r.out;
}

// A small assets folder with one fault per level (Hangs holds one of each hazard fault beside a saw
// and a balloon-popping ceiling that are fine) and an empty hard pool.
GTEST_TEST(LevelValidator, ReportsEachBrokenRule) {
  ValidatorRun r = Validate(LEVEL_TEST_DATA "/bad");
  EXPECT_NE(r.status, 0);
  const char* expected[] = {
      "hardPool is empty",
      "Ends/Unordered End/Tiles/T15: tiles are not ordered along +x",
      "Levels/KillAtStart KillAtStart/Spikes: kill zone in the start area",
      "Levels/BadTag BadTag/Odd: unknown tag \"Spikey\"",
      "Levels/NoInfo: first child is not the level's LevelInfo",
      "Levels/Hangs Hangs/LowColumn: hangs down to y 12",
      "Levels/Hangs Hangs/WideSlab: hangs into the cruising line 8",
      "Levels/Hangs Hangs/Bare: kill zone with nothing to see",
      "Shop/Items/Cursed: price must be a whole number from 0 to 1000000, not -250",
      "GlobalGameConfig: RewardForPostBeginnerLevels must be a whole number from 0 to 1000000, not -50",
  };
  for (const char* e : expected) EXPECT_NE(r.out.find(e), std::string::npos) << e << "\n" << r.out;
  EXPECT_EQ(r.out.find("Levels/Good"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("HighSaw"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Popper"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Shop/Items/Fine"), std::string::npos) << r.out;
  // One error for each of the ten lines listed above, so an extra complaint fails the test.
  EXPECT_NE(r.out.find("10 errors"), std::string::npos) << r.out;
}
