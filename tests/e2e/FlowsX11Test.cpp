#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "X11Session.h"

// The flows a player meets, played through the X server as a person plays them: clicks and keys
// on the window, then what the screen and the game show.
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kSkyX = kWidth * 4 / 5, kSkyY = kHeight * 3 / 10;

class FlowsX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = X11Session::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    x = std::make_unique<X11Session>(kWidth, kHeight);
    ASSERT_TRUE(x->ServerUp()) << x->Error();
  }
  void TearDown() override {
    if (x && HasFailure()) {
      if (auto shot = x->Screenshot()) shot->SavePpm(x->Folder() / "failed.ppm");
      ADD_FAILURE() << "last snapshot: " << x->State().dump().substr(0, 3000) << "\nlog:\n"
                    << x->GameOutput().substr(0, 3000);
    }
  }
  bool Start(const std::vector<std::string>& args) {
    const bool up = x->StartGame(args);
    EXPECT_TRUE(up) << x->Error() << "\n" << x->GameOutput().substr(0, 3000);
    return up;
  }
  // With BF_KEEP_X11_SESSION set, the screen (or shot) is kept in the session's folder, which
  // stays, for a person to look at.
  void Keep(const std::string& name, const X11Session::Image* shot = nullptr) {
    if (!std::getenv("BF_KEEP_X11_SESSION")) return;
    std::optional<X11Session::Image> now;
    if (!shot && (now = x->Screenshot())) shot = &*now;
    if (shot) shot->SavePpm(x->Folder() / (name + ".ppm"));
  }
  static bool HasControl(const nlohmann::json& s, const std::string& path) {
    for (const auto& c : s.value("controls", nlohmann::json::array()))
      if (c.value("path", "") == path) return true;
    return false;
  }
  // Waits for the screen (the snapshot's currenScreen) to be name.
  nlohmann::json OnScreen(const std::string& name, double wallSeconds = 10.0) {
    return x->WaitFor([&](const nlohmann::json& s) { return s["currenScreen"] == name && s["isIntransition"] == false; },
                      wallSeconds);
  }

  std::unique_ptr<X11Session> x;
};

TEST_F(FlowsX11Test, EscapePausesAFlightAndClosesWhatIsOnTop) {
  ASSERT_TRUE(Start({"--level", "1", "--seed", "1"}));
  ASSERT_FALSE(OnScreen("Home").is_null());

  // The daily calendar, over the home screen.
  ASSERT_TRUE(x->ClickControl("DailyReward/Gift"));
  ASSERT_FALSE(x->WaitForControl("DailyReward/Calendar/Panel/CalendarClose").empty());
  ASSERT_TRUE(x->Key("Escape"));
  auto s = x->WaitFor(
      [](const nlohmann::json& j) { return !HasControl(j, "DailyReward/Calendar/Panel/CalendarClose"); }, 5.0);
  ASSERT_FALSE(s.is_null()) << "Escape closes the calendar";
  EXPECT_TRUE(HasControl(s, "Home/ShopButton")) << "and the home screen is there to use";

  // The settings, then back to the home screen.
  ASSERT_TRUE(x->ClickControl("Home/SettingsButton"));
  ASSERT_FALSE(OnScreen("Setting").is_null());
  ASSERT_TRUE(x->Key("Escape"));
  EXPECT_FALSE(OnScreen("Home").is_null()) << "Escape leaves the settings";

  // The shop with its more-coins pop-up: the pop-up closes first, then the shop.
  ASSERT_TRUE(x->ClickControl("Home/ShopButton"));
  ASSERT_FALSE(OnScreen("Shop").is_null());
  ASSERT_TRUE(x->ClickControl("Shop/ShopCoins/MoreCoinsButton"));
  ASSERT_FALSE(x->WaitForControl("MoreMoney/Body/NoThanks").empty());
  ASSERT_TRUE(x->Key("Escape"));
  s = x->WaitFor([](const nlohmann::json& j) { return !HasControl(j, "MoreMoney/Body/NoThanks"); }, 5.0);
  ASSERT_FALSE(s.is_null()) << "Escape closes the pop-up";
  EXPECT_EQ(s["currenScreen"], "Shop") << "and only the pop-up";
  ASSERT_TRUE(x->Key("Escape"));
  EXPECT_FALSE(OnScreen("Home").is_null()) << "Escape leaves the shop";

  // In flight: Escape pauses, Escape again resumes.
  ASSERT_TRUE(x->ClickControl("Home/TapToPlay"));
  ASSERT_FALSE(OnScreen("Hud").is_null());
  ASSERT_TRUE(x->Key("Escape"));
  s = OnScreen("Pause");
  ASSERT_FALSE(s.is_null()) << "Escape pauses the flight";
  EXPECT_TRUE(HasControl(x->WaitFor([](const nlohmann::json& j) { return HasControl(j, "Pause/Panel/Resume"); }, 5.0),
                         "Pause/Panel/Resume"));
  const double pausedAt = s["gameTime"].get<double>();
  ASSERT_TRUE(x->Key("Escape"));
  s = OnScreen("Hud");
  ASSERT_FALSE(s.is_null()) << "Escape resumes";
  EXPECT_GE(s["gameTime"].get<double>(), pausedAt);
  EXPECT_EQ(x->QuitGame(), 0);
}

// Clicks the sky (upper right, where no balloon is yet) every two seconds of game time until
// pred holds, as a player keeping the figure up does.
nlohmann::json FlyUntil(X11Session& x, const std::function<bool(const nlohmann::json&)>& pred, double wallSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  double nextClick = -1.0;
  while (std::chrono::steady_clock::now() < until) {
    const auto s = x.WaitFor(
        [&](const nlohmann::json& j) { return pred(j) || j["gameTime"].get<double>() >= nextClick; }, 10.0);
    if (!s.is_object()) break;
    if (pred(s)) return s;
    if (s["currenScreen"] == "Hud") x.Click(kSkyX, kSkyY);
    nextClick = s["gameTime"].get<double>() + 2.0;
  }
  return nullptr;
}

TEST_F(FlowsX11Test, GetItWithTooFewCoinsShowsTheNotEnoughCoinsMessage) {
  // The last stretch of the second level: its win offers the first outfit for sale (60 coins);
  // a new player has none.
  ASSERT_TRUE(Start({"--level", "1", "--start-x", "132", "--seed", "1"}));
  ASSERT_TRUE(x->ClickControl("Home/TapToPlay"));
  ASSERT_FALSE(FlyUntil(*x, [](const nlohmann::json& s) { return s["currenScreen"] == "Winscreen"; }, 60.0).is_null());
  const std::vector<int> buy = x->WaitForControl("NewItem/Body/BuyItem", 10.0);
  ASSERT_EQ(buy.size(), 4u) << "the new-outfit pop-up is up";
  ASSERT_LT(x->State()["currencyCount"].get<int>(), 60);

  // The message is red across the pop-up, around the button: count its colour there.
  const std::vector<int> around = {0, buy[1] - 3 * buy[3], kWidth, 5 * buy[3]};
  const std::array<int, 3> red = {0xff, 0x47, 0x47};
  auto before = x->Screenshot();
  ASSERT_TRUE(before.has_value());
  const int redBefore = before->Count(around, red, 24);
  ASSERT_TRUE(x->Click(buy[0] + buy[2] / 2, buy[1] + buy[3] / 2));
  x->WaitGameSeconds(0.5);
  auto after = x->Screenshot();
  ASSERT_TRUE(after.has_value());
  const int redAfter = after->Count(around, red, 24);
  Keep("warned", &*after);
  EXPECT_GT(redAfter, redBefore + 10000) << "the not-enough-coins message shows (red pixels " << redBefore << " -> "
                                          << redAfter << ")";
  const auto s = x->State();
  EXPECT_EQ(s["currenScreen"], "Winscreen") << "nothing was bought, the player stays";
  EXPECT_LT(s["currencyCount"].get<int>(), 60);
  EXPECT_EQ(x->QuitGame(), 0);
}

// The revive used to put the figure back where it fell: into the same saws, a second game over
// within a second. Revived now, it is up with its balloons three seconds after the ad closes.
TEST_F(FlowsX11Test, ReviveAfterFallingIntoSawsFliesOnWithBalloonsAndTheHud) {
  ASSERT_TRUE(Start({"--level", "79", "--start-x", "25", "--seed", "1"}));
  ASSERT_TRUE(x->ClickControl("Home/TapToPlay"));
  auto s = FlyUntil(*x, [](const nlohmann::json& j) { return j["currenScreen"] == "GameOver"; }, 60.0);
  ASSERT_FALSE(s.is_null()) << "the figure flies into the saws";
  const double fellX = x->WaitFor([](const nlohmann::json& j) { return j["firstGameOverX"].is_number(); }, 5.0)
                           ["firstGameOverX"]
                           .get<double>();

  ASSERT_TRUE(x->ClickControl("GameOver/Revive"));
  ASSERT_FALSE(x->WaitFor([](const nlohmann::json& j) { return j["adOnScreen"] == "rewarded"; }, 10.0).is_null());
  s = x->WaitFor([](const nlohmann::json& j) { return j["adOnScreen"] == "none"; }, 30.0);
  ASSERT_FALSE(s.is_null()) << "the rewarded ad ran to its end";
  EXPECT_EQ(s["rewardedImpressions"], 1);
  EXPECT_EQ(s["reviveGrace"], true) << "the grace runs as play resumes";

  // Blinking: the figure shows in some frames of the grace and not in others.
  s = x->WaitGameSeconds(3.0);
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["currenScreen"], "Hud");
  EXPECT_EQ(s["gameOvers"], 1) << "no second game over";
  EXPECT_EQ(s["reviveGrace"], false) << "the grace is over";
  EXPECT_GE(s["balloons"].get<int>(), 3) << "aloft with the revive's balloons";
  EXPECT_GT(s["hips"]["y"].get<double>(), 8.0) << "up in the air";
  EXPECT_GE(s["hips"]["x"].get<double>(), fellX) << "on from where it fell";
  EXPECT_TRUE(HasControl(s, "Hud/Play/PauseButton")) << "the HUD is back";
  // On screen: the pause control's white face.
  const std::vector<int> pause = x->WaitForControl("Hud/Play/PauseButton", 5.0);
  auto shot = x->Screenshot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(pause.size(), 4u);
  EXPECT_GT(shot->Count(pause, {255, 255, 255}, 24), pause[2] * pause[3] / 3) << "the pause control shows";
  Keep("revived", &*shot);
  EXPECT_EQ(x->QuitGame(), 0);
}

int CoinsOfLabel(const nlohmann::json& label) {
  const std::string text = label.is_string() ? label.get<std::string>() : "";
  return text.empty() ? -1 : std::atoi(text.c_str());
}

// The doubled reward paid, and kept its button and the single amount; leaving the game on the
// win screen lost the win. Now the offer goes once paid, the label doubles, and the win is saved
// when its screen opens.
TEST_F(FlowsX11Test, DoubledRewardPaysOnceAndAWinSurvivesLeavingOnTheWinScreen) {
  // The last stretch of the first level, through its last coins.
  ASSERT_TRUE(Start({"--level", "0", "--start-x", "104", "--seed", "1"}));
  ASSERT_TRUE(x->ClickControl("Home/TapToPlay"));
  auto s = FlyUntil(*x, [](const nlohmann::json& j) { return j["currenScreen"] == "Winscreen"; }, 60.0);
  ASSERT_FALSE(s.is_null()) << "the level is won";
  EXPECT_EQ(s["levelIndex"], 1) << "the win counts as its screen opens";
  const std::vector<int> offer = x->WaitForControl("Win/DoubleReward", 10.0);
  ASSERT_EQ(offer.size(), 4u);
  s = x->State();
  const int won = CoinsOfLabel(s["coinCount"]);
  ASSERT_GT(won, 0) << s["coinCount"];

  ASSERT_TRUE(x->Click(offer[0] + offer[2] / 2, offer[1] + offer[3] / 2));
  ASSERT_FALSE(x->WaitFor([](const nlohmann::json& j) { return j["adOnScreen"] == "rewarded"; }, 10.0).is_null());
  s = x->WaitFor([](const nlohmann::json& j) { return j["adOnScreen"] == "none"; }, 30.0);
  ASSERT_FALSE(s.is_null()) << "the rewarded ad ran to its end";
  s = x->WaitGameSeconds(1.0);
  EXPECT_FALSE(HasControl(s, "Win/DoubleReward")) << "the offer is gone once paid";
  EXPECT_EQ(CoinsOfLabel(s["coinCount"]), 2 * won) << "the label shows the doubled amount";
  Keep("doubled");
  // Where the offer was, a click starts no second ad.
  ASSERT_TRUE(x->Click(offer[0] + offer[2] / 2, offer[1] + offer[3] / 2));
  s = x->WaitGameSeconds(1.0);
  EXPECT_EQ(s["adOnScreen"], "none");
  EXPECT_EQ(s["rewardedImpressions"], 1);
  EXPECT_EQ(s["currenScreen"], "Winscreen");

  // The system ends the game while the win screen is up; the next start is on the next level.
  x->KillGame();
  ASSERT_TRUE(Start({"--seed", "1"}));
  s = OnScreen("Home");
  ASSERT_FALSE(s.is_null());
  EXPECT_EQ(s["levelIndex"], 1);
  EXPECT_EQ(s["homelevelCount"], "Level 2");
  EXPECT_EQ(x->QuitGame(), 0);
}

}  // namespace
