/*
 * Turns the command line into an exit code: 0 after printing help or bot profiles, 2 for options
 * that do not parse, otherwise whatever the runner returns.
 */
#include <cstdio>

#include "app/BotProfile.h"
#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  std::string error, help;
  auto options = bf::app::ParseOptions(argc, argv, error, help);
  if (!options) {
    // Help also comes back without options, so its text is what tells it from an error.
    if (!help.empty()) {
      std::fputs(help.c_str(), stdout);
      return 0;
    }
    std::fprintf(stderr, "balloon-flight: %s\n", error.c_str());
    return 2;
  }
  if (options->printProfile) {
    if (!options->autoplayProfile.empty()) {
      std::printf("%s\n", bf::app::BotProfileJson(*bf::app::FindBotProfile(options->autoplayProfile)).c_str());
    } else {
      for (const auto& p : bf::app::BotProfiles()) std::printf("%s\n", bf::app::BotProfileJson(p).c_str());
    }
    return 0;
  }
  bf::app::Runner runner(*options);
  return runner.Run();
}
