// The page's entry: the runner's options from the page (its query string), one runner frame per
// display frame, and the hooks the page calls.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Runner.h"

namespace {

std::unique_ptr<bf::app::Runner> runner;
std::string lastState = "null";
bool ended = false;

// A hidden tab stops a flight on its pause screen; on the other screens there is nothing to stop.
void PauseFlight() {
  const auto state = runner->Snapshot();
  if (state.value("screen", "") == "Hud") runner->Press("Hud/Play/PauseButton");
}

void OneFrame() {
  if (ended) return;
  if (runner->Frame()) return;
  lastState = runner->Snapshot().dump();
  const int code = runner->Finish();
  ended = true;
  emscripten_cancel_main_loop();
  EM_ASM({ if (Module.bfEnded) Module.bfEnded($0); }, code);
}

}  // namespace

extern "C" {

// The --state-out snapshot as JSON (the last one once the run has ended).
EMSCRIPTEN_KEEPALIVE const char* bf_state_json() {
  if (runner && !ended) lastState = runner->Snapshot().dump();
  return lastState.c_str();
}

// A hidden tab: the game pauses as a phone app does in the background, and a flight stops on
// its pause screen, to be there when the player comes back.
EMSCRIPTEN_KEEPALIVE void bf_set_paused(int paused) {
  if (!runner || ended) return;
  if (paused) PauseFlight();
  runner->SetPaused(paused != 0);
}

// The back gesture: the phone's back key (Escape reaches the game as that key through SDL).
EMSCRIPTEN_KEEPALIVE void bf_back() {
  if (runner && !ended) runner->Key("back");
}

}  // extern "C"

int main(int argc, char** argv) {
  std::string error, help;
  auto options = bf::app::ParseOptions(argc, argv, error, help);
  if (!options) {
    std::fprintf(stderr, "balloon-flight: %s\n", help.empty() ? error.c_str() : "no help on the page");
    return 2;
  }
  runner = std::make_unique<bf::app::Runner>(*options);
  if (auto failed = runner->Start()) return *failed;
  // 0: the browser's display rate (requestAnimationFrame), which is vsync.
  emscripten_set_main_loop(OneFrame, 0, false);
  return 0;
}
