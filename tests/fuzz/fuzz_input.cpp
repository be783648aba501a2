// The scripted-input file (--input): no content may crash the parser; a bad file is one line
// naming the file and the line; what parses is in range and in time order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<bf::app::ScriptEvent> events;
  std::string error;
  const bool ok = bf::app::ParseScript(text, "fuzz.txt", events, error);
  if (!ok) {
    if (error.rfind("fuzz.txt:", 0) != 0 || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  double last = 0;
  for (const auto& e : events) {
    if (!std::isfinite(e.time) || e.time < 0) __builtin_trap();
    if (e.kind == bf::app::ScriptEvent::Kind::Tap && !(e.x >= 0 && e.x <= 1 && e.y >= 0 && e.y <= 1)) __builtin_trap();
    if (e.time < last) __builtin_trap();  // events come in time order
    last = e.time;
  }
  return 0;
}
