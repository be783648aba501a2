// libFuzzer target: the ad network's settings parser must never crash, must reject what it does
// not take without touching the settings, and must only ever accept values in their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/AdNetworkSettings.h"

namespace {
bool InRange(double v, double hi) { return std::isfinite(v) && v >= 0.0 && v <= hi; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bf::AdNetworkSettings s;
  const bf::AdNetworkSettings before = s;
  std::string error;
  const bool ok = bf::ParseAdNetworkSettings(text, s, error);
  if (ok != error.empty()) __builtin_trap();
  if (!ok) {
    if (s.fillRate != before.fillRate || s.seed != before.seed || s.consent != before.consent) __builtin_trap();
    return 0;
  }
  for (double rate : {s.fillRate, s.loadFailureRate, s.displayFailureRate})
    if (!InRange(rate, 1.0)) __builtin_trap();
  for (double seconds : {s.initLatencySeconds, s.loadLatencySeconds, s.rewardedSeconds, s.interstitialSeconds,
                         s.closeAfterSeconds, s.autoCloseSeconds})
    if (!InRange(seconds, 600.0)) __builtin_trap();
  return 0;
}
