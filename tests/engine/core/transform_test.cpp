/*
 * Builds small object hierarchies in an Application's active scene and checks how world and local
 * poses follow from each other, then checks the quaternion operations by themselves. Expected
 * values are worked out by hand and compared through ExpectNear, since float rotations leave small
 * errors. Angles are in degrees, and an unrotated object faces +z.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Transform, ChildPoseComposesWithItsParent) {
  engine::Application app;
  auto& parent = app.ActiveScene().CreateObject("P");
  auto& child = app.ActiveScene().CreateObject("C", &parent.GetTransform());
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then the parent's position: (0, 0, 1) doubles to (0, 0,
  // 2), the yaw of 90 turns it to (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
  child.GetTransform().SetPosition({10, 4, 0});
  // The way back undoes these steps in reverse: (10, 4, 0) less the parent's position is (0, 4,
  // 0), which the yaw leaves alone and the scale halves.
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
  ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
  engine::Application app;
  auto& a = app.ActiveScene().CreateObject("A");
  auto& b = app.ActiveScene().CreateObject("B");
  a.GetTransform().SetPosition({5, 0, 0});
  b.GetTransform().SetPosition({1, 2, 3});
  b.GetTransform().SetParent(&a.GetTransform());
  ExpectNear(b.GetTransform().Position(), {1, 2, 3});
  ExpectNear(b.GetTransform().LocalPosition(), {-4, 2, 3});
  // With false the local numbers (-4, 2, 3) stay as they are and, without a parent, become the
  // world position.
  b.GetTransform().SetParent(nullptr, false);
  ExpectNear(b.GetTransform().Position(), {-4, 2, 3});
  EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
}

TEST(Transform, FindWalksChildNamesAndPaths) {
  engine::Application app;
  auto& root = app.ActiveScene().CreateObject("Root");
  auto& arm = app.ActiveScene().CreateObject("Arm", &root.GetTransform());
  auto& hand = app.ActiveScene().CreateObject("Hand", &arm.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("Arm/Hand"), &hand.GetTransform());
  // Each path part is looked up among direct children, so a grandchild needs its full path.
  EXPECT_EQ(root.GetTransform().Find("Hand"), nullptr);
  EXPECT_EQ(&hand.GetTransform().Root(), &root.GetTransform());
}

TEST(Quaternion, AxisConventions) {
  struct Case {
    const char* name;
    Quaternion q;
    Vector3 in, out;
  };
  const Case cases[] = {
      {"yaw turns +z toward +x", Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
      {"pitch tilts +z down", Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
      {"roll turns +x toward +y", Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
      {"look rotation faces its forward", Quaternion::LookRotation({1, 0, 1}), Vector3::Forward(),
       Vector3{1, 0, 1}.Normalized()},
      {"from-to", Quaternion::FromToRotation(Vector3::Up(), Vector3::Right()), Vector3::Up(), Vector3::Right()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(c.q * c.in, c.out);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // EulerAngles answers in 0 to 360, so a pitch of 350 must come back as 350 and not as -10.
  const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 0, 0}};
  for (Vector3 a : angles) {
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
    ExpectNear(Quaternion::Euler(a).EulerAngles(), a, 1e-2f);
  }
}

TEST(Quaternion, SlerpHalfwayAndAngle) {
  Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30), a), 30.0f, 1e-2f);
}

}  // namespace
