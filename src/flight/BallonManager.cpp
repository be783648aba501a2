/*
 * Builds the player's figure, turns presses into new or popped balloons and holds the state the
 * balloons read as they fly. SetPlayer has to succeed before a press can add a balloon, because it
 * fills drag and the body part lists. A popped balloon stays in list until its own sequence ends
 * and calls RemoveFromList. Flying balloons read moveRightForce and speed anew each frame, so a
 * boost only has to write moveRightForce. isGameover blocks presses, wind, confetti and a second
 * game over until SetPlayer or Revive clears it.
 */
#include "flight/BallonManager.h"

#include <algorithm>

#include "analytics/TandrelAnalyticsManager.h"
#include "audio/AudioManager.h"
#include "flight/Ballon.h"
#include "flight/BallonCollider.h"
#include "flight/DrawBag.h"
#include "flight/DragRigidbody.h"
#include "flight/FakePlayer.h"
#include "flight/FigureRig.h"
#include "flight/FlightCamera.h"
#include "flight/FollowTransform.h"
#include "flight/PointerRay.h"
#include "level/LevelManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "shop/CustomiseCharacter.h"
#include "platform/tween/Tweens.h"
#include "ui/Uimanager.h"

using bf::SceneObject;
using bf::Vec3;

namespace {
// Selects layer 9 alone, the layer of the balloon bodies, so figures and scenery in front of a
// balloon do not block a press.
constexpr int kBalloonLayerMask = 1 << 9;
constexpr float kRayLength = 100000.0f;
// Limits presses only; Revive adds its three balloons without checking it.
constexpr size_t kMaxTapBalloons = 12;
}  // namespace

void BallonManager::Awake() {
  GenericSingleton<BallonManager>::Awake();
  // Replaces the header's starting value, so that flight begins at the unboosted speed: with the
  // defaults, 30 becomes 25.
  moveRightForce = baseSpeed;
  spring = baseSpring;
  damper = baseDamper;
}

// --- the figure ---------------------------------------------------------------------------

void BallonManager::SetPlayer() {
  StopSequence(coWinConfetti);
  coWinConfetti = {};
  isGameover = false;
  StopSequence(coReviveGrace_);
  // A stopped ReviveGrace never reaches its last line, so the flag is cleared by hand; left true,
  // it would shield the new figure's balloons from kill zones.
  reviveGrace_ = false;

  if (SceneObject* old = player.Get()) bf::World::Current().Destroy(old);
  player.Reset();

  const std::shared_ptr<bf::Template>& tmpl = useSDModel ? playerSDObj : playerObj;
  if (!tmpl || !tmpl->Root()) {
    // The model may not be there yet; look again in a second.
    bf::Ref<BallonManager> self(this);
    // By now the old figure is gone and player is empty, so the position and hips getters fall
    // back to zero and null until a retry succeeds. Each failed try schedules the next one. The
    // callback holds a Ref because the manager may be destroyed during the wait.
    bf::Tweens::NewSequence()
        .AppendInterval(1.0f)
        .AppendCallback([self] {
          if (self) self->SetPlayer();
        })
        .SetTarget(this);
    return;
  }

  SceneObject* model = bf::World::Current().Instantiate(*tmpl->Root());
  player.Reset(model);
  if (SceneObject* rig = model->GetChild(0); rig && startPosition)
    rig->GetTransform().SetRotation(startPosition->GetTransform().Rotation());
  TeleportPlayerTo(startPosition.Get());

  SceneObject* hipsObj = GetPlayerHips();
  if (SceneObject* cam = MainCameraObject())
    if (auto* follow = cam->GetComponent<FlightCamera>()) follow->lookAtTransform.Reset(hipsObj);

  if (SceneObject* dragObj = FigureRig::ChildAt(model, {0, 0}))
    if (auto* look = dragObj->GetComponent<CustomiseCharacter>()) look->UpdateModel();

  hips.Reset(hipsObj ? hipsObj->GetComponent<bf::Rigidbody>() : nullptr);
  drag.Reset(GetPlayerDrag());

  listBodypart = FigureRig::AttachmentBodies(hipsObj, useSDModel);
  // The working lists that draws are made from start full again; otherwise templistBodypart would
  // still refer to bodies of the figure destroyed above.
  templistBodypart = listBodypart;
  templistColor = listColor;
}

SceneObject* BallonManager::GetPlayerHips() const {
  SceneObject* model = player.Get();
  if (!model) return nullptr;
  // The two models differ in the middle index of this path, so a change of useSDModel must be
  // followed by SetPlayer, or the lookup runs on the wrong skeleton.
  int boneRoot = useSDModel ? FigureRig::kAlternativeBoneRoot : FigureRig::kStandardBoneRoot;
  return FigureRig::ChildAt(model, {0, boneRoot, 0});
}

Vec3 BallonManager::GetPlayerPos() const {
  // The position comes from the model's child 1, not from the hips. Without a figure the result is
  // the origin, which callers cannot tell from a real position.
  SceneObject* marker = player ? player->GetChild(1) : nullptr;
  return marker ? marker->GetTransform().Position() : Vec3(0.0f);
}

DragRigidbody* BallonManager::GetPlayerDrag() const {
  SceneObject* o = FigureRig::ChildAt(player.Get(), {0, 0});
  return o ? o->GetComponent<DragRigidbody>() : nullptr;
}

void BallonManager::TeleportPlayerTo(const Vec3& position) {
  // Moving the hips' transform carries the bones beneath it; the rest follows by its joints.
  if (SceneObject* h = GetPlayerHips()) h->GetTransform().SetPosition(position);
}

void BallonManager::TeleportPlayerTo(SceneObject* target) {
  if (target) TeleportPlayerTo(target->GetTransform().Position());
}

bf::Rigidbody* BallonManager::GetRandomBodypart() { return DrawFromBag(templistBodypart, listBodypart).Get(); }

std::shared_ptr<bf::Material> BallonManager::GetColor() { return DrawFromBag(templistColor, listColor); }

// --- presses ------------------------------------------------------------------------------

void BallonManager::Tap() {
  LevelManager* level = LevelManager::Instance();
  if (isGameover || !level->CanControl()) return;

  // Rivals appear on the first accepted press rather than at level load. SetupIA sets
  // haveIAinStage, so later presses skip this even when list is empty again.
  if (level->activeFakePlayer && list.empty() && !haveIAinStage) {
    SetupIA(startPositionIA1.Get(), textfakeIA1.Get());
    SetupIA(startPositionIA2.Get(), textfakeIA2.Get());
  }

  bf::RaycastHit hit;
  bool hitSomething = false;
  Vec3 origin, direction;
  if (MainCameraPointerRay(origin, direction))
    hitSomething = bf::Physics::Raycast(origin, direction, kRayLength, kBalloonLayerMask, hit);

  // Early in the first level's tutorial a press on a balloon adds another one instead of popping
  // it: with levelIndex 0, tutoIndex 1 still adds, while tutoIndex 2 lets the press pop.
  bool tutorialAdds = level->tutoIndex <= 1 && PlayerDataManager::playerData().CommonData.levelIndex <= 0;
  if (!hitSomething || tutorialAdds) {
    // Balloons in the middle of popping still count, for 0.25 seconds after a burst or 2 seconds
    // while deflating. At twelve the press does nothing.
    if (list.size() < kMaxTapBalloons)
      if (DragRigidbody* d = drag.Get()) d->AddBallon(GetRandomBodypart(), nullptr);
    return;
  }

  auto* bc = hit.gameObject ? hit.gameObject->GetComponent<BallonCollider>() : nullptr;
  if (!bc || !bc->linkedBallon) return;
  // A balloon is invulnerable for its first 1.5 seconds; a press on it is swallowed, neither
  // popping it nor adding another.
  if (bc->linkedBallon->isInvulnerable) return;
  bc->linkedBallon->Kill(true, false);
  SetVfxExplo(hit.point + Vec3(0.0f, 0.5f, 0.0f));
  if (level->isInTuto) level->NextTuto();
}

// --- the balloon list ---------------------------------------------------------------------

void BallonManager::AddToList(Ballon* item) {
  if (!item) return;
  // A balloon is listed once at most: the list size feeds lift and damping, and the index in the
  // list sets the place in the fan.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

void BallonManager::RemoveFromList(Ballon* item) {
  if (item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
  // Also drops references whose balloon is gone, even when item is null. Going from the back keeps
  // the indexes still to be visited valid after an erase.
  for (size_t i = list.size(); i-- > 0;)
    if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// Destroys the balloons outright, with no pop sequence and so no burst, sound or delay; the list
// is empty on return.
void BallonManager::CleanBalloon() {
  for (auto& b : list)
    if (b) bf::World::Current().Destroy(b->Owner());
  list.clear();
}

void BallonManager::KillBalloons(bool exceptOne) {
  int n = static_cast<int>(list.size()) - (exceptOne ? 2 : 0);
  // The list only shrinks when a pop sequence ends, never inside Kill.
  for (int i = 0; i < n && i < static_cast<int>(list.size()); ++i)
    if (Ballon* b = list[static_cast<size_t>(i)].Get()) b->Kill(i % 2 == 0, false);
}

void BallonManager::UpdateBallonStrenght() {
  // More balloons mean softer damping: with the default 10000 and 1000, three balloons give 7000.
  // It is computed from the base value each time, so repeated calls do not add up.
  damper = baseDamper - addDamper * static_cast<float>(list.size());
  for (auto& b : list) {
    if (!b) continue;
    b->SetSpring(spring, damper);
    b->distance = 2.0f;
  }
}

// --- speed boost --------------------------------------------------------------------------

bf::Co BallonManager::SpeedBoost(float time, bool decelerate) {
  SetVfxWind(GetPlayerPos());
  speedUp = true;
  moveRightForce = baseSpeed;
  float t = 0.0f;
  while (t < time) {
    // With the defaults a decelerating boost starts at 25 + 35 = 60, is at 42.5 after one second
    // and nears 25 at two. Without decelerate it holds 60 until the time is up. A zero time skips
    // the loop, so the division never sees it.
    float f = decelerate ? 1.0f - t / time : 1.0f;
    moveRightForce = baseSpeed + accelerationSpeed * f;
    t += bf::Time::DeltaTime();
    co_await bf::NextFrame{};
  }
  moveRightForce = baseSpeed;
  speedUp = false;
}

void BallonManager::RestartBoost() {
  if (speedUp) {
    // Stopping the sequence skips its closing lines, hence the speed is restored here. speedUp
    // stays true, which is harmless as both callers start a new boost at once.
    StopSequence(coSpeed);
    moveRightForce = baseSpeed;
  }
}

void BallonManager::AugmentSpeed() {
  if (!LevelManager::Instance()->CanControl()) return;
  RestartBoost();
  coSpeed = StartSequence(SpeedBoost(accelerationTime, true));
}

void BallonManager::AugmentSpeedChallenge() {
  RestartBoost();
  // Unlike AugmentSpeed, this runs without asking CanControl and keeps full speed for all eight
  // seconds.
  coSpeed = StartSequence(SpeedBoost(8.0f, false));
}

// --- end and restart of a run ---------------------------------------------------------------

void BallonManager::GameOver() {
  if (isGameover) return;
  isGameover = true;
  TandrelAnalyticsManager::Instance()->TrackLeveEnd(false, 0);
  Uimanager::Instance()->OpenScreen(SCREEN_TYPE::GameOver, "end3");
  for (size_t i = 0; i < list.size(); ++i) {
    Ballon* b = list[i].Get();
    SceneObject* body = b ? b->Owner()->GetChild(0) : nullptr;
    auto* bc = body ? body->GetComponent<BallonCollider>() : nullptr;
    // Kill does not look at isInvulnerable, so balloons made a moment ago pop too; those already
    // popping ignore the call.
    if (bc && bc->linkedBallon) bc->linkedBallon->Kill(true, false);
  }
}

// Revive() and its grace live in BallonRevive.cpp.

// --- rivals -------------------------------------------------------------------------------

void BallonManager::SetupIA(SceneObject* startPos, SceneObject* textfake) {
  // Set before the template check, so a spawn that fails is not tried again on every press.
  haveIAinStage = true;
  if (!fakePlayerObj || !fakePlayerObj->Root()) return;
  SceneObject* rival = bf::World::Current().Instantiate(*fakePlayerObj->Root());
  if (SceneObject* rig = rival->GetChild(0); rig && startPos)
    rig->GetTransform().SetRotation(startPos->GetTransform().Rotation());
  FakePlayer* fake = rival->GetComponentInChildren<FakePlayer>();
  if (!fake) return;
  fake->TeleportIATo(startPos);
  fake->SetupIA();
  if (textfake) {
    textfake->SetActive(true);
    if (auto* follow = textfake->GetComponent<FollowTransform>()) follow->transformToFollow.Reset(fake->GetIAHips());
  }
  fakeList.emplace_back(fake);
}

// --- effects ------------------------------------------------------------------------------

SceneObject* BallonManager::SpawnEffect(const std::shared_ptr<bf::Template>& tmpl, const Vec3& position) {
  // A missing template means no effect and a null result, which callers must expect. The copy is
  // not removed here; that is left to the caller.
  if (!tmpl || !tmpl->Root()) return nullptr;
  SceneObject* o = bf::World::Current().Instantiate(*tmpl->Root(), position, bf::QuatIdentity());
  if (auto* ps = o->GetComponentInChildren<bf::ParticleSystem>()) ps->Play();
  return o;
}

bf::Co BallonManager::DestroyAfter(bf::Ref<SceneObject> o, float seconds) {
  // The object may be destroyed by something else during the wait, so the Ref is tested again
  // afterwards.
  co_await bf::WaitSeconds{seconds};
  if (o) bf::World::Current().Destroy(o.Get());
}

void BallonManager::SpawnTimedEffect(const std::shared_ptr<bf::Template>& tmpl, const Vec3& position) {
  if (SceneObject* o = SpawnEffect(tmpl, position)) StartSequence(DestroyAfter(o, 2.0f));
}

void BallonManager::SetVfxBallonExplo(const Vec3& position, std::shared_ptr<bf::Material> balloonMat) {
  SceneObject* o = SpawnEffect(vfxBallonExplo, position);
  if (!o) return;
  // The burst takes the popped balloon's material; this needs the spawned object, which
  // SpawnTimedEffect does not return.
  if (balloonMat)
    if (auto* ps = o->GetComponentInChildren<bf::ParticleSystem>()) ps->SetMaterial(std::move(balloonMat));
  StartSequence(DestroyAfter(o, 2.0f));
}

void BallonManager::SetVfxExplo(const Vec3& position) { SpawnTimedEffect(vfxExplo, position); }
void BallonManager::SetVfxCollect(const Vec3& position) { SpawnTimedEffect(vfxCollect, position); }
void BallonManager::SetVfxHurt(const Vec3& position) { SpawnTimedEffect(vfxHurt, position); }

void BallonManager::SetVfxWind(const Vec3& position) {
  if (isGameover) return;
  // Only x follows the given position: a player at x 50 gets the wind at (48, 10, 0), whatever its
  // height.
  SpawnEffect(vfxWind, Vec3(position.x - 2.0f, 10.0f, 0.0f));
}

SceneObject* BallonManager::GetVfxBallonExplo(const Vec3& pos) {
  if (!vfxCoinTrail || !vfxCoinTrail->Root()) return nullptr;
  return bf::World::Current().Instantiate(*vfxCoinTrail->Root(), pos, bf::QuatIdentity());
}

void BallonManager::SetVfxConffeti(const Vec3& position) {
  if (isGameover) return;
  // The handle lets SetPlayer end a show that is still running, so it does not carry on over the
  // next figure.
  coWinConfetti = StartSequence(CoConffetiEnd(position));
}

bf::Co BallonManager::CoConffetiEnd(Vec3 position) {
  const Vec3 up(0, 1, 0), right(1, 0, 0), left(-1, 0, 0);
  co_await bf::WaitSeconds{1.5};
  SpawnEffect(vfxConfetti, position + up);
  co_await bf::WaitSeconds{0.5};
  for (int i = 0; i < 20; ++i) {
    float h = bf::Random::Range(5.0f, 10.0f);
    float a = bf::Random::Range(-3.0f, 3.0f);
    float b = bf::Random::Range(-3.0f, 3.0f);
    // The sideways offset is a minus b, so it spans -6 to 6 and falls more often near the middle;
    // the height is 5 to 10 above the position. Twenty bursts at 0.25 to 0.75 seconds apart, after
    // the two-second lead-in, make a show of 7 to 17 seconds.
    SpawnTimedEffect(vfxConfetti, position + up * h + right * a + left * b);
    AudioManager::Instance()->SfxFirework();
    co_await bf::WaitSeconds{bf::Random::Range(0.25f, 0.75f)};
  }
}

// --- debug controls -------------------------------------------------------------------------

void BallonManager::ClickSwitchModel() {
  // The first five clicks only count; the sixth swaps the model, rebuilds the figure and starts
  // the count over.
  if (++tapSwitch < 6) return;
  useSDModel = !useSDModel;
  SetPlayer();
  tapSwitch = 0;
}

void BallonManager::TEST() {
  bf::Log::Info("TEST");
  bf::Ref<BallonManager> self(this);
  bf::Tweens::NewSequence()
      .AppendInterval(3.0f)
      .AppendCallback([self] {
        if (!self) return;
        self->SetPlayer();
        bf::Log::Info("TEST End");
      })
      .SetTarget(this);
}
