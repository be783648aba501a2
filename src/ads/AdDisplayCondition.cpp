/*
 * Decides whether the pacing rule allows an interstitial and logs both measures with the outcome,
 * using two local helpers for the number text.
 */
#include "ads/AdDisplayCondition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace {
// Truncation toward zero, saturating at the limits of a 32-bit int.
int WholeSeconds(double time) {
  // NaN passes through clamp unchanged, and casting it to int is undefined.
  if (std::isnan(time)) return 0;
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(time), lo, hi));
}

std::string FloatText(float f) {
  // to_string writes six decimals: "20.000000" is cut to "20." and then "20", while 2.5 stays
  // "2.5".
  std::string s = std::to_string(f);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

bool AdDisplayCondition::IsConditionMet(int numberOfGames, double time) const {
  bf::Log::Info("Number of games " + std::to_string(std::min(numberOfGames, MinNumberOfGames)) + "/" +
                std::to_string(MinNumberOfGames) + " since last ad");
  const int seconds = WholeSeconds(time);
  bf::Log::Info("Time since last ad " + std::to_string(seconds) + "s/" + FloatText(MinTimeBeforeAd) + "s");
  // The comparison uses whole seconds, so 19.9 s counts as 19 and misses a 20 s minimum.
  const bool met = numberOfGames >= MinNumberOfGames || MinTimeBeforeAd <= static_cast<float>(seconds);
  bf::Log::Info(std::string("Are conditions met for displaying interstitial ? ") + (met ? "True" : "False"));
  return met;
}
