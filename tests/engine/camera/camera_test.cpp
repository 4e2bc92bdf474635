/*
 * Checks the camera's conversions between world, screen and viewport space, and the rule that
 * picks the main camera. The fixture sets a 1600 by 900 screen before it creates the camera, so
 * the pixel values in the tests belong to that size. The projection tests first pose the camera
 * with Place, then compare its answers with axes, angles and positions taken from its transform.
 * The last test toggles several cameras in one scene and asks after each change which one is
 * found.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/application.h"

namespace engine {
namespace {

// Compares each component by itself, so a failure tells which axis is off. The default tolerance
// suits directions and small positions; pixel comparisons pass a wider one, because floats near
// 1600 carry larger rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraFixture : ::testing::Test {
  Application app;
  Camera* camera = nullptr;

  void SetUp() override {
    app.GetInput().SetScreenSize({1600, 900});
    camera = &app.ActiveScene().CreateObject("Main Camera").AddComponent<Camera>();
  }
  void Place(Vector3 position, Vector3 eulerDegrees) {
    camera->GetTransform().SetPositionAndRotation(position, Quaternion::Euler(eulerDegrees));
  }
};

TEST_F(CameraFixture, RayThroughScreenCentreRunsAlongForward) {
  struct Case {
    const char* name;
    Vector3 position;
    Vector3 euler;
  };
  const Case cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}},
      {"turned right", {3, 2, -5}, {0, 90, 0}},
      {"looking down and left", {-1, 10, 4}, {30, -135, 0}},
      {"rolled", {0, 1, 0}, {-20, 45, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.position, c.euler);
    const Vector3 forward = camera->GetTransform().Forward();
    // The aim code uses integer halves of the screen; the exact centre is the same here.
    const Ray ray = camera->ScreenPointToRay(Vector3{800, 450, 0});
    ExpectNear(ray.direction, forward);
    // The ray starts on the near plane, not at the camera itself. Through the screen centre that
    // point lies exactly NearClip along forward.
    ExpectNear(ray.origin, c.position + forward * camera->NearClip());
  }
}

TEST_F(CameraFixture, ScreenEdgesLieOnTheFieldOfView) {
  Place({1, 2, 3}, {10, 20, 0});
  camera->SetFieldOfView(50);
  const Vector3 forward = camera->GetTransform().Forward();
  const float halfVertical = 25;
  // The field of view is vertical; the horizontal half angle follows from scaling its tangent by
  // the aspect ratio, not the angle itself: tan 25° is about 0.466, times 16/9 is 0.829, which
  // gives about 39.7°.
  const float halfHorizontal = std::atan(std::tan(25 * Mathf::DEG_TO_RAD) * 1600.0f / 900.0f) * Mathf::RAD_TO_DEG;
  // An angle has no sign, so the top edge (y 900) and the bottom edge (y 0) both give 25. The dot
  // products further down tell the sides apart.
  EXPECT_NEAR(Vector3::Angle(forward, camera->ScreenPointToRay(Vector2{800, 900}).direction), halfVertical, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(forward, camera->ScreenPointToRay(Vector2{800, 0}).direction), halfVertical, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(forward, camera->ScreenPointToRay(Vector2{0, 450}).direction), halfHorizontal, 1e-3f);
  // Up on screen is up for the camera, right is right.
  EXPECT_GT(Vector3::Dot(camera->ScreenPointToRay(Vector2{800, 900}).direction, camera->GetTransform().Up()), 0);
  EXPECT_GT(Vector3::Dot(camera->ScreenPointToRay(Vector2{1600, 450}).direction, camera->GetTransform().Right()), 0);
}

TEST_F(CameraFixture, WorldAndScreenPointsRoundTrip) {
  Place({4, 1, -2}, {-15, 60, 0});
  // The z of a screen point is its depth in front of the camera. The points take in the centre,
  // two opposite corners and an uneven spot, each at another depth.
  const Vector3 screenPoints[] = {{800, 450, 10}, {0, 0, 1}, {1600, 900, 25}, {123, 777, 3.5f}};
  for (const Vector3& s : screenPoints) {
    const Vector3 world = camera->ScreenToWorldPoint(s);
    ExpectNear(camera->WorldToScreenPoint(world), s, 2e-3f);
    // The world point lies on the ray through the same screen point.
    const Ray ray = camera->ScreenPointToRay(Vector2{s.x, s.y});
    const Vector3 toWorld = world - ray.origin;
    EXPECT_NEAR(Vector3::Angle(toWorld, ray.direction), 0, 0.05f);
  }
  // A point behind the camera still gets a result; only the negative z tells it from one in front.
  const Vector3 behind = camera->GetTransform().Position() - camera->GetTransform().Forward() * 5;
  EXPECT_LT(camera->WorldToScreenPoint(behind).z, 0);
}

TEST_F(CameraFixture, ViewportSpansTheScreen) {
  Place({0, 0, 0}, {0, 0, 0});
  // Viewport x and y run from 0 to 1 across the screen while z stays the depth, so a point 7
  // straight ahead maps to (0.5, 0.5, 7).
  ExpectNear(camera->WorldToViewportPoint({0, 0, 7}), {0.5f, 0.5f, 7});
  const Vector3 corner = camera->ViewportToWorldPoint({1, 1, 2});
  ExpectNear(camera->WorldToScreenPoint(corner), {1600, 900, 2}, 2e-3f);
  EXPECT_EQ(camera->PixelWidth(), 1600);
  EXPECT_EQ(camera->PixelHeight(), 900);
}

TEST_F(CameraFixture, MainIsTheFirstActiveEnabledMainCamera) {
  Scene& scene = app.ActiveScene();
  // The fixture's camera stays enabled and is the oldest, so it would win every search below if it
  // kept its main flag.
  camera->SetMain(false);
  auto& off = scene.CreateObject("Off");
  auto& offCamera = off.AddComponent<Camera>();
  off.SetActive(false);
  auto& disabled = scene.CreateObject("Disabled").AddComponent<Camera>();
  disabled.SetEnabled(false);
  // Three cameras exist, but one is not main, one sits on an inactive object and one is disabled;
  // each reason alone rules a camera out.
  EXPECT_EQ(Camera::FindMain(app), nullptr);
  auto& main = scene.CreateObject("Main").AddComponent<Camera>();
  EXPECT_EQ(Camera::FindMain(app), &main);
  EXPECT_EQ(Camera::Main(), &main);
  // This object was created before "Main", so its camera takes over as soon as it is enabled
  // again.
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::FindMain(app), &disabled);
  // Scene order, not the order cameras came: one added later to an older object comes first.
  off.SetActive(true);
  EXPECT_EQ(Camera::FindMain(app), &offCamera);
  // The fixture's object now carries two cameras. The first is still not main, so the search
  // passes it and finds the new one.
  auto& late = camera->Object().AddComponent<Camera>();
  EXPECT_EQ(Camera::FindMain(app), &late);
  late.Destroy();
  off.Destroy();
  app.RunFrames(1);
  EXPECT_EQ(Camera::FindMain(app), &disabled) << "destroyed cameras are no longer found";
}

}  // namespace
}  // namespace engine
