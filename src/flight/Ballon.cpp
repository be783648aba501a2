#include "flight/Ballon.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/VibrationManager.h"
#include "flight/BalloonFan.h"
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

constexpr float kInflatedScale = 2.0f;
constexpr float kFanGlide = 3.0f;   // rate per second at which a balloon moves to a new place in the fan
constexpr float kFanString = 3.5f;  // longest string the fan asks for (one pops past 7)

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
  if (body) bf::Tweens::ScaleTo(body->GetTransform(), kInflatedScale, time);
  if (SceneObject* pop = ObjectOf(assetBallonPop)) bf::Tweens::ScaleTo(pop->GetTransform(), 2.0f, time);
  for (auto& f : assetBallonFart)
    if (SceneObject* p = ParentOf(f)) bf::Tweens::ScaleTo(p->GetTransform(), 2.0f, time);

  co_await bf::NextPhysicsStep{};
  if (_lineRenderer) _lineRenderer->SetEnabled(true);

  BallonManager* manager = BallonManager::Instance();
  LevelManager* level = LevelManager::Instance();
  bf::Transform& root = GetTransform();
  SceneObject* bodyObj = collider ? collider->Owner() : body;
  Vec3 fan(0.0f), lastHeld(0.0f);
  while (t < time * 100.0f) {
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
      float lift = (2.0f * distance + bf::Random::Range(-1.5f, 0.0f)) * (n / 10.0f + 1.0f);
      h = (hipsObj->GetTransform().Position() + relativePos + Vec3(0.0f, lift, 0.0f)).y;
    }
    float c = SectionCeiling(*level);
    Vec3 desired(rootPos.x + manager->moveRightForce * dt, std::clamp(h, 0.0f, std::max(0.0f, c + 4.0f)), rootPos.z);
    desired += influenceDirection;

    float k = std::clamp(manager->speed, 0.0f, 1.0f);
    targetPos += (desired - targetPos) * k;

    // The body floats on its place in the figure's fan, not on the root: it moves with its place
    // (gliding to a new one when the fan changes) and otherwise chases the root as it always
    // did, so that the root waits for it only when something holds it back.
    fan += (FanOffset() - fan) * std::clamp(kFanGlide * dt, 0.0f, 1.0f);
    const Vec3 held = WithinString(rootPos + fan) - rootPos;  // never near breaking the string
    float d = bodyObj ? glm::distance(rootPos + held, bodyObj->GetTransform().Position()) : 0.0f;
    if (d < 2.0f || (d > 2.0f && rootPos.x < manager->GetPlayerPos().x)) {
      root.SetPosition(rootPos + (targetPos - rootPos) * manager->speed);
    }

    if (bf::Rigidbody* rb = rigidAsset.Get())
      rb->SetVelocity(root.Position() + held - rb->Position() + (dt > 0.0f ? (held - lastHeld) / dt : Vec3(0.0f)));
    lastHeld = held;
    co_await bf::NextFrame{};
  }
  isDrag = false;
}

Vec3 Ballon::FanOffset() const {
  const std::vector<bf::Ref<Ballon>>* owners = nullptr;
  if (FakePlayer* rival = fakeLinked.Get())
    owners = &rival->listIA;
  else if (BallonManager::HasInstance())
    owners = &BallonManager::Instance()->list;
  SceneObject* hipsObj = currentHips.Get();
  if (!owners || !hipsObj) return Vec3(0.0f);
  const auto it = std::find(owners->begin(), owners->end(), this);
  if (it == owners->end()) return Vec3(0.0f);
  // The balloon floats this far above its body once blown up.
  SceneObject* body = collider ? collider->Owner() : Owner()->GetChild(0);
  const bf::Collider* c = body ? body->GetComponent<bf::Collider>() : nullptr;
  const float lift = c ? c->center.y * kInflatedScale : 0.0f;
  const Vec3 root = GetTransform().Position();
  const Vec3 knot = BalloonFanCentre(root, hipsObj->GetTransform().Position()) +
                   BalloonFanPlace(static_cast<int>(it - owners->begin()), static_cast<int>(owners->size())) -
                   Vec3(0.0f, lift, 0.0f);
  return knot - root;
}

Vec3 Ballon::WithinString(const Vec3& knot) const {
  bf::Rigidbody* tied = _joint ? _joint->ConnectedBody() : nullptr;
  if (!tied) return knot;
  const Vec3 limb = tied->GetTransform().Position();
  const float length = glm::distance(knot, limb);
  return length > kFanString ? limb + (knot - limb) * (kFanString / length) : knot;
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

  int picked = assetBallonFart.empty() ? -1 : bf::Random::Range(0, static_cast<int>(assetBallonFart.size()));
  for (auto& f : assetBallonFart) SetActiveIf(ParentOf(f), false);
  if (deflate && picked >= 0) SetActiveIf(ParentOf(assetBallonFart[static_cast<size_t>(picked)]), true);

  if (_joint) _joint->SetConnectedBody(nullptr);
  // The burst and the deflating balloon show where the balloon floated, on its place in the fan
  // (the root, now free of the figure, moves there).
  if (SceneObject* body = collider ? collider->Owner() : GameObject().GetChild(0); body && !staticBalloon)
    GetTransform().SetPosition(body->GetTransform().Position());

  BallonManager* manager = BallonManager::Instance();
  manager->SetVfxBallonExplo(GetTransform().Position() + Vec3(0.0f, 1.0f, 0.0f), matBallon);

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
      bf::Ref<SceneObject> meshRef(mesh);
      bf::Tweens::ScaleTo(mesh->GetTransform(), 1.2f, 0.1f).OnComplete([meshRef] {
        if (meshRef) meshRef->SetActive(false);
      });
    }
  }

  co_await bf::WaitSeconds{deflate ? 2.0 : 0.25};

  if (staticBalloon)
    GameObject().SetActive(false);
  else
    bf::World::Current().Destroy(Owner());

  if (FakePlayer* owner = fakeLinked.Get())
    owner->RemoveFromIAList(this);
  else
    BallonManager::Instance()->RemoveFromList(this);

  // A static balloon lives on, deactivated, and may be put back and popped again.
  if (staticBalloon) popping_ = false;
  bf::Tweens::KillAll(true);
}
