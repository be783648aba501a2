#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "platform/io/Application.h"

namespace bf::app {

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
  auto* framesOpt = cli.add_option("--frames", frames, "stop after N frames")->check(CLI::NonNegativeNumber);
  double maxWall = 0;
  auto* secondsOpt = cli.add_option("--seconds", seconds, "stop after S seconds of unscaled time (pauses count)")->check(CLI::NonNegativeNumber);
  auto* maxWallOpt = cli.add_option("--max-wall-seconds", maxWall, "watchdog: end the run with exit code 3 after N wall-clock seconds")
                         ->check(CLI::PositiveNumber);
  auto* seedOpt = cli.add_option("--seed", seed, "seed of the random generator");
  cli.add_option("--data-dir", o.dataDir, "folder for the save file, settings and service logs");
  cli.add_option("--log", o.logFile, "also write the debug log to FILE");
  cli.add_option("--platform", o.platform, "emulated target platform")->check(CLI::IsMember({"android", "ios", "desktop"}));
  cli.add_option("--input", o.inputFile, "scripted input file")->check(CLI::ExistingFile);
  cli.add_option("--state-out", o.stateOut, "write a JSON snapshot of the game state at exit");
  cli.add_option("--screenshot", o.screenshot, "write the last frame as PNG");
  cli.add_option("--audio-out", o.audioOut, "write the audio mix to a WAV file");
  cli.add_option("--assets", o.assetsDir, "assets folder")->check(CLI::ExistingDirectory);
  cli.add_option("--window", window, "window size WxH (default 540x960)");
  cli.add_flag("--autoplay", o.autoplay, "let the bot play");
  auto* skillOpt = cli.add_option("--autoplay-skill", o.autoplaySkill, "the bot's skill from 0 to 1 (implies --autoplay)")
                       ->check(CLI::Range(0.0f, 1.0f));
  auto* tapperOpt = cli.add_option("--autoplay-tapper", o.autoplayTapper,
                                   "the bot taps one spot of the sky every SECONDS without looking (implies --autoplay)")
                        ->check(CLI::Range(0.1f, 60.0f));
  cli.add_flag("--fixed-step", o.fixedStep, "windowed too: advance 1/60 s per frame, so a run replays exactly");
  auto* levelOpt = cli.add_option("--level", level, "start at this level index (development)")->check(CLI::NonNegativeNumber);
  cli.add_flag("--debug", o.debug, "show the debug log and the debug panel");
  auto* languageOpt = cli.add_option("--language", o.language, "emulated device language: a name (French) or a locale (fr_FR)");
  cli.add_option("--record", o.recordFile, "write this run's input, with a header, as a replayable input file");
  cli.add_option("--replay", o.replayFile, "play a file written by --record")->check(CLI::ExistingFile);
  cli.add_flag("--replay-in-data-dir", o.replayInDataDir,
               "replay in the data folder even when it holds a player's data (else a fresh temporary one)");
  double adFill = 1.0;
  auto* adFillOpt = cli.add_option("--ad-fill", adFill, "share of ad requests the ad network fills, 0 to 1")
                        ->check(CLI::Range(0.0, 1.0));
  cli.add_flag("--consent-applies", o.consentApplies, "the ad network says consent rules apply to this player");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    helpText = cli.help();
    return std::nullopt;
  } catch (const CLI::CallForVersion&) {
    helpText = std::string(BF_VERSION_TEXT) + "\n";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (*framesOpt) o.frames = frames;
  if (*secondsOpt) o.seconds = seconds;
  if (*maxWallOpt) o.maxWallSeconds = maxWall;
  if (*seedOpt) o.seed = seed;
  if (*levelOpt) o.level = level;
  if (*skillOpt || *tapperOpt) o.autoplay = true;
  if (*skillOpt && *tapperOpt) {
    error = "--autoplay-skill and --autoplay-tapper: the steady tapper has no skill, give one of them";
    return std::nullopt;
  }
  if (*languageOpt) {
    auto name = KnownLanguageName(o.language);
    if (!name) {
      error = "--language: unknown language \"" + o.language + "\" (a name such as French or a locale such as fr_FR)";
      return std::nullopt;
    }
    o.language = std::string(*name);
  }
  o.platformSet = cli.count("--platform") > 0;
  o.windowSet = !window.empty();
  if (!o.replayFile.empty() && (!o.inputFile.empty() || o.autoplay)) {
    error = "--replay plays the recorded input alone: leave out --input and --autoplay";
    return std::nullopt;
  }
  if (*adFillOpt) o.adFill = adFill;
  if (!window.empty()) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(window.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
        w > 8192 || h > 8192) {
      error = "--window: expected WxH such as 540x960, got \"" + window + "\"";
      return std::nullopt;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  return o;
}

}  // namespace bf::app
