/*
 * Declares the command line with CLI11, parses it, and returns either filled Options, one error
 * line or a text to print. Most plain flags and strings land in Options directly, while the
 * numbers whose absence matters go through locals and are copied only when their option was given.
 * After the parse come the rules that join several options: the kinds of bot exclude one another,
 * a replay excludes other input, and periodic snapshots need a file. These checks return at the
 * first breach, so a command line with two mistakes reports one.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <limits>

#include "app/BotProfile.h"
#include "app/Numbers.h"
#include "platform/io/Application.h"

namespace bf::app {

namespace {

// Every numeric option is added through here: the text is read by ReadNumber (whole text, finite,
// within [lo, hi]) and a bad one is the run's one error line, naming the option.
template <class T>
CLI::Option* AddNumber(CLI::App& cli, const std::string& name, T& target, T lo, T hi, const std::string& help) {
  // CLI11 runs this callback during the parse, long after AddNumber has returned. The name and
  // bounds are therefore copied, while target is held by reference and has to outlive cli.parse.
  return cli.add_option_function<std::string>(
      name,
      [&target, lo, hi, name](const std::string& text) {
        std::string why;
        // The exception leaves through cli.parse and is turned into the error line by the
        // ParseError handler in ParseOptions.
        if (!ReadNumber(text, lo, hi, target, why)) throw CLI::ValidationError(name, why);
      },
      help);
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error, std::string& helpText) {
  Options o;
  CLI::App cli{"Balloon Flight"};
  cli.set_version_flag("--version", std::string(BF_VERSION_TEXT));
  long frames = 0;
  double seconds = 0;
  unsigned long seed = 0;
  int level = 0;
  std::string window;
  cli.add_flag("--headless", o.headless, "no window, no audio device, fixed 1/60 s frames");
  auto* framesOpt = AddNumber(cli, "--frames", frames, 0L, std::numeric_limits<long>::max(), "stop after N frames");
  double maxWall = 0;
  auto* secondsOpt = AddNumber(cli, "--seconds", seconds, 0.0, kLongestRunSeconds,
                               "stop after S seconds of unscaled time (pauses count)");
  auto* maxWallOpt = AddNumber(cli, "--max-wall-seconds", maxWall, 0.001, kLongestRunSeconds,
                               "watchdog: end the run with exit code 3 after N wall-clock seconds");
  auto* seedOpt = AddNumber(cli, "--seed", seed, 0UL, std::numeric_limits<unsigned long>::max(),
                            "seed of the random generator");
  cli.add_option("--data-dir", o.dataDir, "folder for the save file, settings and service logs");
  cli.add_option("--log", o.logFile, "also write the debug log to FILE");
  // The match is exact, so "Android" is refused during the parse.
  cli.add_option("--platform", o.platform, "emulated target platform")->check(CLI::IsMember({"android", "ios", "desktop"}));
  cli.add_option("--input", o.inputFile, "scripted input file")->check(CLI::ExistingFile);
  cli.add_option("--state-out", o.stateOut, "write a JSON snapshot of the game state at exit");
  double stateEvery = 0;
  // The lower bound keeps the period above zero: the runner moves its next write time forward by
  // this amount in a loop, which would never end with a period of 0.
  auto* stateEveryOpt = AddNumber(cli, "--state-every", stateEvery, 0.001, kLongestRunSeconds,
                                  "also rewrite the --state-out snapshot every S seconds of unscaled time");
  cli.add_option("--screenshot", o.screenshot, "write the last frame as PNG");
  cli.add_option("--audio-out", o.audioOut, "write the audio mix to a WAV file");
  cli.add_option("--assets", o.assetsDir, "assets folder")->check(CLI::ExistingDirectory);
  cli.add_option("--window", window, "window size WxH (default 540x960)");
  cli.add_flag("--autoplay", o.autoplay, "let the bot play");
  auto* skillOpt = AddNumber(cli, "--autoplay-skill", o.autoplaySkill, 0.0f, 1.0f,
                             "the bot's skill from 0 to 1 (implies --autoplay)");
  // The range starts above zero because 0 in Options means that no tapper was asked for.
  auto* tapperOpt = AddNumber(cli, "--autoplay-tapper", o.autoplayTapper, 0.1f, 60.0f,
                              "the bot taps one spot of the sky every SECONDS without looking (implies --autoplay)");
  // A plain string to the parser; the name is looked up after the parse, where the error can list
  // the known profiles.
  auto* profileOpt = cli.add_option("--autoplay-profile", o.autoplayProfile,
                                    "the bot plays as a kind of player: " + BotProfileNames() + " (implies --autoplay)");
  cli.add_flag("--print-profile", o.printProfile, "print the figures of --autoplay-profile (or of every profile) as JSON and exit");
  cli.add_flag("--fixed-step", o.fixedStep, "windowed too: advance 1/60 s per frame, so a run replays exactly");
  auto* levelOpt = AddNumber(cli, "--level", level, 0, kMaxLevelIndex, "start at this level index (development)");
  float startX = 0;
  auto* startXOpt = AddNumber(cli, "--start-x", startX, 0.0f, 1.0e6f,
                              "the figure starts every level X units along it (development)");
  cli.add_flag("--debug", o.debug, "show the debug log and the debug panel");
  auto* languageOpt = cli.add_option("--language", o.language, "emulated device language: a name (French) or a locale (fr_FR)");
  cli.add_option("--record", o.recordFile, "write this run's input, with a header, as a replayable input file");
  cli.add_option("--replay", o.replayFile, "play a file written by --record")->check(CLI::ExistingFile);
  cli.add_flag("--replay-in-data-dir", o.replayInDataDir,
               "replay in the data folder even when it holds a player's data (else a fresh temporary one)");
  double adFill = 1.0;
  auto* adFillOpt = AddNumber(cli, "--ad-fill", adFill, 0.0, 1.0, "share of ad requests the ad network fills, 0 to 1");
  cli.add_flag("--consent-applies", o.consentApplies, "the ad network says consent rules apply to this player");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help and version requests derive from ParseError in CLI11, so their handlers have to come
    // before the general one, or --help would be reported as an error.
    helpText = cli.help();
    return std::nullopt;
  } catch (const CLI::CallForVersion&) {
    // The version text travels in helpText as well, and error stays untouched, which separates a
    // text to print from a failure.
    helpText = std::string(BF_VERSION_TEXT) + "\n";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  // An Option tests true when it appeared on the command line. So --frames 0 is kept as a real
  // limit of zero frames, while an absent option leaves the field empty and the run unlimited by
  // it.
  if (*framesOpt) o.frames = frames;
  if (*secondsOpt) o.seconds = seconds;
  if (*maxWallOpt) o.maxWallSeconds = maxWall;
  if (*seedOpt) o.seed = seed;
  if (*levelOpt) o.level = level;
  if (*startXOpt) o.startX = startX;
  // Set before the replay check further down, which reads autoplay: --replay with only
  // --autoplay-skill 0.5 is refused too.
  if (*skillOpt || *tapperOpt) o.autoplay = true;
  if (*skillOpt && *tapperOpt) {
    error = "--autoplay-skill and --autoplay-tapper: the steady tapper has no skill, give one of them";
    return std::nullopt;
  }
  if (*profileOpt) {
    if (!FindBotProfile(o.autoplayProfile)) {
      // Only the first 40 characters are quoted, to keep the error to one short line.
      error = "--autoplay-profile: unknown profile \"" + o.autoplayProfile.substr(0, 40) + "\" (one of " + BotProfileNames() + ")";
      return std::nullopt;
    }
    if (*skillOpt || *tapperOpt) {
      error = "--autoplay-profile with --autoplay-skill or --autoplay-tapper: give one kind of bot";
      return std::nullopt;
    }
    o.autoplay = true;
  }
  if (*languageOpt) {
    auto name = KnownLanguageName(o.language);
    if (!name) {
      error = "--language: unknown language \"" + o.language + "\" (a name such as French or a locale such as fr_FR)";
      return std::nullopt;
    }
    // The name found by the lookup replaces what was typed, so later code doesn't meet the locale
    // form.
    o.language = std::string(*name);
  }
  // The platform has a default, so its value cannot tell whether the user chose it. A replay needs
  // to know: it takes the recording's platform and window size only where these two flags are
  // false.
  o.platformSet = cli.count("--platform") > 0;
  o.windowSet = !window.empty();
  // The runner loads a replay into the same script that --input fills, and a bot would add taps
  // that were not in the recorded run.
  if (!o.replayFile.empty() && (!o.inputFile.empty() || o.autoplay)) {
    error = "--replay plays the recorded input alone: leave out --input and --autoplay";
    return std::nullopt;
  }
  if (*adFillOpt) o.adFill = adFill;
  if (*stateEveryOpt) {
    // Checked here because the runner skips the snapshot silently when there is no file name.
    if (o.stateOut.empty()) {
      error = "--state-every needs --state-out FILE to write to";
      return std::nullopt;
    }
    o.stateEvery = stateEvery;
  }
  if (!window.empty()) {
    int w = 0, h = 0;
    // Both sides must be in range: 32x960 is refused because 32 is below the minimum of 64.
    if (std::string why; !ReadSize(window, kMinWindowSide, kMaxWindowSide, w, h, why)) {
      error = "--window: " + why;
      return std::nullopt;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  return o;
}

}  // namespace bf::app
