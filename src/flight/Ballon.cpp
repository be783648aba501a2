/*
 * Flies one balloon, draws its string and pops it. Awake picks the material and Start launches the
 * drag and invulnerability sequences. The drag sequence eases the root each frame toward a point
 * above currentHips, while Update draws the string and bursts the balloon when it is
 * overstretched. Pops go through Kill, which starts DestroyObject; that sequence plays the
 * effects, then destroys or hides the object and takes it off its owner's list. BallonCollider
 * steers the flight from outside by writing influenceDirection.
 */
#include "flight/Ballon.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/VibrationManager.h"
#include "flight/BallonCollider.h"
#include "flight/BallonManager.h"
#include "flight/FakePlayer.h"
#include "level/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

using bf::SceneObject;
using bf::Vec3;

namespace {
void SetActiveIf(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
SceneObject* ObjectOf(const bf::Ref<bf::MeshRenderer>& r) { return r ? r->Owner() : nullptr; }
SceneObject* ParentOf(const bf::Ref<bf::MeshRenderer>& r) { return r ? r->Owner()->Parent() : nullptr; }

// Height limit of the current section: the camera's band top.
float SectionCeiling(const LevelManager& level) {
  switch (level.heightType) {
    case HEIGHTTYPE::High: return level.clampMinHeight;
    case HEIGHTTYPE::End: return level.clampMaxHeight;
    case HEIGHTTYPE::Straight:
    default: return 15.0f;
  }
}
}  // namespace

void Ballon::Awake() {
  SceneObject& self = GameObject();
  _lineRenderer.Reset(self.GetComponent<bf::LineRenderer>());
  _joint.Reset(self.GetComponent<bf::SpringJoint>());
  _rigiBody.Reset(self.GetComponent<bf::Rigidbody>());
  _transform = &self.GetTransform();

  // A static balloon keeps the material already on its mesh, while others draw one from the
  // manager's colours. The pop and deflate meshes share it, so the look does not change during a
  // pop.
  if (staticBalloon)
    matBallon = assetBallon ? assetBallon->SharedMaterial() : nullptr;
  else
    matBallon = BallonManager::Instance()->GetColor();
  if (!matBallon) return;
  if (assetBallon) assetBallon->SetSharedMaterial(matBallon);
  if (assetBallonPop) assetBallonPop->SetSharedMaterial(matBallon);
  for (auto& f : assetBallonFart)
    if (f) f->SetSharedMaterial(matBallon);
}

void Ballon::Start() {
  // Popped before its first frame (a game over in the frame it was made): nothing to fly.
  if (popping_) return;
  // Easing starts from the balloon's own place, so the first step does not jump toward the world
  // origin.
  targetPos = GetTransform().Position();
  if (!staticBalloon) coDrag = StartSequence(DragObject());
  coInvulnerability = StartSequence(Invulnerability());
}

bf::Co Ballon::Invulnerability() {
  // For 1.5 seconds a press cannot pop the balloon. Kill itself does not check this flag, so
  // hazards and game over still can.
  isInvulnerable = true;
  co_await bf::WaitSeconds{1.5};
  isInvulnerable = false;
}

bf::Co Ballon::DragObject() {
  isDrag = true;
  float t = 0.0f;

  SceneObject* body = GameObject().GetChild(0);
  if (body) bf::Tweens::ScaleTo(body->GetTransform(), 2.0f, time);
  if (SceneObject* pop = ObjectOf(assetBallonPop)) bf::Tweens::ScaleTo(pop->GetTransform(), 2.0f, time);
  for (auto& f : assetBallonFart)
    if (SceneObject* p = ParentOf(f)) bf::Tweens::ScaleTo(p->GetTransform(), 2.0f, time);

  co_await bf::NextPhysicsStep{};
  // Update does nothing while the renderer is disabled, so the string and its length check start
  // only after this physics step.
  if (_lineRenderer) _lineRenderer->SetEnabled(true);

  BallonManager* manager = BallonManager::Instance();
  LevelManager* level = LevelManager::Instance();
  bf::Transform& root = GetTransform();
  // With the default time of 1 the balloon steers itself for 100 seconds of game time.
  while (t < time * 100.0f) {
    // The easing below is applied per frame and not scaled by dt, so without this branch the
    // balloon would keep moving while the game is paused.
    if (bf::Time::TimeScale() == 0.0f) {
      co_await bf::NextFrame{};
      continue;
    }
    float dt = bf::Time::DeltaTime();
    t += dt;

    Vec3 rootPos = root.Position();
    float h = 0.0f;
    if (SceneObject* hipsObj = currentHips.Get()) {
      float n = static_cast<float>(manager->list.size());
      // More balloons aim higher: with distance 2 and 10 balloons the lift is between 5 and 8
      // units. The random part is drawn anew each frame, which makes the target height waver.
      float lift = (2.0f * distance + bf::Random::Range(-1.5f, 0.0f)) * (n / 10.0f + 1.0f);
      h = (hipsObj->GetTransform().Position() + relativePos + Vec3(0.0f, lift, 0.0f)).y;
    }
    float c = SectionCeiling(*level);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. In a straight section the bound is 15 + 4 = 19. The influence is added after the
    // clamp and can push the target past it.
    Vec3 desired(rootPos.x + manager->moveRightForce * dt, std::clamp(h, 0.0f, std::max(0.0f, c + 4.0f)), rootPos.z);
    desired += influenceDirection;

    float k = std::clamp(manager->speed, 0.0f, 1.0f);
    targetPos += (desired - targetPos) * k;

    SceneObject* bodyObj = collider ? collider->Owner() : body;
    float d = bodyObj ? glm::distance(rootPos, bodyObj->GetTransform().Position()) : 0.0f;
    // The root holds still while its body is more than 2 units away, unless the root is left of
    // the player and has to catch up.
    if (d < 2.0f || (d > 2.0f && rootPos.x < manager->GetPlayerPos().x)) {
      root.SetPosition(rootPos + (targetPos - rootPos) * manager->speed);
    }

    // The velocity equals the gap between the rigidbody and the root, so the body is pulled harder
    // the further it lags.
    if (bf::Rigidbody* rb = rigidAsset.Get()) rb->SetVelocity(root.Position() - rb->Position());
    co_await bf::NextFrame{};
  }
  isDrag = false;
}

Vec3 Ballon::VisibleCenter() const {
  // Falls back to child 0 when the collider reference is unset, then to the body's origin, and to
  // the root when there is no body.
  SceneObject* body = collider ? collider->Owner() : Owner()->GetChild(0);
  if (!body) return GetTransform().Position();
  if (const bf::Collider* c = body->GetComponent<bf::Collider>()) return body->GetTransform().TransformPoint(c->center);
  return body->GetTransform().Position();
}

void Ballon::Update() {
  if (staticBalloon || !_lineRenderer || !_lineRenderer->Enabled() || !_joint) return;
  bf::Rigidbody* connected = _joint->ConnectedBody();
  SceneObject* body = GameObject().GetChild(0);
  if (!connected || !body) return;
  ballonPos = body->GetTransform().Position();
  jointPos = connected->GetTransform().Position();
  _lineRenderer->SetPositionCount(2);
  _lineRenderer->SetPosition(0, ballonPos);
  _lineRenderer->SetPosition(1, jointPos);
  // A string longer than 7 units bursts the balloon, without the deflating variant.
  if (glm::distance(ballonPos, jointPos) > 7.0f) Kill(false, false);
}

void Ballon::SetSpring(float lSpring, float lDamper) {
  if (!_joint) return;
  _joint->spring = lSpring;
  _joint->damper = lDamper;
}

void Ballon::Init() {
  // Needs currentHips set and the root already in place. The drag sequence adds this offset to the
  // hips and uses the height of the result.
  if (currentHips) relativePos = currentHips->GetTransform().Position() - GetTransform().Position();
}

void Ballon::Reset() {
  // Undoes the pop's scaling of the root to 3 and swaps the meshes back. popping_ is cleared by
  // DestroyObject, not here.
  GetTransform().SetLocalScale(Vec3(2.0f));
  SetActiveIf(ObjectOf(assetBallon), true);
  SetActiveIf(GameObject().GetChild(0), true);
  for (auto& f : assetBallonFart) SetActiveIf(ParentOf(f), false);
  SetActiveIf(ObjectOf(assetBallonPop), false);
}

void Ballon::Kill(bool fart, bool isIA) {
  // A balloon pops once; later requests (a tap and a kill zone in the same frame, a game over
  // during a pop) would replay the burst, its sound and its effect.
  if (popping_) return;
  // A drag sequence left running would go on moving the root during the pop.
  if (isDrag) {
    StopSequence(coDrag);
    isDrag = false;
  }
  LevelManager* level = LevelManager::Instance();
  if (level->tutoIndex > 0) level->CloseTuto();
  // Stop the running tweens first, so that the pop's own scale tweens play.
  bf::Tweens::KillTweensOf(GetTransform());
  if (SceneObject* mesh = ObjectOf(assetBallon)) bf::Tweens::KillTweensOf(mesh->GetTransform());
  popping_ = true;
  coDestroy = StartSequence(DestroyObject(fart));
}

bf::Co Ballon::DestroyObject(bool pfart) {
  bool deflate = pfart && bf::Random::Value() < 0.5f;

  SetActiveIf(GameObject().GetChild(0), false);
  if (!deflate) SetActiveIf(ObjectOf(assetBallonPop), true);

  // -1 marks an empty list and keeps the indexing below from running.
  int picked = assetBallonFart.empty() ? -1 : bf::Random::Range(0, static_cast<int>(assetBallonFart.size()));
  for (auto& f : assetBallonFart) SetActiveIf(ParentOf(f), false);
  if (deflate && picked >= 0) SetActiveIf(ParentOf(assetBallonFart[static_cast<size_t>(picked)]), true);

  BallonManager* manager = BallonManager::Instance();
  manager->SetVfxBallonExplo(GetTransform().Position() + Vec3(0.0f, 1.0f, 0.0f), matBallon);

  // Lets go of the figure at once, although the object itself stays for the length of the pop.
  if (_joint) _joint->SetConnectedBody(nullptr);
  if (_lineRenderer) _lineRenderer->SetEnabled(false);

  bf::Tweens::ScaleTo(GetTransform(), 3.0f, 0.2f);

  if (deflate) {
    SetActiveIf(ObjectOf(assetBallon), false);
    AudioManager::Instance()->SfxDeflate();
    VibrationManager::Instance()->DoHapticImpact(HapticTypes::HeavyImpact, true);
  } else {
    AudioManager::Instance()->SfxPuncture();
    VibrationManager::Instance()->DoHapticImpact(HapticTypes::HeavyImpact, true);
    if (SceneObject* mesh = ObjectOf(assetBallon)) {
      // The tween's callback runs later, when the mesh may be gone, so it holds a checked
      // reference instead of the raw pointer.
      bf::Ref<SceneObject> meshRef(mesh);
      bf::Tweens::ScaleTo(mesh->GetTransform(), 1.2f, 0.1f).OnComplete([meshRef] {
        if (meshRef) meshRef->SetActive(false);
      });
    }
  }

  // Until this wait ends the balloon stays in its owner's list and still counts toward its size.
  co_await bf::WaitSeconds{deflate ? 2.0 : 0.25};

  // The lines below still use this object, so it must not be destroyed with DestroyImmediate here.
  if (staticBalloon)
    GameObject().SetActive(false);
  else
    bf::World::Current().Destroy(Owner());

  // A balloon linked to a rival is in that rival's list, not in the manager's.
  if (FakePlayer* owner = fakeLinked.Get())
    owner->RemoveFromIAList(this);
  else
    BallonManager::Instance()->RemoveFromList(this);

  // A static balloon lives on, deactivated, and may be put back and popped again.
  if (staticBalloon) popping_ = false;
  bf::Tweens::KillAll(true);
}
