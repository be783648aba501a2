/*
 * Ties the flight's component classes to the type and field names that scene data uses. Each
 * registration is one chain: the component's name first, then a key and a member pointer for every
 * bound field. Members left out of a chain can't be set from a scene and start from their defaults
 * in the class.
 */
#include "flight/FlightTypes.h"

#include "flight/BallonCollider.h"
#include "flight/BallonManager.h"
#include "flight/Ballon.h"
#include "flight/BodyPart.h"
#include "flight/DragRigidbody.h"
#include "flight/FakePlayer.h"
#include "flight/Fan.h"
#include "flight/FlightCamera.h"
#include "flight/FlightCameraZoom.h"
#include "flight/FollowTransform.h"
#include "flight/LightObstacle.h"
#include "flight/Teleporter.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using bf::TypeRegistry;

void RegisterFlightTypes() {
  // Essential() goes with the Field just before it, here playerObj and playerSDObj, so a field
  // inserted between the two would take over the mark.
  TypeRegistry::RegisterComponent<BallonManager>("BallonManager")
      .Field("playerObj", &BallonManager::playerObj)
      .Essential()
      .Field("fakePlayerObj", &BallonManager::fakePlayerObj)
      .Field("playerSDObj", &BallonManager::playerSDObj)
      .Essential()
      .Field("useSDModel", &BallonManager::useSDModel)
      .Field("player", &BallonManager::player)
      .Field("listBodypart", &BallonManager::listBodypart)
      .Field("hips", &BallonManager::hips)
      .Field("drag", &BallonManager::drag)
      .Field("startPosition", &BallonManager::startPosition)
      .Field("list", &BallonManager::list)
      .Field("listColor", &BallonManager::listColor)
      .Field("isGameover", &BallonManager::isGameover)
      .Field("baseSpeed", &BallonManager::baseSpeed)
      .Field("accelerationSpeed", &BallonManager::accelerationSpeed)
      .Field("accelerationTime", &BallonManager::accelerationTime)
      .Field("moveRightForce", &BallonManager::moveRightForce)
      .Field("spring", &BallonManager::spring)
      .Field("damper", &BallonManager::damper)
      .Field("baseSpring", &BallonManager::baseSpring)
      .Field("baseDamper", &BallonManager::baseDamper)
      .Field("distance", &BallonManager::distance)
      .Field("speed", &BallonManager::speed)
      .Field("speedType", &BallonManager::speedType)
      .Field("addDamper", &BallonManager::addDamper)
      .Field("vfxConfetti", &BallonManager::vfxConfetti)
      .Field("vfxExplo", &BallonManager::vfxExplo)
      .Field("vfxBallonExplo", &BallonManager::vfxBallonExplo)
      .Field("vfxCollect", &BallonManager::vfxCollect)
      .Field("vfxHurt", &BallonManager::vfxHurt)
      .Field("vfxCoinTrail", &BallonManager::vfxCoinTrail)
      .Field("vfxWind", &BallonManager::vfxWind)
      .Field("speedUp", &BallonManager::speedUp)
      .Field("startPositionIA1", &BallonManager::startPositionIA1)
      .Field("startPositionIA2", &BallonManager::startPositionIA2)
      .Field("textfakeIA1", &BallonManager::textfakeIA1)
      .Field("textfakeIA2", &BallonManager::textfakeIA2)
      .Field("fakeList", &BallonManager::fakeList)
      .Field("haveIAinStage", &BallonManager::haveIAinStage)
      .Field("tapSwitch", &BallonManager::tapSwitch);

  // Keys repeat the members' spelling exactly, oddities included. Renaming a member leaves its key
  // alone, but changing a key cuts off scene data that still uses the old one.
  TypeRegistry::RegisterComponent<Ballon>("Ballon")
      .Field("targetPos", &Ballon::targetPos)
      .Field("relativePos", &Ballon::relativePos)
      .Field("time", &Ballon::time)
      .Field("distance", &Ballon::distance)
      .Field("collider", &Ballon::collider)
      .Field("assetBallon", &Ballon::assetBallon)
      .Field("assetBallonPop", &Ballon::assetBallonPop)
      .Field("assetBallonFart", &Ballon::assetBallonFart)
      .Field("matBallon", &Ballon::matBallon)
      .Field("rigidAsset", &Ballon::rigidAsset)
      .Field("currentHips", &Ballon::currentHips)
      .Field("staticBalloon", &Ballon::staticBalloon)
      .Field("ballonPos", &Ballon::ballonPos)
      .Field("jointPos", &Ballon::jointPos)
      .Field("isInvulnerable", &Ballon::isInvulnerable)
      .Field("fakeLinked", &Ballon::fakeLinked)
      .Field("influenceDirection", &Ballon::influenceDirection)
      .Field("isDrag", &Ballon::isDrag);

  // Without a dragger template AddBallon returns nullptr, so this figure gets no balloons.
  TypeRegistry::RegisterComponent<DragRigidbody>("DragRigidbody")
      .Field("dragger", &DragRigidbody::dragger)
      .Field("hips", &DragRigidbody::hips)
      .Field("springJoint", &DragRigidbody::springJoint);

  TypeRegistry::RegisterComponent<BallonCollider>("BallonCollider").Field("linkedBallon", &BallonCollider::linkedBallon);
  // Awake replaces rigid with the body found on its own object, so a scene value doesn't last past
  // it.
  TypeRegistry::RegisterComponent<BodyPart>("BodyPart").Field("rigid", &BodyPart::rigid);
  // With directionOjb set, Awake overwrites direction: a fan at the origin with that object at (0,
  // -2, 0) and strenght 3 blows (0, 3, 0). A stored direction counts only when directionOjb is
  // unset.
  TypeRegistry::RegisterComponent<Fan>("Fan")
      .Field("strenght", &Fan::strenght)
      .Field("direction", &Fan::direction)
      .Field("directionOjb", &Fan::directionOjb);
  // A null listFrag stays a missing list, while [] becomes an empty one; the obstacle breaks
  // differently for each.
  TypeRegistry::RegisterComponent<LightObstacle>("LightObstacle").Field("listFrag", &LightObstacle::listFrag);
  TypeRegistry::RegisterComponent<Teleporter>("Teleporter")
      .Field("target", &Teleporter::target)
      .Field("coll", &Teleporter::coll)
      .Field("ln", &Teleporter::ln);

  TypeRegistry::RegisterComponent<FakePlayer>("FakePlayer")
      .Field("listIA", &FakePlayer::listIA)
      .Field("listBodypartIA", &FakePlayer::listBodypartIA)
      .Field("hipsIA", &FakePlayer::hipsIA)
      .Field("dragIA", &FakePlayer::dragIA)
      .Field("IAisInBehavior", &FakePlayer::IAisInBehavior);

  // A stored relCameraPos is recomputed in Awake from where the camera and its target stand, so
  // the framing is set by placing the camera.
  TypeRegistry::RegisterComponent<FlightCamera>("FlightCamera")
      .Field("lookAtTransform", &FlightCamera::lookAtTransform)
      .Field("relCameraPos", &FlightCamera::relCameraPos)
      .Field("movementSmooth", &FlightCamera::movementSmooth);
  // A baseFieldOfView of 0 or less takes the camera's own, and a maxFieldOfView below the base
  // acts as the base.
  TypeRegistry::RegisterComponent<FlightCameraZoom>("FlightCameraZoom")
      .Field("baseFieldOfView", &FlightCameraZoom::baseFieldOfView)
      .Field("maxFieldOfView", &FlightCameraZoom::maxFieldOfView)
      .Field("bottomMargin", &FlightCameraZoom::bottomMargin)
      .Field("zoomSmooth", &FlightCameraZoom::zoomSmooth);
  // FollowXOnly picks which field matters. For a target at (4, 2, 1), true with yPos 9 gives (4,
  // 9, 0) and ignores offset; false with offset (0, 1, 0) gives (4, 3, 1) and ignores yPos.
  TypeRegistry::RegisterComponent<FollowTransform>("FollowTransform")
      .Field("transformToFollow", &FollowTransform::transformToFollow)
      .Field("offset", &FollowTransform::offset)
      .Field("FollowXOnly", &FollowTransform::FollowXOnly)
      .Field("yPos", &FollowTransform::yPos);
}
