/*
 * Sends press, drag and release events through a real application and checks where the joystick's
 * background and handle end up and which axis values it reports. Each test builds its own
 * StickScene, whose Send queues one event and runs one frame, so a check made right after it sees
 * that event handled. A gesture has to be sent in the order press, drag, release, because drags
 * are measured from the point of the press. Expected axes are the drag offset divided by the
 * background's radius of 50, with the length held to 1.
 */
#include "game/ui/floating_joystick.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::PointerEvent;
using engine::RectTransform;
using engine::Vector2;

// A stick whose touch area covers the left half of a 1000 × 500 screen, with a background of
// radius 50 and a handle in it; the background starts in the middle of the area.
struct StickScene {
  engine::Application app;
  RectTransform* area = nullptr;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  FloatingJoystick* stick = nullptr;
  int releases = 0;

  StickScene() {
    app.GetInput().SetScreenSize({1000, 500});
    engine::Scene& scene = app.ActiveScene();
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& areaObject = scene.CreateObject("Joystick", &canvas.GetTransform());
    area = &areaObject.AddComponent<RectTransform>();
    // With a zero size delta the rectangle is exactly what the anchors span: x from 0 to 500 and y
    // from 0 to 500 on this screen. Presses at x = 480 and x = 800 in the tests rely on that
    // border.
    area->SetAnchors({0, 0}, {0.5f, 1});
    area->SetSizeDelta({0, 0});
    stick = &areaObject.AddComponent<FloatingJoystick>();
    background = &scene.CreateObject("Background", &areaObject.GetTransform()).AddComponent<RectTransform>();
    background->SetSizeDelta({100, 100});
    background->Object().AddComponent<engine::Image>();
    handle = &scene.CreateObject("Handle", &background->Object().GetTransform()).AddComponent<RectTransform>();
    handle->SetSizeDelta({40, 40});
    handle->Object().AddComponent<engine::Image>();
    stick->SetBackground(background);
    stick->SetHandleRect(handle);
    stick->OnPointerUpEvent.AddListener([this] { ++releases; });
  }
  void Send(PointerEvent::Kind kind, Vector2 at) {
    app.GetInput().Queue(PointerEvent{kind, 1, at});
    app.RunFrames(1);
  }
  Vector2 BackgroundCentre() const { return background->ScreenRect().Center(); }
  void ExpectAxes(float h, float v) const {
    EXPECT_NEAR(stick->Horizontal(), h, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), v, 1e-4f);
  }
};

void ExpectPoint(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(FloatingJoystick, EveryPressMovesTheStickUnderTheFinger) {
  struct Case {
    const char* name;
    Vector2 press;
    Vector2 drag;  // offset from the press
    float h, v;
  };
  // The offset (25, 0) gives 25 / 50 = 0.5, and (30, 40) has length 50, so it gives 0.6 and 0.8 at
  // full tilt. The offset (0, 120) is longer than the radius and is cut to 1. The corner press at
  // (40, 20) leaves part of the background off the screen, which must not push its centre away
  // from the finger.
  const Case cases[] = {
      {"left edge", {10, 250}, {25, 0}, 0.5f, 0},
      {"bottom corner", {40, 20}, {0, -40}, 0, -0.8f},
      {"near the area's right edge", {480, 400}, {30, 40}, 0.6f, 0.8f},
      {"beyond the background", {200, 200}, {0, 120}, 0, 1},
  };
  StickScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Send(PointerEvent::Kind::Press, c.press);
    ExpectPoint(s.BackgroundCentre(), c.press);
    // The handle starts at the centre.
    s.ExpectAxes(0, 0);
    EXPECT_EQ(s.handle->AnchoredPosition(), Vector2::Zero());
    s.Send(PointerEvent::Kind::Drag, c.press + c.drag);
    s.ExpectAxes(c.h, c.v);
    // All cases share one scene, so the finger has to be lifted before the next case can press
    // again.
    s.Send(PointerEvent::Kind::Release, c.press + c.drag);
  }
}

TEST(FloatingJoystick, ReleaseCentresTheStickAndIsAnnounced) {
  StickScene s;
  s.Send(PointerEvent::Kind::Press, {150, 300});
  // The offset (40, 30) tilts the stick fully, so the zeros expected after the release are a real
  // change.
  s.Send(PointerEvent::Kind::Drag, {190, 330});
  EXPECT_EQ(s.releases, 0);
  s.Send(PointerEvent::Kind::Release, {190, 330});
  s.ExpectAxes(0, 0);
  EXPECT_EQ(s.stick->Direction(), Vector2::Zero());
  EXPECT_EQ(s.handle->AnchoredPosition(), Vector2::Zero());
  EXPECT_EQ(s.releases, 1);
  // Neither hidden nor moved back: it stays where the last press put it.
  ExpectPoint(s.BackgroundCentre(), {150, 300});
  EXPECT_TRUE(s.background->Object().ActiveInHierarchy());
  // A lifted finger's later drags move nothing.
  s.Send(PointerEvent::Kind::Drag, {250, 300});
  s.ExpectAxes(0, 0);
}

TEST(FloatingJoystick, PressesOutsideItsAreaLeaveItAlone) {
  StickScene s;
  const Vector2 start = s.BackgroundCentre();
  // The area ends at x = 500, so this whole gesture lies outside it, and its release must not be
  // announced either.
  s.Send(PointerEvent::Kind::Press, {800, 250});
  s.Send(PointerEvent::Kind::Drag, {850, 250});
  s.Send(PointerEvent::Kind::Release, {850, 250});
  ExpectPoint(s.BackgroundCentre(), start);
  s.ExpectAxes(0, 0);
  EXPECT_EQ(s.releases, 0);
}

TEST(FloatingJoystick, DragsKeepSteeringAfterTheFingerLeavesTheArea) {
  StickScene s;
  s.Send(PointerEvent::Kind::Press, {400, 250});
  s.Send(PointerEvent::Kind::Drag, {900, 250});
  s.ExpectAxes(1, 0);
  ExpectPoint(s.BackgroundCentre(), {400, 250});  // only presses move it
}

}  // namespace
