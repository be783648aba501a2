/*
 * Checks where the flight camera, its framing component and the transform follower end up after
 * the world has been stepped. A test places a target, hands it to the component and steps frames
 * of 1/50 s; it then compares positions, or projects world points to pixels with ScreenPointOf.
 * The fixture has already created the camera at height 15 and aimed it through SetPlayer, so most
 * tests begin by replacing that target. FlightCameraZoom is added only where framing is under
 * test.
 */
#include "FlightFixture.h"
#include "platform/render/Camera.h"

namespace flighttest {
namespace {

using bf::Vec3;

// Shares its name with the engine's lens type, which the tests therefore spell bf::Camera.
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
  // Straight pins the height at 15 for any target. High follows between 15 and clampMinHeight, so
  // 22 stays 22 and 40 is cut to 25. End follows up to clampMaxHeight, so 40 is cut to 32.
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
    // The cases share one camera, so each starts where the last one left it; 80 frames, 1.6 s,
    // must be enough to settle from there.
    Step(80);
    EXPECT_NEAR(CamPos().y, c.expectY, 1e-3f);
    EXPECT_NEAR(CamPos().x, 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(CamPos().z, kCameraZ) << "depth never changes";
  }
}

TEST_F(Camera, FramingKeepsTheFigureInTheFreeBandOfTheScreen) {
  // Whatever the tilt, a figure too low or too high for the band-held camera sits with the point
  // bottomMargin under its hips on the band's bottom (above the banner strip) or with the point
  // topMargin over them on its top: the lens shifts, the camera neither moves nor turns, and the
  // view keeps its size; a figure that fits stays framed as the camera has it.
  bf::Camera* lens = cameraObj->GetComponent<bf::Camera>();
  // Has to be set before the zoom component is added, because that takes its base from the lens.
  lens->fieldOfView = 30.0f;
  auto* zoom = cameraObj->AddComponent<FlightCameraZoom>();
  ASSERT_FLOAT_EQ(zoom->baseFieldOfView, 30.0f) << "taken from the camera";
  // Fractions of the screen height counted from the top, so the bottom of the band is the larger
  // number. A bannerRoom of 0.1 and an edgeGap of 0.02, for instance, would give a band from 0.02
  // to 0.88.
  const float bandBottom = 1.0f - zoom->bannerRoom - zoom->edgeGap, bandTop = zoom->edgeGap;
  bf::SceneObject* target = world->CreateObject("Target");
  cam()->lookAtTransform = target;
  level->heightType = HEIGHTTYPE::Straight;
  struct Case {
    float tiltDegrees, targetY;
    enum { Base, Low, High } expect;
  };
  // With the camera held at height 15 and no tilt, a target at 16 is near the centre and needs no
  // shift, 5 and -20 lie too low and 28 too high. The tilted rows move those limits.
  const Case cases[] = {{0, 16, Case::Base}, {0, 5, Case::Low},   {0, -20, Case::Low},  {-4, 1, Case::Low},
                        {-4, 18, Case::Base}, {6, 4, Case::Low},  {0, 28, Case::High}, {-4, 40, Case::High}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tiltDegrees << " target y " << c.targetY);
    cameraObj->GetTransform().SetEulerAngles(Vec3(c.tiltDegrees, 0, 0));
    target->GetTransform().SetPosition(Vec3(20.0f, c.targetY, 0.0f));
    Step(200);
    EXPECT_NEAR(CamPos().y, 15.0f, 1e-3f) << "the height band holds";
    EXPECT_NEAR(lens->fieldOfView, 30.0f, 0.05f) << "the view keeps its size";
    const float h = static_cast<float>(lens->PixelHeight());
    const float low = ScreenPointOf(Vec3(20.0f, c.targetY - zoom->bottomMargin, 0.0f)).y / h;
    const float top = ScreenPointOf(Vec3(20.0f, c.targetY + zoom->topMargin, 0.0f)).y / h;
    if (c.expect == Case::Base) {
      EXPECT_NEAR(lens->lensShift.y, 0.0f, 1e-3f);
    } else if (c.expect == Case::Low) {
      EXPECT_NEAR(low, bandBottom, 0.01f);
    } else {
      EXPECT_NEAR(top, bandTop, 0.01f);
    }
    // Holds in every case, not just for the edge that was pinned: both ends of the figure stay in
    // the band, give or take 0.01 of the height, 6 of 600 pixels.
    EXPECT_GE(top, bandTop - 0.01f);
    EXPECT_LE(low, bandBottom + 0.01f);
  }
}

TEST_F(Camera, FramingWidensOnlyWhereTheFigureCannotFit) {
  bf::Camera* lens = cameraObj->GetComponent<bf::Camera>();
  lens->fieldOfView = 20.0f;
  auto* zoom = cameraObj->AddComponent<FlightCameraZoom>();
  zoom->bottomMargin = 9.0f;
  zoom->topMargin = 4.0f;
  zoom->maxFieldOfView = 64.0f;
  bf::SceneObject* target = world->CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(5.0f, 10.0f, 0.0f));
  cam()->lookAtTransform = target;
  Step(200);
  const float h = static_cast<float>(lens->PixelHeight());
  // The margins add up to 9 + 4 = 13 units. From 30 units away a 20 degree view shows 2 * 30 *
  // tan(10°), about 10.6, and 25 degrees about 13.3, of which the banner and the gaps still take a
  // share.
  EXPECT_GT(lens->fieldOfView, 25.0f) << "13 units do not fit in a 20 degree view at this depth";
  // The target is at height 10, so its ends are 10 - 9 = 1 and 10 + 4 = 14. Both must touch the
  // band's edges, which shows the view widened no further than needed.
  EXPECT_NEAR(ScreenPointOf(Vec3(5.0f, 1.0f, 0.0f)).y / h, 1.0f - zoom->bannerRoom - zoom->edgeGap, 0.01f);
  EXPECT_NEAR(ScreenPointOf(Vec3(5.0f, 14.0f, 0.0f)).y / h, zoom->edgeGap, 0.01f);
  // Lowered while the view is already wider: it has to come back to 22 degrees although the figure
  // no longer fits, so the limit outranks the fit.
  zoom->maxFieldOfView = 22.0f;
  Step(200);
  EXPECT_NEAR(lens->fieldOfView, 22.0f, 0.05f) << "never past the limit";
}

TEST_F(Camera, ANewFigureIsFramedAtOnce) {
  // A retry or a new level builds a figure a whole level away from the last one: the camera and
  // its framing are on it in the very frame it is set, not a second later.
  bf::Camera* lens = cameraObj->GetComponent<bf::Camera>();
  cameraObj->AddComponent<FlightCameraZoom>();
  bf::SceneObject* far = world->CreateObject("Far");
  far->GetTransform().SetPosition(Vec3(300.0f, 18.0f, 0.0f));
  cam()->lookAtTransform = far;
  // Lets the camera settle near x = 300, so the switch below is a real jump.
  Step(100);
  bf::SceneObject* fresh = world->CreateObject("Fresh");
  fresh->GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  cam()->lookAtTransform = fresh;
  // A single frame on purpose: a camera gliding over from x = 300 would still be far from 0 and
  // fail the check.
  Step();
  EXPECT_NEAR(CamPos().x, 0.0f, 1e-3f);
  const bf::Vec2 p = ScreenPointOf(Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_GT(p.y, 0.0f);
  EXPECT_LT(p.y, 0.92f * static_cast<float>(lens->PixelHeight())) << "above the banner strip";
}

TEST_F(Camera, OffsetCapturedAtCreationIsKept) {
  bf::SceneObject* target = world->CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(0, 15, 0));
  bf::SceneObject* proto = world->CreatePrototype("Cam2");
  proto->GetTransform().SetPosition(Vec3(-5, 18, -20));
  proto->AddComponent<FlightCamera>()->lookAtTransform = target;
  bf::SceneObject* cam2 = world->Instantiate(*proto);
  // The offset is the camera's position less the target's at creation: (-5, 18, -20) - (0, 15, 0)
  // = (-5, 3, -20).
  EXPECT_EQ(cam2->GetComponent<FlightCamera>()->relCameraPos, Vec3(-5, 3, -20));
  target->GetTransform().SetPosition(Vec3(30, 15, 0));
  Step(80);
  // 30 - 5 = 25. The offset is added to the height before the band applies, so 15 + 3 = 18 is then
  // cut to 15.
  EXPECT_NEAR(cam2->GetTransform().Position().x, 25.0f, 1e-3f);
  EXPECT_NEAR(cam2->GetTransform().Position().y, 15.0f, 1e-3f) << "18 is above the straight band";
}

TEST_F(Camera, StopsWhereItIsWhenTheTargetGoes) {
  bf::SceneObject* target = world->CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(10, 15, 0));
  cam()->lookAtTransform = target;
  // Few frames, so the camera may still be on its way when the target is destroyed.
  Step(5);
  world->Destroy(target);
  Step();
  // Taken one frame after the target went; the exact comparison then allows no drift at all over
  // 20 frames.
  Vec3 at = CamPos();
  Step(20);
  EXPECT_EQ(CamPos(), at);
}

TEST_F(Camera, SetPlayerPointsTheCameraAtTheHips) {
  // No step is needed, as the fixture's SetUp has already called SetPlayer.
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
  // The label gets the full sum, (4, 7, 2) + (0, 2, 0).
  EXPECT_EQ(label->GetTransform().Position(), Vec3(4, 9, 2));
  // Only x comes from the target: the expected height 9 and depth 0 are not its 7 and 2, and no
  // offset was set here.
  EXPECT_EQ(marker->GetTransform().Position(), Vec3(4, 9, 0));

  world->Destroy(target);
  // Steps on without a target: the label must not fall back to the origin or to its bare offset.
  Step(2);
  EXPECT_EQ(label->GetTransform().Position(), Vec3(4, 9, 2)) << "stays at its last place";
}

}  // namespace
}  // namespace flighttest
