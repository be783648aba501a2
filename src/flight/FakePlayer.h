/*
 * Holds what one rival needs to fly without input: its bodies, its attachment, its balloons and
 * the handle of its running loop.
 */
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace bf {
class Rigidbody;
class SceneObject;
}  // namespace bf
class Ballon;
class DragRigidbody;

// A computer-driven rival: adds four balloons, lets them all go, and starts again.
class FakePlayer : public bf::Component {
 public:
  std::vector<bf::Ref<Ballon>> listIA;
  std::vector<bf::Ref<bf::Rigidbody>> listBodypartIA;
  bf::Ref<bf::Rigidbody> hipsIA;
  bf::Ref<DragRigidbody> dragIA;
  // Bodies still to be drawn in the current round.
  std::vector<bf::Ref<bf::Rigidbody>> templistBodypartIA;
  bf::SequenceHandle coIAbehavior;
  // Set by the loop's first step; it tells SetupIA that there is an earlier sequence to stop.
  bool IAisInBehavior = false;

  void SetupIA();
  void TeleportIATo(bf::SceneObject* target);
  void TeleportIATo(const bf::Vec3& position);
  bf::Vec3 GetIAPos() const;
  bf::SceneObject* GetIAHips() const;
  DragRigidbody* GetIADrag() const;
  // Null when there are no bodies or the drawn slot is empty; AddBallon accepts that and adds
  // nothing.
  bf::Rigidbody* GetRandomIABodypart();
  void AddToIAList(Ballon* item);
  void RemoveFromIAList(Ballon* item);
  void KillIABalloons();
  void StopIA();

 private:
  bf::Co IAbehavior();
  void AddOne();
};
