#pragma once
#include <memory>
#include <string>
#include <vector>

#include "boot/GenericSingleton.h"
#include "flight/SPEEDMOVE.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace bf {
class Material;
class Rigidbody;
class SceneObject;
}  // namespace bf
class Ballon;
class DragRigidbody;
class FakePlayer;

// Owns the player's figure and its balloons during a level: builds the model, turns presses into
// new or popped balloons, holds the tuning every balloon reads each frame, runs the speed boost,
// game over and revive, spawns the rivals and the flight's short-lived effects.
class BallonManager : public GenericSingleton<BallonManager> {
 public:
  // --- scene data and state (declaration order of the game's data) ------------------------
  std::shared_ptr<bf::Template> playerObj;
  std::shared_ptr<bf::Template> fakePlayerObj;
  std::shared_ptr<bf::Template> playerSDObj;
  bool useSDModel = false;
  bf::Ref<bf::SceneObject> player;
  std::vector<bf::Ref<bf::Rigidbody>> listBodypart;
  bf::Ref<bf::Rigidbody> hips;
  bf::Ref<DragRigidbody> drag;
  bf::Ref<bf::SceneObject> startPosition;
  std::vector<bf::Ref<Ballon>> list;
  std::vector<std::shared_ptr<bf::Material>> listColor;
  bool isGameover = false;
  float baseSpeed = 25.0f;
  float accelerationSpeed = 35.0f;
  float accelerationTime = 2.0f;
  float moveRightForce = 30.0f;
  float spring = 10000.0f;
  float damper = 10000.0f;
  float baseSpring = 10000.0f;
  float baseDamper = 10000.0f;
  float distance = 0.0f;
  float speed = 0.01f;
  SPEEDMOVE speedType = SPEEDMOVE::Medium;
  float addDamper = 1000.0f;
  std::shared_ptr<bf::Template> vfxConfetti;
  std::shared_ptr<bf::Template> vfxExplo;
  std::shared_ptr<bf::Template> vfxBallonExplo;
  std::shared_ptr<bf::Template> vfxCollect;
  std::shared_ptr<bf::Template> vfxHurt;
  std::shared_ptr<bf::Template> vfxCoinTrail;
  std::shared_ptr<bf::Template> vfxWind;
  std::vector<bf::Ref<bf::Rigidbody>> templistBodypart;
  std::vector<std::shared_ptr<bf::Material>> templistColor;
  bf::SequenceHandle coWinConfetti;
  bf::SequenceHandle coSpeed;
  bool speedUp = false;
  bf::Ref<bf::SceneObject> startPositionIA1;
  bf::Ref<bf::SceneObject> startPositionIA2;
  bf::Ref<bf::SceneObject> textfakeIA1;
  bf::Ref<bf::SceneObject> textfakeIA2;
  std::vector<bf::Ref<FakePlayer>> fakeList;
  bool haveIAinStage = false;
  int tapSwitch = 0;

  // --- operations ---------------------------------------------------------------------------
  void SetPlayer();
  void Tap();
  bf::SceneObject* GetPlayerHips() const;
  bf::Vec3 GetPlayerPos() const;
  DragRigidbody* GetPlayerDrag() const;
  void TeleportPlayerTo(const bf::Vec3& position);
  void TeleportPlayerTo(bf::SceneObject* target);
  bf::Rigidbody* GetRandomBodypart();
  std::shared_ptr<bf::Material> GetColor();
  void AddToList(Ballon* item);
  void RemoveFromList(Ballon* item);
  void CleanBalloon();
  void KillBalloons(bool exceptOne);
  void UpdateBallonStrenght();
  void AugmentSpeed();
  void AugmentSpeedChallenge();
  void GameOver();
  // The revive rewarded ad has paid: play goes on with three balloons from a spot clear of what
  // caught the figure, which blinks through a short grace that no kill zone can end.
  void Revive();
  bool InReviveGrace() const { return reviveGrace_; }
  static constexpr float kReviveGraceSeconds = 2.0f;
  void SetupIA(bf::SceneObject* startPosition, bf::SceneObject* textfake);

  void SetVfxBallonExplo(const bf::Vec3& position, std::shared_ptr<bf::Material> balloonMat);
  void SetVfxExplo(const bf::Vec3& position);
  void SetVfxCollect(const bf::Vec3& position);
  void SetVfxHurt(const bf::Vec3& position);
  void SetVfxConffeti(const bf::Vec3& position);
  void SetVfxWind(const bf::Vec3& position);
  // The coin-trail object, placed at pos, neither started nor destroyed here.
  bf::SceneObject* GetVfxBallonExplo(const bf::Vec3& pos);

  void ClickSwitchModel();
  void TEST();

 protected:
  void Awake() override;

 private:
  bf::Co SpeedBoost(float time, bool decelerate);
  bf::Co CoConffetiEnd(bf::Vec3 position);
  bf::Co DestroyAfter(bf::Ref<bf::SceneObject> o, float seconds);
  bf::Co ReviveGrace();
  void RestartBoost();
  // Copy of the template at position, no rotation, its particle system started.
  bf::SceneObject* SpawnEffect(const std::shared_ptr<bf::Template>& tmpl, const bf::Vec3& position);
  void SpawnTimedEffect(const std::shared_ptr<bf::Template>& tmpl, const bf::Vec3& position);

  bool reviveGrace_ = false;
  bf::SequenceHandle coReviveGrace_;
};
