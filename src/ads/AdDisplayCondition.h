#pragma once

// The interstitial pacing rule: the next interstitial may show once enough levels were set up
// or enough seconds went by since the last full-screen ad (either is enough).
//
// The shipped values (set on the manager in the main scene) are documented in docs/ads.md.
struct AdDisplayCondition {
  int MinNumberOfGames = 2;
  float MinTimeBeforeAd = 20.0f;

  // Logs both conditions and the result.
  bool IsConditionMet(int numberOfGames, double time) const;
};
