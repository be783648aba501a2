#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/GenericSingleton.h"
#include "level/LevelPool.h"
#include "level/LevelEnums.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "ui/SCREEN_TYPE.h"

class LevelInfo;
class MetterCount;

// Builds the current level of the main scene and moves the player from level to level. Holds the
// per-level state the flight reads (control, height mode, coins of this level, revive used) and
// the tutorial state. Scene-bound singleton that stays where the scene puts it.
//
// A level is a template chosen by the player's levelIndex from three ordered pools: the tutorial
// levels, then the normal levels in a cycle, then from countUntilHardLevel on the hard levels in a
// cycle (useTest takes every level from levelTest instead).
class LevelManager : public GenericSingleton<LevelManager> {
 public:
  using TemplateList = std::vector<std::shared_ptr<bf::Template>>;

  // --- scene data ---------------------------------------------------------------------------
  bf::Ref<bf::SceneObject> levelContain;
  LevelPool tutoPool;
  LevelPool levelPool;
  LevelPool hardPool;
  bf::Ref<bf::SceneObject> startPosItem;
  TemplateList itemPool;
  TemplateList endList;  // entry 0: the distance end
  bf::Ref<bf::SceneObject> endObjectTarget;
  bf::Ref<bf::SceneObject> endPosItem;
  bool activeFakePlayer = false;
  bool useTest = false;
  LevelPool levelTest;
  float clampMinHeight = 0.0f;
  float clampMaxHeight = 20.0f;
  bf::Ref<bf::SceneObject> cheatObj;
  bf::Ref<bf::SceneObject> tutoObj;
  float timeBeforeStep2 = 3.0f;
  bf::Ref<bf::SceneObject> endDistanceCount;
  float distanceChallengeDuration = 8.0f;

  // --- state --------------------------------------------------------------------------------
  bf::Ref<bf::SceneObject> currentLevel;
  bf::Ref<LevelInfo> currentLevelInfo;
  bf::Ref<bf::SceneObject> startItem;
  bf::Ref<bf::SceneObject> endObject;
  int indexItem = 0;
  ENDTYPE endtype = ENDTYPE::distance;
  HEIGHTTYPE heightType = HEIGHTTYPE::Straight;
  bool haveControl = true;
  int coinCollected = 0;
  bool usedRevive = false;
  bool isInChallenge = false;
  bf::SequenceHandle coSeqDistanceChallenge;
  bf::Ref<bf::SceneObject> textTileContain;
  bf::Ref<MetterCount> metterCount;
  bool isInTuto = false;
  int tutoIndex = 0;
  int cheatCount = 0;
  // Coins the ending of this level paid (flight coins plus the tile's bonus); none before the
  // ending. The doubled reward pays them once more, once.
  std::optional<int> levelWinnings;
  // Coins of a payout that are already in the purse (and saved) but still fly to the counter:
  // the counter shows the purse without them, so the burst still counts up.
  int coinsOnTheWay = 0;
  // The doubled reward of this level has paid (it pays once).
  bool doubledRewardPaid = false;
  // The won level is counted in the saved progress (from the win screen on); moving on then
  // does not count it again.
  bool WinCounted() const { return winCounted_; }

  // --- level flow ---------------------------------------------------------------------------
  // The screen manager is not in a menu and the player has control.
  bool CanControl() const;
  void SetLevel();
  void NextLevel();
  void NextLevel(SCREEN_TYPE screen);
  void ResetLevel(bool openhud);
  void ResetLevel(SCREEN_TYPE screen);
  std::string GetLevelName() const;
  void Cheat();
  void ResetSave();

  // The template that levelIndex selects; withTest applies useTest (SetLevel does, GetLevelName
  // does not). None when the pool it falls in is empty.
  std::shared_ptr<bf::Template> ChooseLevel(int levelIndex, bool withTest) const;
  int CountUntilHardLevel() const { return countUntilHardLevel; }
  // Where this level's end object stands (the level's LevelInfo endTarget or endObjectTarget).
  bf::SceneObject* CurrentEndObjectTarget() const { return currentEndObjectTarget.Get(); }
  // A transition between levels runs (ours or the screen manager's): moving on and restarting
  // wait for it, so a double press cannot skip a level or build one twice.
  bool TransitionRunning() const;

  // --- tutorial -----------------------------------------------------------------------------
  void CheckTuto();
  void InitTuto();
  void NextTuto();
  void CloseTuto();

  // --- win, coins ---------------------------------------------------------------------------
  void Win();
  void Win(const std::string& tags);
  void AddCurrency(int v);
  void AddRewardCoin();
  void AddRewardX2();
  void AddDailyCoin(int countAmount);
  // Every payout (the level's ending, the rewarded ads, the daily prize): the coins go into the
  // purse and are saved at once; the burst after `delay` seconds only shows them arriving.
  void PayCoins(int amount, float delay);

  // --- distance challenge -------------------------------------------------------------------
  void BreakDistanceWall();
  void StartDistanceChallenge();
  void EndChallenge(bool end);
  float GetDistanceInChallenge() const;
  float GetThisDistanceInChallenge(const bf::Vec3& position) const;
  void UpdateDistanceTileCount();

 protected:
  // Stays where the scene puts it; starts the first level build 0.1 s later.
  void Awake() override;
  void Update() override;

 private:
  friend void RegisterLevelTypes();

  void SetNext();
  bf::Co StartSetLevel();
  bf::Co TutoPhase2();
  bf::Co SeqDistanceChallenge();
  void DistanceEnding();
  bf::Co VfBalloonCollect(bf::Ref<bf::SceneObject> coin, bool collected);
  bf::Co SeqDistanceCoinExplo(int countAmount, float delay);
  int payoutsShowing = 0;

  int countUntilHardLevel = 79;
  bf::Ref<bf::SceneObject> currentEndObjectTarget;
  bf::SequenceHandle coTutoPhase2;
  // Nothing sets it; the level flow and CanControl test it. The screen manager's own flag is the
  // one that guards the level flow (TransitionRunning).
  bool isInTransition = false;
  bool winCounted_ = false;
};
