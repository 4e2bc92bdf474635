/*
 * Checks the renderer's arithmetic without a GL context. The projection is compared with the
 * engine camera's own screen mapping, the normal matrix is checked by the perpendicularity it must
 * preserve, and the UTF-8 decoder is run over valid and broken byte sequences.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/play/render/mat4.h"
#include "app/play/render/utf8.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"

namespace play {
namespace {

using engine::Vector3;

// The projection the renderer draws with puts points where the engine's camera says they are.
TEST(RenderProjection, MatchesTheCameraOnScreen) {
  struct Case {
    const char* name;
    Vector3 eye, target;
    float fov;
    Vector3 point;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, {0, 0, 1}, 60, {0.5f, -0.3f, 6}},
      {"looking down at a level", {0, 12, -10}, {0, 0, 4}, 50, {3, 0, 2}},
      {"turned and narrow", {5, 1, 5}, {-4, 2, 1}, 30, {-3, 1.5f, 2}},
      {"off to a side", {0, 2, 0}, {1, 2, 0}, 75, {6, 3, 2}},
  };
  engine::Application app;
  // Sets the aspect ratio, and must agree with the 1280 and 720 that scale the results below.
  app.GetInput().SetScreenSize({1280, 720});
  auto& camera = app.ActiveScene().CreateObject("Camera").AddComponent<engine::Camera>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera.GetTransform().SetPosition(c.eye);
    camera.GetTransform().LookAt(c.target);
    camera.SetFieldOfView(c.fov);
    const engine::Transform& t = camera.GetTransform();
    // Points are column vectors, so the view on the right applies first.
    const Mat4 vp = Mat4::Perspective(c.fov, camera.Aspect(), camera.NearClip(), camera.FarClip()) *
                    Mat4::View(t.Position(), t.Rotation());
    float clip[4] = {0, 0, 0, 0};
    const float in[4] = {c.point.x, c.point.y, c.point.z, 1};
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) clip[row] += vp.At(row, k) * in[k];
    // Keeps the divisions below valid: w is positive only for a point in front of the camera.
    ASSERT_GT(clip[3], 0);
    const Vector3 expected = camera.WorldToScreenPoint(c.point);
    // Maps -1 to 1 onto the width, so 0 lands on 640. The height needs no flip, as both sides
    // count y upwards.
    EXPECT_NEAR((clip[0] / clip[3] * 0.5f + 0.5f) * 1280, expected.x, 0.05f);
    EXPECT_NEAR((clip[1] / clip[3] * 0.5f + 0.5f) * 720, expected.y, 0.05f);
    EXPECT_NEAR(clip[3], expected.z, 1e-3f);  // w is the distance along the view
    EXPECT_GT(clip[2] / clip[3], -1.0f);
    EXPECT_LT(clip[2] / clip[3], 1.0f);
  }
}

TEST(RenderProjection, NormalMatrixKeepsNormalsPerpendicularUnderStretch) {
  const Mat4 m = Mat4::TRS({1, 2, 3}, engine::Quaternion::Euler(10, 30, 0), {4, 1, 0.5f});
  // A surface spanned by two model directions; its transformed normal stays perpendicular to both.
  const Vector3 a{1, 1, 0}, b{0, 1, 1};
  const Vector3 n = Vector3::Cross(a, b);
  float nm[9];
  m.NormalMatrix(nm);
  // The nine values are stored column by column. Taking the stretch alone, n = (1, -1, 1) and a
  // becomes (4, 1, 0): scaling n the same way gives a dot product of 15, while dividing by the
  // scale gives (0.25, -1, 2) and 0.
  const Vector3 tn{nm[0] * n.x + nm[3] * n.y + nm[6] * n.z, nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
                   nm[2] * n.x + nm[5] * n.y + nm[8] * n.z};
  EXPECT_NEAR(Vector3::Dot(tn, m.TransformDirection(a)), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(tn, m.TransformDirection(b)), 0, 1e-4f);
}

TEST(RenderText, DecodesUtf8CodePoints) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"ascii", "Ab", {U'A', U'b'}},
      {"latin-1 accents", "\xC3\xA9\xC3\xBF", {0xE9, 0xFF}},
      {"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x99\x82", {0x20AC, 0x1F642}},
      {"cut short at the end", "a\xC3", {U'a', 0xFFFD}},
      {"stray continuation byte", "\x80z", {0xFFFD, U'z'}},
      {"lead byte without continuation", "\xE2(z", {0xFFFD, U'(', U'z'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char32_t> decoded;
    // NextCodePoint advances i itself, so it must move on even over a bad byte or the loop would
    // not end. After the lone 0xE2 it yields U+FFFD and resumes at the bracket, which is kept.
    for (size_t i = 0; i < c.text.size();) decoded.push_back(NextCodePoint(c.text, i));
    EXPECT_EQ(decoded, c.expected);
  }
}

}  // namespace
}  // namespace play
