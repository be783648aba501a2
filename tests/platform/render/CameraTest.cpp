/*
 * Checks the camera's mapping between world space and screen pixels, and which camera counts as
 * the main one. The fixture builds a world with one tagged camera on a 540 by 960 screen. The
 * tests place that camera, then compare projected points with values worked out by hand, or send
 * them back through the inverse mapping and expect the starting point. Screen size is static state
 * shared beyond a single test, so the fixture sets it before each one.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace bf {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    obj = world.CreateObject("Main Camera");
    obj->SetTag("MainCamera");
    cam = obj->AddComponent<Camera>();
  }
  // GoogleTest builds a new fixture per test, so each starts with its own world; obj and cam point
  // at things created through it and must not be used after obj is destroyed.
  World world;
  SceneObject* obj = nullptr;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, CentreOfTheScreenIsStraightAhead) {
  obj->GetTransform().SetPosition(Vec3(3, 15, -20));
  ExpectNear(cam->ScreenToWorldPoint(Vec3(270, 480, 20)), Vec3(3, 15, 0));
  Vec3 s = cam->WorldToScreenPoint(Vec3(3, 15, 0));
  EXPECT_NEAR(s.x, 270, 1e-3);
  EXPECT_NEAR(s.y, 480, 1e-3);
  EXPECT_NEAR(s.z, 20, 1e-3);
}

TEST_F(CameraTest, ScreenAxesFollowTheCamera) {
  // Origin top-left, y down: a point up and to the right of the view lands at small y, large x.
  obj->GetTransform().SetPosition(Vec3(0, 0, -10));
  Vec3 s = cam->WorldToScreenPoint(Vec3(1, 1, 0));
  EXPECT_GT(s.x, 270);
  EXPECT_LT(s.y, 480);
  // The top edge of the screen is at half the vertical field of view.
  float halfHeight = 10 * std::tan(30 * kDeg2Rad);
  ExpectNear(cam->ScreenToWorldPoint(Vec3(270, 0, 10)), Vec3(0, halfHeight, 0));
  // Half the width is half the height times the aspect: 10 * tan(30°) is about 5.77, times 540/960
  // gives about 3.25.
  ExpectNear(cam->ScreenToWorldPoint(Vec3(540, 480, 10)), Vec3(halfHeight * 540.0f / 960.0f, 0, 0));
}

TEST_F(CameraTest, RoundTripsThroughScreenSpace) {
  struct Case {
    Vec3 position;
    Vec3 euler;
    float fov;
    Vec3 world;
    Vec2 shift{0.0f};
  };
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}, 60, {2, -1, 5}},
      {{5, 15, -25}, {10, 0, 0}, 45, {8, 12, 0}},
      {{-3, 2, 4}, {-20, 35, 5}, 70, {1, 3, 12}},
      {{0, 30, 0}, {90, 0, 0}, 60, {1, 0, 2}},  // looking straight down
      {{2.7f, 15, -28}, {-4, 0, 0}, 46, {1, 1, 0}, {0.0f, -0.6f}},
      {{0, 0, -10}, {0, 0, 0}, 60, {-3, 4, 2}, {0.25f, 0.4f}},
  };
  for (const Case& c : cases) {
    // One camera serves all the cases, so every pass sets all four properties; otherwise a lens
    // shift or angle would carry over into the next case.
    obj->GetTransform().SetPosition(c.position);
    obj->GetTransform().SetEulerAngles(c.euler);
    cam->fieldOfView = c.fov;
    cam->lensShift = c.shift;
    Vec3 s = cam->WorldToScreenPoint(c.world);
    ASSERT_GT(s.z, 0) << "point should be in front";
    ExpectNear(cam->ScreenToWorldPoint(s), c.world);
    Vec3 hit;
    // The ray must not run parallel to this z-facing plane. Even looking straight down from (0,
    // 30, 0) it works, because the target (1, 0, 2) gives the ray some slope along z.
    ASSERT_TRUE(cam->ScreenPointToPlane(Vec2(s), c.world, Vec3(0, 0, 1), hit));
    ExpectNear(hit, c.world);
  }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndPassesThroughThePoint) {
  obj->GetTransform().SetPosition(Vec3(1, 2, -8));
  obj->GetTransform().SetEulerAngles(Vec3(5, -10, 0));
  Vec3 target(2.5f, 1.0f, 3.0f);
  Vec3 s = cam->WorldToScreenPoint(target);
  Ray r = cam->ScreenPointToRay(Vec2(s));
  EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
  // The near distance is measured along the view direction, so an off-centre ray starts farther
  // than nearClipPlane from the camera itself.
  EXPECT_NEAR(glm::dot(r.origin - obj->GetTransform().Position(), obj->GetTransform().Forward()),
              cam->nearClipPlane, 1e-4f);
  // With a unit direction, the dot product gives the ray parameter closest to the target; the
  // point there equals the target only if the ray really passes through it.
  float along = glm::dot(target - r.origin, r.direction);
  ExpectNear(r.GetPoint(along), target);
}

TEST_F(CameraTest, PlaneQueriesRejectParallelAndBehind) {
  obj->GetTransform().SetPosition(Vec3(0, 5, -10));
  Vec3 hit(0);
  // The centre ray runs along +z, parallel to a horizontal plane.
  EXPECT_FALSE(cam->ScreenPointToPlane(Vec2(270, 480), Vec3(0, 5, 0), Vec3(0, 1, 0), hit));
  // The plane z = -20 lies behind the camera.
  EXPECT_FALSE(cam->ScreenPointToPlane(Vec2(270, 480), Vec3(0, 0, -20), Vec3(0, 0, 1), hit));
  Vec3 p = cam->ScreenToWorldPointOnZPlane(Vec2(100, 200), 4.0f);
  EXPECT_NEAR(p.z, 4.0f, 1e-4f);
  Vec3 back = cam->WorldToScreenPoint(p);
  EXPECT_NEAR(back.x, 100, 1e-2);
  EXPECT_NEAR(back.y, 200, 1e-2);
}

TEST_F(CameraTest, FollowsTheScreenSizeAndAnOverride) {
  obj->GetTransform().SetPosition(Vec3(0, 0, -10));
  Screen::SetSize(1080, 1920);
  // The world origin is straight ahead, so it lands at half the new width, 1080 / 2, without any
  // call on the camera.
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0)).x, 540, 1e-3);
  cam->SetPixelSize(200, 100);
  EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0)).y, 50, 1e-3);
  Screen::SetSize(540, 960);
}

TEST_F(CameraTest, ViewProjectionAgreesWithTheScreenMath) {
  // What is drawn is where the screen math says, with or without a shifted lens.
  obj->GetTransform().SetPosition(Vec3(4, 10, -18));
  obj->GetTransform().SetEulerAngles(Vec3(12, 8, 0));
  const Vec3 world(6, 7, 2);
  for (const Vec2 shift : {Vec2(0.0f), Vec2(0.1f, -0.45f)}) {
    SCOPED_TRACE(testing::Message() << "shift " << shift.x << ", " << shift.y);
    cam->lensShift = shift;
    Vec4 clip = cam->ViewProjectionMatrix() * Vec4(world, 1);
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec3 s = cam->WorldToScreenPoint(world);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, s.x, 1e-2);
    // Clip space y points up and screen y down, hence the flip: ndc.y of 1 gives row 0, and -1
    // gives row 960.
    EXPECT_NEAR((1 - ndc.y) * 0.5f * 960, s.y, 1e-2);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
  }
}

TEST_F(CameraTest, AShiftedLensMovesThePictureNotTheCamera) {
  // Shifted up by a quarter of the height, a point that was a quarter of the screen above the
  // centre is in the centre; the depth of every point stays.
  obj->GetTransform().SetPosition(Vec3(0, 5, -20));
  // Row 240 is 240 pixels above the centre row 480; a shift of 0.25 times the height 960 moves it
  // down by just that much.
  const Vec3 p = cam->ScreenToWorldPoint(Vec3(270, 240, 20));
  cam->lensShift = Vec2(0.0f, 0.25f);
  const Vec3 s = cam->WorldToScreenPoint(p);
  EXPECT_NEAR(s.x, 270, 1e-2);
  EXPECT_NEAR(s.y, 480, 1e-2);
  EXPECT_NEAR(s.z, 20, 1e-3);
  ExpectNear(obj->GetTransform().Position(), Vec3(0, 5, -20));
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
  SceneObject* other = world.CreateObject("Other");
  Camera* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  obj->SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  obj->SetActive(true);
  EXPECT_EQ(Camera::Main(), cam);
  // The second camera is still disabled here, so no candidate remains once the tagged one is
  // destroyed.
  world.DestroyImmediate(obj);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace bf
