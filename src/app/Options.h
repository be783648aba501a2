#pragma once
#include <optional>
#include <string>

namespace bf::app {

// Ranges of the runner's numbers, shared by the options and the recording header.
constexpr double kLongestRunSeconds = 1e9;  // --seconds, --max-wall-seconds: about 32 years
constexpr int kMaxLevelIndex = 1'000'000;
constexpr int kMinWindowSide = 64, kMaxWindowSide = 8192;

struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::optional<double> seconds;  // unscaled: frames x 1/60 headless or with --fixed-step, real time otherwise
  std::optional<double> maxWallSeconds;
  std::optional<unsigned long> seed;
  std::string dataDir;
  std::string logFile;
  std::string platform = "android";
  std::string inputFile;
  std::string stateOut;
  std::optional<double> stateEvery;  // also write the snapshot every so many unscaled seconds
  std::string screenshot;
  std::string audioOut;
  std::string assetsDir;
  int windowWidth = 540;
  int windowHeight = 960;
  bool autoplay = false;
  float autoplaySkill = 1.0f;   // the bot's skill, 0 to 1
  float autoplayTapper = 0.0f;  // > 0: the bot is the steady tapper, one tap every so many seconds
  std::string autoplayProfile;  // a kind of player for the bot (BotProfile); empty: by skill
  bool printProfile = false;    // print the profile's figures and exit
  bool fixedStep = false;
  std::optional<int> level;
  std::optional<float> startX;  // the figure starts every level this far along it
  bool debug = false;
  std::string language;  // a known language name (checked when parsed); empty: the locale's
  std::string recordFile;  // write this run's input as a replayable script
  std::string replayFile;  // play a recording back
  bool replayInDataDir = false;  // the replay plays in the data folder even when it holds data
  bool platformSet = false;  // given on the command line (a replay keeps the recording's otherwise)
  bool windowSet = false;
  std::optional<double> adFill;  // the ad network's fill rate, 0 to 1
  bool consentApplies = false;   // the ad network says consent rules apply
};

// Parses the command line. On a bad option or value returns nullopt with a one-line message in
// error (exit code 2); with --help returns nullopt and sets helpText.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error, std::string& helpText);

}  // namespace bf::app
