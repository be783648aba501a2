/*
 * Builds the level that the saved levelIndex selects, then carries it through flight, tutorial,
 * distance challenge, win and payout to the next one. SetLevel tears down the previous level and
 * resets the per-level state; Win closes the level and raises levelIndex, and SetNext raises it
 * only if Win has not. Coins follow two paths: one picked up in flight enters the purse when its
 * picture lands, while a payout enters the purse at once and its burst only catches the counter
 * up. Timed steps run as sequences on this object, and isGameover on the balloon manager keeps a
 * level from being won twice.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <cctype>

#include "audio/AudioManager.h"
#include "audio/VibrationManager.h"
#include "flight/Ballon.h"
#include "flight/BallonManager.h"
#include "flight/FakePlayer.h"
#include "flight/FollowTransform.h"
#include "level/LevelInfo.h"
#include "level/LevelReports.h"
#include "level/MetterCount.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/Utilities.h"
#include "platform/canvas/RichLabel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "ui/Uimanager.h"

using bf::SceneObject;
using bf::Vec3;

namespace {

int LevelIndex() { return PlayerDataManager::playerData().CommonData.levelIndex; }

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Picks from a pool in a cycle, or gives nullptr for an empty pool. The second modulo keeps
// negative indexes in range: with three entries, 7 gives 1, and -1 gives (-1 + 3) % 3 = 2. The
// pointer refers into the pool, so it must not be kept across a change to it.
template <typename T>
const T* At(const std::vector<T>& pool, int index) {
  if (pool.empty()) return nullptr;
  int n = static_cast<int>(pool.size());
  return &pool[((index % n) + n) % n];
}

// Places an unrotated copy at the position of `at`, or at the world origin when `at` is null.
// Gives nullptr when there is no template or it has no root, so callers can store the result
// directly.
SceneObject* InstantiateAt(const std::shared_ptr<bf::Template>& t, SceneObject* at, SceneObject* parent = nullptr) {
  if (!t || !t->Root()) return nullptr;
  Vec3 p = at ? at->GetTransform().Position() : Vec3(0.0f);
  return bf::World::Current().Instantiate(*t->Root(), p, bf::Quat(1, 0, 0, 0), parent);
}

}  // namespace

// --- start-up and control ---------------------------------------------------------------------

void LevelManager::Awake() {
  // Replaces the base placement: the manager stays where the scene put it. Like every manager it
  // takes the instance slot only when Instance is first read.
  StartSequence(StartSetLevel());
  // The hook is static and can be called after this object is gone, so it captures nothing and
  // checks IsDestroyed before asking for the instance.
  PlayerDataManager::RebuildCurrentLevel = [] {
    if (!LevelManager::IsDestroyed()) LevelManager::Instance()->SetLevel();
  };
}

bf::Co LevelManager::StartSetLevel() {
  co_await bf::WaitSeconds{0.1};
  SetLevel();
}

bool LevelManager::TransitionRunning() const {
  return isInTransition || Uimanager::Instance()->isIntransition;
}

bool LevelManager::CanControl() const {
  if (isInTransition) return false;
  return !Uimanager::Instance()->isInMenu && haveControl;
}

void LevelManager::Update() {
  SceneObject* hips = BallonManager::Instance()->GetPlayerHips();
  if (!hips || !endPosItem || !startPosItem) return;
  float span = endPosItem->GetTransform().Position().x - startPosItem->GetTransform().Position().x;
  Uimanager::Instance()->UpdateFillGaugeProgression(hips->GetTransform().Position().x / span);
}

// --- level choice -----------------------------------------------------------------------------

std::shared_ptr<bf::Template> LevelManager::ChooseLevel(int L, bool withTest) const {
  const std::shared_ptr<bf::Template>* t = nullptr;
  // Test mode is decided first and hides the other pools. Otherwise, with 5 tutorial levels and
  // the hard levels starting at 79, level 3 is tutoPool[3], level 7 is entry 2 of levelPool, and
  // level 79 is entry 0 of hardPool. The two cycling pools wrap in At, and a negative L takes the
  // first tutorial level if there is one.
  if (withTest && useTest) {
    t = At(levelTest, L);
  } else if (L < countUntilHardLevel) {
    int tutos = static_cast<int>(tutoPool.size());
    if (L < tutos)
      t = &tutoPool[std::max(L, 0)];
    else
      t = At(levelPool, L - tutos);
  } else {
    t = At(hardPool, L - countUntilHardLevel);
  }
  return t ? *t : nullptr;
}

// Asks without test mode, so the name is that of the regular level even while useTest has another
// one built. Empty when no template is found.
std::string LevelManager::GetLevelName() const {
  auto t = ChooseLevel(LevelIndex(), false);
  return t && t->Root() ? t->Root()->Name() : std::string();
}

// --- building a level -------------------------------------------------------------------------

void LevelManager::SetLevel() {
  bf::World& world = bf::World::Current();
  if (currentLevel) world.Destroy(currentLevel.Get());
  if (startItem) world.Destroy(startItem.Get());
  if (endObject) world.Destroy(endObject.Get());

  BallonManager* bm = BallonManager::Instance();
  // The rivals are stopped before the list is cleared, because the list is how they are reached
  // here.
  for (auto& f : bm->fakeList)
    if (f) f->StopIA();
  bm->fakeList.clear();
  bm->haveIAinStage = false;

  heightType = HEIGHTTYPE::Straight;
  haveControl = true;
  coinCollected = 0;
  usedRevive = false;
  // Emptying this marks the level as not yet ended, which makes AddRewardX2 fall back on
  // coinCollected. coinsOnTheWay is not reset with the rest: a payout's burst can still be running
  // when the next level is built.
  levelWinnings.reset();
  doubledRewardPaid = false;

  bm->SetPlayer();
  LevelReports::GameStarted();

  endtype = ENDTYPE::distance;

  // Both references are emptied first, so a missing template leaves no level and no level info
  // instead of those of the level just destroyed.
  currentLevelInfo.Reset();
  currentLevel.Reset(nullptr);
  auto tmpl = ChooseLevel(LevelIndex(), true);
  if (tmpl && tmpl->Root()) {
    SceneObject* level = world.Instantiate(*tmpl->Root(), levelContain.Get());
    level->SetName(tmpl->Root()->Name());
    currentLevel.Reset(level);
  } else {
    bf::Log::Error("LevelManager: no level template for level index " + std::to_string(LevelIndex()));
  }

  SceneObject* first = currentLevel ? currentLevel->GetChild(0) : nullptr;
  // Only the first child is looked at, and its name is compared without regard to case. A child
  // with the right name but no LevelInfo component leaves the target empty, which puts the end
  // object at the world origin; any other first child selects the scene's own endObjectTarget.
  if (first && Lower(first->Name()).find("levelinfo") != std::string::npos) {
    currentLevelInfo.Reset(first->GetComponent<LevelInfo>());
    currentEndObjectTarget = currentLevelInfo ? currentLevelInfo->endTarget : bf::Ref<SceneObject>();
  } else {
    currentEndObjectTarget = endObjectTarget;
  }

  endObject.Reset(endList.empty() ? nullptr : InstantiateAt(endList[0], currentEndObjectTarget.Get()));
  // indexItem grows with each SetNext and is never wrapped there; At does the cycling.
  const std::shared_ptr<bf::Template>* item = At(itemPool, indexItem);
  startItem.Reset(item ? InstantiateAt(*item, startPosItem.Get()) : nullptr);
}

// --- moving on --------------------------------------------------------------------------------

void LevelManager::SetNext() {
  // Win may already have counted this level. Won on level 4, the saved index is 5 before this runs
  // and stays 5; moving on without a win raises it here. Clearing the flag lets the next level
  // count again.
  if (!winCounted_) PlayerDataManager::playerData().CommonData.levelIndex += 1;
  winCounted_ = false;
  PlayerDataManager::SavePlayerData();
  usedRevive = false;
  indexItem += 1;
  Uimanager::Instance()->UpdateLevelDisplay();
}

void LevelManager::NextLevel() {
  // Tested before anything changes, since SetNext raises and saves the progress and cannot be
  // undone by a refused transition.
  if (TransitionRunning()) return;
  coinCollected = 0;
  SetNext();
  Uimanager::Instance()->Transition(true);
  LevelReports::LevelStart();
  LevelReports::Interstitial("");
}

// Moves on to a given screen. Unlike the overload above, it sends no level-start report, asks for
// no interstitial and leaves coinCollected to SetLevel.
void LevelManager::NextLevel(SCREEN_TYPE screen) {
  if (TransitionRunning()) return;
  SetNext();
  Uimanager::Instance()->Transition(screen);
}

void LevelManager::ResetLevel(bool openhud) {
  if (TransitionRunning()) return;
  usedRevive = false;  // a retry starts clean
  BallonManager* bm = BallonManager::Instance();
  // With the flag up, a Win that arrives while the restart is under way returns at once and pays
  // nothing.
  bm->isGameover = true;
  bm->CleanBalloon();
  Uimanager::Instance()->Transition(openhud);
  if (openhud) LevelReports::LevelStart();
}

void LevelManager::ResetLevel(SCREEN_TYPE screen) {
  if (TransitionRunning()) return;
  usedRevive = false;
  BallonManager* bm = BallonManager::Instance();
  bm->isGameover = true;
  bm->CleanBalloon();
  Uimanager::Instance()->Transition(screen);
}

void LevelManager::Cheat() {
  int before = cheatCount;
  cheatCount += 1;
  // Tests the count from before this call, so the eleventh call shows the object and starts the
  // count over.
  if (before >= 10) {
    if (cheatObj) cheatObj->SetActive(true);
    cheatCount = 0;
  }
}

void LevelManager::ResetSave() {
  PlayerDataManager::Instance()->EraseSave();
  // The erased save has no counted win, so a flag left from before would make the first SetNext
  // skip its increment.
  winCounted_ = false;
  tutoIndex = 0;
  isInTuto = true;
  Uimanager::Instance()->OpenHome();
  ResetLevel(false);
}

// --- tutorial ---------------------------------------------------------------------------------

void LevelManager::CheckTuto() {
  if (LevelIndex() == 0) InitTuto();
}

void LevelManager::InitTuto() {
  isInTuto = true;
  tutoIndex = 0;
  if (!tutoObj) return;
  tutoObj->SetActive(true);
  // Without a transform to follow, the first hint stays put; TutoPhase2 later ties it to a
  // balloon.
  if (auto* f = tutoObj->GetComponent<FollowTransform>()) f->transformToFollow.Reset();
}

// The index goes from 0 to 1 here and starts the second phase, which raises it to 2 when its hint
// appears. The next call makes it 3 and closes the tutorial.
void LevelManager::NextTuto() {
  tutoIndex += 1;
  if (tutoIndex > 1) {
    CloseTuto();
    return;
  }
  coTutoPhase2 = StartSequence(TutoPhase2());
}

bf::Co LevelManager::TutoPhase2() {
  // The balloon that advanced the tutorial is the first of the list; without one the hint
  // simply waits where it is.
  bf::Ref<SceneObject> target;
  BallonManager* bm = BallonManager::Instance();
  if (!bm->list.empty() && bm->list.front()) target.Reset(&bm->list.front()->GameObject());
  if (tutoObj) {
    tutoObj->SetActive(false);
    if (auto* f = tutoObj->GetComponent<FollowTransform>()) f->transformToFollow = target;
  }
  co_await bf::WaitSeconds{timeBeforeStep2};
  tutoIndex += 1;
  if (tutoObj) tutoObj->SetActive(true);
}

void LevelManager::CloseTuto() {
  if (tutoObj) tutoObj->SetActive(false);
  isInTuto = false;
}

// --- win and coins ----------------------------------------------------------------------------

void LevelManager::Win() { Win("end"); }

// Raising isGameover first makes a second call harmless to progress and purse. The win screen is
// opened before DistanceEnding, which writes the coin total into the interface.
void LevelManager::Win(const std::string& tags) {
  BallonManager* bm = BallonManager::Instance();
  if (bm->isGameover) return;
  bm->isGameover = true;
  heightType = HEIGHTTYPE::Straight;
  bf::Log::Info(std::string("Win isInChallenge ") + (isInChallenge ? "True" : "False"));
  EndChallenge(true);
  bm->CleanBalloon();
  AudioManager::Instance()->SfxWin();
  Uimanager* ui = Uimanager::Instance();
  ui->ActiveChallengeDistanceText(false);
  ui->OpenScreen(SCREEN_TYPE::Winscreen, tags);
  bf::Log::Info("********************************************* win");
  DistanceEnding();
  // The win counts at once: a player who leaves the game on the win screen comes back to the
  // next level. The screens above have read the level they were won on.
  if (!winCounted_) {
    PlayerDataManager::playerData().CommonData.levelIndex += 1;
    winCounted_ = true;
  }
  // PayCoins may have saved already, but before levelIndex was raised; this save is the one that
  // stores the new level.
  PlayerDataManager::SavePlayerData();
}

void LevelManager::DistanceEnding() {
  BallonManager* bm = BallonManager::Instance();
  metterCount.Reset();
  if (textTileContain) {
    float px = bm->GetPlayerPos().x;
    // Relies on the tiles being ordered by rising x: the walk stops at the first tile not behind
    // the player, and the last one passed counts. With tiles at 10, 20 and 30 and the player at
    // 25, the tile at 20 gives the bonus.
    for (SceneObject* tile : textTileContain->Children()) {
      if (!(tile->GetTransform().Position().x < px)) break;
      metterCount.Reset(tile->GetComponent<MetterCount>());
    }
  }
  if (endDistanceCount) endDistanceCount->SetActive(false);
  if (metterCount) {
    int b = metterCount->bonus;
    // Only the bonus is paid, because flight coins entered the purse as they landed. With 12
    // flight coins and a bonus of 20, the purse gains 20 while the text, the report and
    // levelWinnings all say 32.
    PayCoins(b, 2.0f);
    metterCount->HighLightTile();
    Uimanager* ui = Uimanager::Instance();
    if (ui->coinCount) ui->coinCount->SetText(std::to_string(coinCollected + b) + " <sprite index=0>");
    LevelReports::LevelEnd(true, coinCollected + b);
    levelWinnings = coinCollected + b;
  } else {
    LevelReports::LevelEnd(true, coinCollected);
    levelWinnings = coinCollected;
  }
  coinCollected = 0;
}

void LevelManager::AddCurrency(int) {
  BallonManager* bm = BallonManager::Instance();
  SceneObject* coin = bm->GetVfxBallonExplo(bm->GetPlayerPos());
  VibrationManager::Instance()->DoHapticImpact(HapticTypes::HeavyImpact, true);
  StartSequence(VfBalloonCollect(bf::Ref<SceneObject>(coin), true));
}

// Flies a coin to the currency icon in 0.3 seconds, then settles it. A collected coin is credited
// only now; a payout's coin just leaves coinsOnTheWay. With no coin object the wait and the
// settling still happen, so the count does not depend on the picture.
bf::Co LevelManager::VfBalloonCollect(bf::Ref<SceneObject> coin, bool collected) {
  Vec3 base = coin ? coin->GetTransform().Position() : BallonManager::Instance()->GetPlayerPos();
  float t = 0.0f;
  const float duration = 0.3f;
  while (t < duration) {
    t += bf::Time::DeltaTime();
    // Read anew each frame, so the coin follows the icon if its world position shifts. The factor
    // is capped at 1: frames of 0.2 seconds give two thirds of the way, then the full way instead
    // of overshooting.
    Vec3 target = Uimanager::Instance()->currencyIconWorldPos();
    if (coin) coin->GetTransform().SetPosition(base + (target - base) * std::min(t / duration, 1.0f));
    co_await bf::NextFrame{};
  }
  if (coin) bf::World::Current().Destroy(coin.Get());
  if (collected) {
    PlayerDataManager::playerData().currencyCount += 1;
    coinCollected += 1;
  } else if (coinsOnTheWay > 0) {
    --coinsOnTheWay;  // a payout's coin: already in the purse, now on the counter too
  }
  UpdateDistanceTileCount();
  Uimanager::Instance()->UpdateCurrencyCount();
}

bf::Co LevelManager::SeqDistanceCoinExplo(int countAmount, float delay) {
  if (countAmount <= 0) co_await bf::NextFrame{};
  co_await bf::WaitSeconds{delay};
  BallonManager* bm = BallonManager::Instance();
  for (int i = 0; i < countAmount; ++i) {
    Vec3 p = bm->GetPlayerPos() + Vec3(0, 3, 0);
    Vec3 destination = p + bf::Random::InsideUnitSphere() * 4.0f;
    bm->SetVfxCollect(p);
    bf::Ref<SceneObject> coin(bm->GetVfxBallonExplo(p));
    if (coin) {
      // The tween can finish after this manager is gone, so the callback holds a checked reference
      // instead of a bare this.
      bf::Ref<LevelManager> self(this);
      bf::Tweens::MoveTo(coin->GetTransform(), destination, 0.5f)
          .SetDelay(bf::Random::Range(0.0f, 0.3f))
          .OnComplete([self, coin] {
            if (self) self->StartSequence(self->VfBalloonCollect(coin, false));
          });
    } else {
      // No coin-trail template in the scene: the coin still reaches the counter.
      StartSequence(VfBalloonCollect(coin, false));
    }
    co_await bf::WaitSeconds{0.0005};
  }
  coinCollected = 0;
  PlayerDataManager::SavePlayerData();
  // A coin whose flight was cut short (a balloon pop stops every tween) would leave the counter
  // short of the purse for good: once the last flights have had time to land, it shows it all.
  co_await bf::WaitSeconds{1.5};
  // A coin needs at most 0.3 s of delay, 0.5 s of spreading and 0.3 s of flight, about 1.1 s,
  // which fits in the wait. Only the last running payout clears the remainder; an earlier one
  // would wipe coins another burst still has in the air.
  if (--payoutsShowing <= 0) {
    payoutsShowing = 0;
    coinsOnTheWay = 0;
    if (!Uimanager::IsDestroyed()) Uimanager::Instance()->UpdateCurrencyCount();
  }
}

void LevelManager::PayCoins(int amount, float delay) {
  if (amount > 0) {
    PlayerDataManager::playerData().currencyCount += amount;
    coinsOnTheWay += amount;
    PlayerDataManager::SavePlayerData();
  }
  // Counted even for an amount of zero, because the sequence started next lowers it once in every
  // case.
  ++payoutsShowing;
  StartSequence(SeqDistanceCoinExplo(amount, delay));
}

void LevelManager::AddRewardCoin() {
  Uimanager::Instance()->ActiveMoreMoney(false);
  PayCoins(100, 0.0f);
}

void LevelManager::AddRewardX2() {
  Uimanager* ui = Uimanager::Instance();
  ui->ActiveMoreMoney(false);
  if (doubledRewardPaid) return;
  doubledRewardPaid = true;
  // After the ending coinCollected is already 0: the doubled reward pays what the level paid.
  const int amount = levelWinnings ? *levelWinnings : coinCollected;
  PayCoins(amount, 0.0f);
  if (levelWinnings && ui->coinCount) ui->coinCount->SetText(std::to_string(2 * amount) + " <sprite index=0>");
  ui->DoubleRewardPaid();
}

void LevelManager::AddDailyCoin(int countAmount) { PayCoins(countAmount, 0.0f); }

// --- distance challenge -----------------------------------------------------------------------

void LevelManager::BreakDistanceWall() {
  if (!endObject) return;
  SceneObject* wall = endObject->GetChild(0);
  if (!wall) return;
  // Bodies that are no longer kinematic are moved by the physics, so the wall can fall apart.
  for (bf::Rigidbody* rb : wall->GetComponentsInChildren<bf::Rigidbody>(true)) rb->isKinematic = false;
}

void LevelManager::StartDistanceChallenge() {
  if (isInChallenge) return;
  coSeqDistanceChallenge = StartSequence(SeqDistanceChallenge());
}

bf::Co LevelManager::SeqDistanceChallenge() {
  isInChallenge = true;
  heightType = HEIGHTTYPE::End;
  Uimanager::Instance()->ActiveChallengeDistanceText(true);
  BallonManager* bm = BallonManager::Instance();
  bm->KillBalloons(true);
  bm->AugmentSpeedChallenge();
  if (endDistanceCount) endDistanceCount->SetActive(true);
  UpdateDistanceTileCount();
  co_await bf::WaitSeconds{distanceChallengeDuration};
  EndChallenge(true);
}

// Also runs on a win without a challenge, where only the stop is skipped. An `end` of true takes
// control from the player until SetLevel gives it back. The singleton checks let it run while the
// scene is being torn down.
void LevelManager::EndChallenge(bool end) {
  if (isInChallenge) StopSequence(coSeqDistanceChallenge);
  if (!BallonManager::IsDestroyed()) BallonManager::Instance()->KillBalloons(false);
  if (!Uimanager::IsDestroyed()) Uimanager::Instance()->ActiveChallengeDistanceText(false);
  if (endDistanceCount) endDistanceCount->SetActive(false);
  haveControl = !end;
  isInChallenge = false;
}

float LevelManager::GetDistanceInChallenge() const {
  return GetThisDistanceInChallenge(BallonManager::Instance()->GetPlayerPos());
}

// Measured in all three axes, not just along the flight, and from the world origin when the level
// has no end target.
float LevelManager::GetThisDistanceInChallenge(const Vec3& position) const {
  Vec3 target = currentEndObjectTarget ? currentEndObjectTarget->GetTransform().Position() : Vec3(0.0f);
  return glm::length(position - target);
}

void LevelManager::UpdateDistanceTileCount() {
  if (!isInChallenge) return;
  // The tiles sit under the sixth child of the end object, so the order of that template's
  // children matters. The reference is kept after the challenge because DistanceEnding reads it
  // once isInChallenge is already false.
  textTileContain.Reset(endObject ? endObject->GetChild(5) : nullptr);
  if (!textTileContain) return;
  for (SceneObject* tile : textTileContain->Children())
    if (auto* m = tile->GetComponent<MetterCount>()) m->SetCount();
}
