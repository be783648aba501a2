/*
 * Checks how the flight camera follows a target, how its zoom widens the view, and how
 * FollowTransform moves objects. Tests point the component at a plain object, move that object,
 * and step the world until the smoothed motion has settled before comparing positions. The level's
 * height type and clamp values decide how high the camera may go, so tests set them first.
 */
#include "FlightFixture.h"
#include "platform/render/Camera.h"

namespace flighttest {
namespace {

using bf::Vec3;

// Inside this namespace the fixture hides the engine's class of the same name, which is why the
// lens is written bf::Camera.
class Camera : public FlightTest {
 protected:
  FlightCamera* cam() const { return cameraObj->GetComponent<FlightCamera>(); }
  Vec3 CamPos() const { return cameraObj->GetTransform().Position(); }
};

TEST_F(Camera, FollowsWithinTheSectionsHeightBand) {
  struct Case {
    HEIGHTTYPE type;
    float targetY;
    float expectY;
  };
  // Straight holds the camera at 15 whatever the target does. High limits it to 15 to 25, so 5
  // gives 15, 22 stays and 40 gives 25. End allows up to 32, so 40 gives 32 and 18 stays.
  const Case cases[] = {
      {HEIGHTTYPE::Straight, 5.0f, 15.0f},  {HEIGHTTYPE::Straight, 40.0f, 15.0f},
      {HEIGHTTYPE::High, 5.0f, 15.0f},      {HEIGHTTYPE::High, 22.0f, 22.0f},
      {HEIGHTTYPE::High, 40.0f, 25.0f},     {HEIGHTTYPE::End, 40.0f, 32.0f},
      {HEIGHTTYPE::End, 18.0f, 18.0f},
  };
  level->clampMinHeight = 25.0f;
  level->clampMaxHeight = 32.0f;
  bf::SceneObject* target = world->CreateObject("Target");
  cam()->lookAtTransform = target;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " target y " << c.targetY);
    level->heightType = c.type;
    target->GetTransform().SetPosition(Vec3(12.0f, c.targetY, 0.0f));
    // 80 frames are 1.6 s, enough for the follow motion to come within the tolerance.
    Step(80);
    EXPECT_NEAR(CamPos().y, c.expectY, 1e-3f);
    EXPECT_NEAR(CamPos().x, 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(CamPos().z, kCameraZ) << "depth never changes";
  }
}

TEST_F(Camera, ZoomWidensTheViewToKeepALowFigureInFrame) {
  // Whatever the tilt, a figure too low for the base view sits with the point bottomMargin under
  // it on the bottom edge; high enough, the view narrows back to the base; never past the limit.
  bf::Camera* lens = cameraObj->GetComponent<bf::Camera>();
  // Must be set before the zoom component is added, because that is when the zoom takes its base
  // value from the lens.
  lens->fieldOfView = 30.0f;
  auto* zoom = cameraObj->AddComponent<FlightCameraZoom>();
  zoom->maxFieldOfView = 64.0f;
  zoom->bottomMargin = 3.5f;
  ASSERT_FLOAT_EQ(zoom->baseFieldOfView, 30.0f) << "taken from the camera";
  bf::SceneObject* target = world->CreateObject("Target");
  cam()->lookAtTransform = target;
  level->heightType = HEIGHTTYPE::Straight;
  struct Case {
    float tiltDegrees, targetY;
    enum { Base, Framed, Limit } expect;
  };
  // The cases share one lens, and each starts from the view the last one left. Order therefore
  // matters: a Base case after a wider one also proves that the view narrows again.
  const Case cases[] = {{0, 18, Case::Base},   {0, 5, Case::Framed},   {0, -40, Case::Limit},
                        {-4, 6, Case::Framed}, {-4, 19, Case::Base},   {6, 4, Case::Framed}, {6, 8, Case::Base}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tiltDegrees << " target y " << c.targetY);
    cameraObj->GetTransform().SetEulerAngles(Vec3(c.tiltDegrees, 0, 0));
    target->GetTransform().SetPosition(Vec3(20.0f, c.targetY, 0.0f));
    Step(200);
    EXPECT_NEAR(CamPos().y, 15.0f, 1e-3f) << "the height band holds; only the view widens";
    if (c.expect == Case::Base) {
      EXPECT_NEAR(lens->fieldOfView, 30.0f, 0.05f);
    }
    if (c.expect == Case::Limit) {
      EXPECT_NEAR(lens->fieldOfView, 64.0f, 0.05f);
    }
    if (c.expect == Case::Framed) {
      EXPECT_GT(lens->fieldOfView, 30.5f);
      // The point 3.5 units under the target must land on the bottom edge. Screen y grows
      // downward, so that edge is at the full pixel height, with 2 pixels of tolerance.
      const bf::Vec2 low = ScreenPointOf(Vec3(20.0f, c.targetY - 3.5f, 0.0f));
      EXPECT_NEAR(low.y, static_cast<float>(lens->PixelHeight()), 2.0f);
    }
  }
}

TEST_F(Camera, OffsetCapturedAtCreationIsKept) {
  bf::SceneObject* target = world->CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(0, 15, 0));
  bf::SceneObject* proto = world->CreatePrototype("Cam2");
  proto->GetTransform().SetPosition(Vec3(-5, 18, -20));
  proto->AddComponent<FlightCamera>()->lookAtTransform = target;
  bf::SceneObject* cam2 = world->Instantiate(*proto);
  // The offset is the camera's position minus the target's at creation: (-5, 18, -20) - (0, 15,
  // 0). With the target at x = 30 the camera then settles at 30 - 5 = 25.
  EXPECT_EQ(cam2->GetComponent<FlightCamera>()->relCameraPos, Vec3(-5, 3, -20));
  target->GetTransform().SetPosition(Vec3(30, 15, 0));
  Step(80);
  EXPECT_NEAR(cam2->GetTransform().Position().x, 25.0f, 1e-3f);
  EXPECT_NEAR(cam2->GetTransform().Position().y, 15.0f, 1e-3f) << "18 is above the straight band";
}

TEST_F(Camera, StopsWhereItIsWhenTheTargetGoes) {
  bf::SceneObject* target = world->CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(10, 15, 0));
  cam()->lookAtTransform = target;
  Step(5);
  world->Destroy(target);
  Step();
  // Read one frame after the target is destroyed, so a last move in that frame does not count.
  Vec3 at = CamPos();
  Step(20);
  EXPECT_EQ(CamPos(), at);
}

TEST_F(Camera, SetPlayerPointsTheCameraAtTheHips) {
  // The fixture calls SetPlayer during set-up, so the target is already in place here.
  EXPECT_EQ(cam()->lookAtTransform.Get(), manager->GetPlayerHips());
}

TEST_F(Camera, FollowerOffsetAndXOnlyModes) {
  bf::SceneObject* target = world->CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(4, 7, 2));
  auto* label = world->CreateObject("Label")->AddComponent<FollowTransform>();
  label->transformToFollow = target;
  label->offset = Vec3(0, 2, 0);
  auto* marker = world->CreateObject("Marker")->AddComponent<FollowTransform>();
  marker->transformToFollow = target;
  marker->FollowXOnly = true;
  Step();
  // The label takes the whole position plus its offset, (4, 7, 2) + (0, 2, 0). The marker follows
  // x alone, so its z is 0 and not the target's 2.
  EXPECT_EQ(label->GetTransform().Position(), Vec3(4, 9, 2));
  EXPECT_EQ(marker->GetTransform().Position(), Vec3(4, 9, 0));

  world->Destroy(target);
  Step(2);
  EXPECT_EQ(label->GetTransform().Position(), Vec3(4, 9, 2)) << "stays at its last place";
}

}  // namespace
}  // namespace flighttest
