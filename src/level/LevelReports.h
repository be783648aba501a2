#pragma once
#include <string>

// The level flow's calls into the ads and analytics managers, in one place, counted so that
// tests and the state snapshot can read how often each happened.
namespace LevelReports {
// A level was set up (the ads manager's game count).
void GameStarted();
// Level-start analytics event.
void LevelStart();
// Level-end analytics event (victory, coins paid).
void LevelEnd(bool victory, int bonus);
// Ask for an interstitial between levels (the ads manager decides).
void Interstitial(const std::string& placement);

// How often each was called since the start of the run (tests, state snapshots).
int LevelStartCount();
int InterstitialCount();
int LevelEndCount();
void ResetCounts();
}  // namespace LevelReports
