#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace bf {
class LineRenderer;
class Material;
class MeshRenderer;
class Rigidbody;
class SceneObject;
class SpringJoint;
class Transform;
}  // namespace bf
class BallonCollider;
class FakePlayer;

// One balloon: a kinematic root that moves itself toward a point above the figure and drags the
// figure along through its spring joint; its child 0 is the tappable balloon body.
class Ballon : public bf::Component {
 public:
  bf::Ref<bf::LineRenderer> _lineRenderer;
  bf::Ref<bf::SpringJoint> _joint;
  bf::Transform* _transform = nullptr;
  bf::Ref<bf::Rigidbody> _rigiBody;
  bf::SequenceHandle coDrag;
  bf::SequenceHandle coInvulnerability;
  bf::SequenceHandle coDestroy;
  bf::Vec3 targetPos{0.0f};
  bf::Vec3 relativePos{0.0f};
  float time = 1.0f;
  float distance = 2.0f;
  bf::Ref<BallonCollider> collider;
  bf::Ref<bf::MeshRenderer> assetBallon;
  bf::Ref<bf::MeshRenderer> assetBallonPop;
  std::vector<bf::Ref<bf::MeshRenderer>> assetBallonFart;
  std::shared_ptr<bf::Material> matBallon;
  bf::Ref<bf::Rigidbody> rigidAsset;
  bf::Ref<bf::SceneObject> currentHips;
  bool staticBalloon = false;
  bf::Vec3 ballonPos{0.0f};
  bf::Vec3 jointPos{0.0f};
  bool isInvulnerable = false;
  bf::Ref<FakePlayer> fakeLinked;
  bf::Vec3 influenceDirection{0.0f};
  bool isDrag = false;

  // Pops the balloon; fart allows the deflating variant. isIA changes nothing.
  void Kill(bool fart, bool isIA);
  void SetSpring(float lSpring, float lDamper);
  void Init();
  void Reset();

  // The pop sequence has started.
  bool IsPopping() const { return popping_; }

  // Where the balloon is drawn and can be pressed: the world centre of the balloon body's
  // collider, which floats above the body's own origin (the string's end).
  bf::Vec3 VisibleCenter() const;

  // Where the balloon's body floats from its root: its place in its figure's fan.
  bf::Vec3 FanOffset() const;
  // The point moved toward the limb the balloon is tied to until the string is short of breaking.
  bf::Vec3 WithinString(const bf::Vec3& knot) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bf::Co DragObject();
  bf::Co Invulnerability();
  bf::Co DestroyObject(bool pfart);
  bool popping_ = false;
};
