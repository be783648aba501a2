/*
 * Parses the options and runs the game, returning the runner's exit code; help exits with 0, bad
 * options with 2.
 */
#include <cstdio>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  std::string error, help;
  auto options = bf::app::ParseOptions(argc, argv, error, help);
  if (!options) {
    if (!help.empty()) {
      std::fputs(help.c_str(), stdout);
      return 0;
    }
    std::fprintf(stderr, "balloon-flight: %s\n", error.c_str());
    return 2;
  }
  bf::app::Runner runner(*options);
  return runner.Run();
}
