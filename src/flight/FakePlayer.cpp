/*
 * Flies a rival figure by a repeating timed sequence in place of taps. SetupIA has to run first:
 * it sets the look, caches the hips, the attachment and the bodies, and starts the loop. Each new
 * balloon goes through DragRigidbody::AddBallon, which calls back into AddToIAList, so listIA
 * holds what KillIABalloons later releases.
 */
#include "flight/FakePlayer.h"

#include <algorithm>

#include "flight/Ballon.h"
#include "flight/DragRigidbody.h"
#include "flight/DrawBag.h"
#include "flight/FigureRig.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "shop/CustomiseCharacter.h"

using bf::SceneObject;

void FakePlayer::SetupIA() {
  if (SceneObject* dragObj = FigureRig::ChildAt(Owner(), {0, 0}))
    if (auto* look = dragObj->GetComponent<CustomiseCharacter>()) look->SetIAModel();

  SceneObject* hips = GetIAHips();
  hipsIA.Reset(hips ? hips->GetComponent<bf::Rigidbody>() : nullptr);
  dragIA.Reset(GetIADrag());
  listBodypartIA = FigureRig::AttachmentBodies(hips, false);
  // This copy is drawn down by GetRandomIABodypart and refilled from listBodypartIA, so each round
  // of six draws uses every attachment body once.
  templistBodypartIA = listBodypartIA;

  // A repeated setup must end the earlier loop, or two loops would add balloons side by side.
  if (IAisInBehavior) StopSequence(coIAbehavior);
  coIAbehavior = StartSequence(IAbehavior());
}

void FakePlayer::AddOne() {
  if (DragRigidbody* d = dragIA.Get()) d->AddBallon(GetRandomIABodypart(), this);
}

bf::Co FakePlayer::IAbehavior() {
  IAisInBehavior = true;
  co_await bf::WaitSeconds{0.1};
  // One round has 4.1 seconds of fixed waits and two random ones of 1 to 2 seconds, about 6.1 to
  // 8.1 in all; the balloons go 5 to 6 seconds after the first was added.
  for (;;) {
    AddOne();
    co_await bf::WaitSeconds{1.0};
    AddOne();
    co_await bf::WaitSeconds{1.0};
    co_await bf::WaitSeconds{bf::Random::Range(1.0f, 2.0f)};
    AddOne();
    co_await bf::WaitSeconds{1.0};
    AddOne();
    co_await bf::WaitSeconds{1.0};
    KillIABalloons();
    co_await bf::WaitSeconds{bf::Random::Range(1.0f, 2.0f)};
    co_await bf::WaitSeconds{0.1};
  }
}

void FakePlayer::TeleportIATo(SceneObject* target) {
  if (target) TeleportIATo(target->GetTransform().Position());
}

void FakePlayer::TeleportIATo(const bf::Vec3& position) {
  if (SceneObject* h = GetIAHips()) h->GetTransform().SetPosition(position);
}

bf::Vec3 FakePlayer::GetIAPos() const {
  // The position comes from child 1 of this object, not from the hips that TeleportIATo moves.
  SceneObject* marker = GameObject().GetChild(1);
  return marker ? marker->GetTransform().Position() : bf::Vec3(0.0f);
}

SceneObject* FakePlayer::GetIAHips() const { return FigureRig::ChildAt(Owner(), {0, 5, 0}); }

DragRigidbody* FakePlayer::GetIADrag() const {
  SceneObject* o = FigureRig::ChildAt(Owner(), {0, 0});
  return o ? o->GetComponent<DragRigidbody>() : nullptr;
}

bf::Rigidbody* FakePlayer::GetRandomIABodypart() {
  return DrawFromBag(templistBodypartIA, listBodypartIA).Get();
}

void FakePlayer::AddToIAList(Ballon* item) {
  // Refusing duplicates lets RemoveFromIAList erase a single match and still drop the balloon
  // completely.
  if (item && std::find(listIA.begin(), listIA.end(), item) == listIA.end()) listIA.emplace_back(item);
}

void FakePlayer::RemoveFromIAList(Ballon* item) {
  auto it = std::find(listIA.begin(), listIA.end(), item);
  if (it != listIA.end()) listIA.erase(it);
}

void FakePlayer::KillIABalloons() {
  for (size_t i = 0; i < listIA.size(); ++i)
    if (Ballon* b = listIA[i].Get()) b->Kill(false, true);
  listIA.clear();
}

void FakePlayer::StopIA() {
  KillIABalloons();
  // The loop ends before the figure is destroyed, so no later step adds a balloon to it.
  StopSequence(coIAbehavior);
  bf::World::Current().Destroy(Owner());
}
