// The figure as the player sees it, frame by frame through the real runner: it stays in the
// picture and clear of the HUD at the start, after a retry, in the fall after the last pop and on
// landing, and a big bunch of balloons leaves it in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

using nlohmann::json;

// A headless run whose snapshot is written every `every` frames; returns the snapshots.
std::vector<json> Trace(const TempFolder& dir, const std::string& name, std::vector<std::string> args,
                        int every = 3) {
  const auto file = dir / (name + ".jsonl");
  args.insert(args.end(), {"--headless", "--data-dir", (dir / name).string(), "--state-trace", file.string(),
                           "--state-trace-every", std::to_string(every)});
  RunResult r = RunGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

bool Overlap(const json& a, const json& b) {
  const double ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// Every frame of play: the figure's bounds inside the screen and outside every HUD panel.
void ExpectFramed(const std::vector<json>& trace, int& played) {
  played = 0;
  for (const json& s : trace) {
    if (s["screen"] != "Hud" || s["isIntransition"] == true) continue;
    SCOPED_TRACE(testing::Message() << "at " << s["gameTime"] << " s, hips " << s["hips"]);
    ASSERT_TRUE(s["figureRect"].is_array()) << "the figure is in front of the camera";
    const json& r = s["figureRect"];
    ++played;
    EXPECT_GE(r[0].get<double>(), 0.0);
    EXPECT_GE(r[1].get<double>(), 0.0);
    EXPECT_LE(r[0].get<double>() + r[2].get<double>(), 1.0);
    EXPECT_LE(r[1].get<double>() + r[3].get<double>(), 1.0);
    for (const json& p : s["hudPanels"]) EXPECT_FALSE(Overlap(r, p["rect"])) << "under " << p["path"];
  }
}

}  // namespace

TEST(FramingE2ETest, TheFigureStaysInThePictureAndClearOfTheHud) {
  TempFolder dir;
  {
    // The bot flies level 3 to its end: the start on the ground, the distance run under its
    // card, the fall after the last pop, the landing, the next level's start.
    SCOPED_TRACE("a level flown to its end");
    const auto trace = Trace(dir, "won", {"--level", "3", "--seed", "1", "--autoplay", "--seconds", "62"});
    int played = 0;
    ExpectFramed(trace, played);
    EXPECT_GT(played, 800);
    ASSERT_FALSE(trace.empty());
    EXPECT_GE(trace.back()["wins"].get<int>(), 1) << "it landed";
    bool fell = false, cardShown = false;
    for (const json& s : trace) {
      if (s["screen"] == "Hud" && s["balloons"] == 0 && s["distanceEnds"].get<int>() >= 1) fell = true;
      for (const json& p : s["hudPanels"].is_array() ? s["hudPanels"] : json::array())
        if (p["path"].get<std::string>().find("DistanceCount") != std::string::npos) cardShown = true;
    }
    EXPECT_TRUE(fell) << "the fall after the last pop was seen";
    EXPECT_TRUE(cardShown) << "and the distance run's card";
  }
  {
    // A clumsy player falls and retries: each retry's figure is in the picture at once.
    SCOPED_TRACE("falls and retries");
    const auto trace =
        Trace(dir, "retries", {"--level", "5", "--seed", "2", "--autoplay-skill", "0", "--seconds", "50"}, 1);
    int played = 0;
    ExpectFramed(trace, played);
    ASSERT_FALSE(trace.empty());
    EXPECT_GE(trace.back()["gameOvers"].get<int>(), 2);
    int retries = 0;
    for (size_t i = 1; i < trace.size(); ++i)
      if (trace[i - 1]["screen"] != "Hud" && trace[i]["screen"] == "Hud" && trace[i - 1]["gameOvers"] > 0) ++retries;
    EXPECT_GE(retries, 2) << "play went on after a game over";
  }
  {
    // A tall phone: the same HUD over a longer picture.
    SCOPED_TRACE("at 540x1170");
    const auto trace =
        Trace(dir, "tall", {"--level", "3", "--seed", "1", "--autoplay", "--seconds", "50", "--window", "540x1170"});
    int played = 0;
    ExpectFramed(trace, played);
    EXPECT_GT(played, 600);
  }
}

TEST(FramingE2ETest, TenBalloonsFanOutAboveTheFigureInsteadOfHidingIt) {
  // Ten presses on the sky; then, while the figure cruises under them, how much of its bounds
  // the balloons (discs as wide as they show) cover.
  TempFolder dir;
  std::string script = "1.0 tap 0.5 0.5\n";
  char line[64];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(line, sizeof line, "%.2f tap 0.85 0.12\n", 1.6 + 0.25 * i);
    script += line;
  }
  const std::string input = dir.Write("ten.txt", script);
  const auto trace = Trace(dir, "ten", {"--level", "3", "--seed", "1", "--seconds", "10", "--input", input});
  std::vector<double> covered, above;
  for (const json& s : trace) {
    if (s["gameTime"].get<double>() < 6.0 || s["screen"] != "Hud") continue;
    ASSERT_EQ(s["balloons"], 10);
    const json& r = s["figureRect"];
    ASSERT_TRUE(r.is_array() && s["balloonScreenWidth"].is_number());
    const double radius = 0.5 * s["balloonScreenWidth"].get<double>();
    const double w = 540.0, h = 960.0;
    // Coverage sampled on a grid over the figure's bounds, in pixels.
    int in = 0, all = 0;
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j) {
        const double px = (r[0].get<double>() + r[2].get<double>() * (i + 0.5) / 16) * w;
        const double py = (r[1].get<double>() + r[3].get<double>() * (j + 0.5) / 16) * h;
        ++all;
        for (const json& b : s["balloonPoints"]) {
          const double dx = b[0].get<double>() * w - px, dy = b[1].get<double>() * h - py;
          if (dx * dx + dy * dy < radius * radius) {
            ++in;
            break;
          }
        }
      }
    covered.push_back(static_cast<double>(in) / all);
    int up = 0;
    for (const json& b : s["balloonPoints"])
      if (b[1].get<double>() < r[1].get<double>() + 0.5 * r[3].get<double>()) ++up;
    above.push_back(static_cast<double>(up) / s["balloonPoints"].size());
  }
  ASSERT_GE(covered.size(), 40u);
  std::sort(covered.begin(), covered.end());
  std::sort(above.begin(), above.end());
  EXPECT_LE(covered[covered.size() / 2], 0.15) << "median share of the figure behind balloons";
  EXPECT_LE(covered[covered.size() * 9 / 10], 0.3) << "and nine frames in ten";
  EXPECT_GE(above[above.size() / 2], 0.8) << "the balloons float above the figure's middle";
}
