/*
 * Makes one balloon per call from the dragger template and ties it to the given body with a spring
 * joint. The balloon is first entered in its owner's list, a rival's own or the one in
 * BallonManager. Its joint then takes the manager's current tuning and is connected, and the
 * manager's strength update runs last, with the new balloon already in place.
 */
#include "flight/DragRigidbody.h"

#include "audio/AudioManager.h"
#include "audio/VibrationManager.h"
#include "flight/Ballon.h"
#include "flight/BallonManager.h"
#include "flight/FakePlayer.h"
#include "level/LevelManager.h"
#include "platform/canvas/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"

using bf::SceneObject;
using bf::Vec3;

Ballon* DragRigidbody::AddBallon(bf::Rigidbody* bodyp, FakePlayer* fakelinked) {
  if (!bodyp || !dragger || !dragger->Root()) return nullptr;

  // The figure stops its animated pose at its first balloon and hangs freely.
  if (SceneObject* parent = GameObject().Parent())
    if (auto* anim = parent->GetComponent<bf::Animator>()) anim->SetEnabled(false);

  VibrationManager::Instance()->DoHapticImpact(HapticTypes::MediumImpact, true);
  AudioManager::Instance()->SfxSqueak();

  SceneObject* root = bf::World::Current().Instantiate(*dragger->Root());
  // Forces and joints do not move a kinematic body, so while this holds the spring pulls on the
  // figure and not on the balloon.
  if (auto* rb = root->GetComponent<bf::Rigidbody>()) rb->isKinematic = true;
  springJoint.Reset(root->GetComponent<bf::SpringJoint>());
  Ballon* ballon = root->GetComponent<Ballon>();
  if (!ballon) return nullptr;
  ballon->currentHips = hips;

  BallonManager* manager = BallonManager::Instance();
  if (fakelinked) {
    ballon->fakeLinked.Reset(fakelinked);
    fakelinked->AddToIAList(ballon);
  } else {
    manager->AddToList(ballon);
  }

  LevelManager* level = LevelManager::Instance();
  if (level->isInTuto && level->tutoIndex == 0) level->NextTuto();

  bf::Transform& rt = root->GetTransform();
  Vec3 bodyPos = bodyp->GetTransform().Position();
  // The root must be in place before the joint is set up: InverseTransformPoint measures the
  // anchor from the root's current position, and a later move would shift the anchor with it.
  rt.SetPosition(bodyPos);

  if (bf::SpringJoint* joint = springJoint.Get()) {
    Vec3 p = GetTransform().TransformDirection(bodyp->centerOfMass) + bodyPos;
    joint->anchor = rt.InverseTransformPoint(p);
    joint->spring = manager->spring;
    joint->damper = manager->damper;
    // Equal limits leave the spring no slack; at the manager's initial distance of 0 it pulls the
    // two ends together.
    joint->minDistance = manager->distance;
    joint->maxDistance = manager->distance;
    joint->SetConnectedBody(bodyp);
  }
  rt.SetPosition(bodyPos);

  manager->UpdateBallonStrenght();
  return ballon;
}
