/*
 * Presses, drags and releases a pointer in a test scene and compares the stick's axes with the
 * finger's offset from the background's centre divided by its radius. The same fixture serves the
 * plain Joystick and a variant that moves its background on each press. A press starts the control
 * of the stick, and a release or disabling ends it and brings the axes back to zero. The handle's
 * position is checked along with the axes, since it is derived from them.
 */
#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::ExpectRect;
using testing::UiFixture;

// The game's kind of stick: the background jumps under the finger on every press.
class FloatingStick : public Joystick {
 public:
  int releases = 0;
  void OnPointerDown(const PointerEventData& e) override {
    // Must come before the base class handles the press. That way the offset is measured from the
    // moved background and a press alone gives zero axes.
    Background()->SetAnchoredPosition(ScreenPointToAnchoredPosition(e.position));
    Joystick::OnPointerDown(e);
  }
  void OnPointerUp(const PointerEventData& e) override {
    Joystick::OnPointerUp(e);
    ++releases;
  }
};

// A touch area over the left of the screen with a background of radius 50 centred in it and a
// handle in the background.
template <class Stick>
struct StickFixture : UiFixture {
  // These point at components that live in the fixture's scene. The constructor below fills them
  // in.
  RectTransform* area = nullptr;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  Stick* stick = nullptr;
  // The touch area starts at 100, 100 and is 200 wide and high, so its centre is 200, 200, where
  // the background sits too.
  static constexpr Vector2 CENTRE{200, 200};

  StickFixture() {
    area = &Widget("Joystick", {100, 100, 200, 200});
    stick = &area->Object().AddComponent<Stick>();
    engine::GameObject& backgroundObject = Object("Background", &area->Object());
    background = &backgroundObject.AddComponent<RectTransform>();
    background->SetSizeDelta({100, 100});
    background->Object().AddComponent<Image>();
    engine::GameObject& handleObject = Object("Handle", &background->Object());
    handle = &handleObject.AddComponent<RectTransform>();
    handle->SetSizeDelta({40, 40});
    handle->Object().AddComponent<Image>();
    // The stick does not look for its children by name here. Background and handle are handed to
    // it.
    stick->SetBackground(background);
    stick->SetHandleRect(handle);
  }
  // Checks Direction as well, so the two ways of reading the input cannot drift apart.
  void ExpectAxes(float h, float v, float tolerance = 1e-4f) {
    EXPECT_NEAR(stick->Horizontal(), h, tolerance);
    EXPECT_NEAR(stick->Vertical(), v, tolerance);
    EXPECT_NEAR(stick->Direction().x, h, tolerance);
    EXPECT_NEAR(stick->Direction().y, v, tolerance);
  }
};

using JoystickTest = StickFixture<Joystick>;
using FloatingStickTest = StickFixture<FloatingStick>;

TEST_F(JoystickTest, AxesFollowTheFingerFromTheBackgroundCentre) {
  Press(CENTRE);
  ExpectAxes(0, 0);
  // 25 of a radius of 50 is 0.5, and 40 downwards is -0.8. The later offset of 60, 80 has length
  // 100, twice the radius, so it is shortened to 0.6, 0.8.
  Drag(CENTRE + Vector2{25, 0});
  ExpectAxes(0.5f, 0);
  Drag(CENTRE + Vector2{0, -40});
  ExpectAxes(0, -0.8f);
  // Beyond the background the stick stays on the unit circle, in the finger's direction.
  Drag(CENTRE + Vector2{60, 80});
  ExpectAxes(0.6f, 0.8f);
  // The handle shows the stick: input × radius × handle range.
  EXPECT_NEAR(handle->AnchoredPosition().x, 30, 1e-3f);
  EXPECT_NEAR(handle->AnchoredPosition().y, 40, 1e-3f);
}

TEST_F(JoystickTest, DragThatStartedOnTheStickKeepsMovingItOutsideItsRectangle) {
  Press(CENTRE);
  Drag({900, 200});  // far right, outside the touch area
  ASSERT_FALSE(area->ContainsScreenPoint({900, 200}));
  ExpectAxes(1, 0);
  // The offset is 400 in both directions, so at unit length each axis is the square root of one
  // half.
  Drag({600, 600});  // off the top right
  ExpectAxes(std::sqrt(0.5f), std::sqrt(0.5f));
  Drag({200, 0});  // below the area
  ExpectAxes(0, -1);
}

TEST_F(JoystickTest, ReleaseReturnsTheAxesToZero) {
  Press(CENTRE);
  Drag(CENTRE + Vector2{-30, 20});
  Release(CENTRE + Vector2{-30, 20});
  ExpectAxes(0, 0);
  // The handle has to go back to the middle as well, or the picture would disagree with the axes.
  EXPECT_EQ(handle->AnchoredPosition(), Vector2::Zero());
  // Later drags of the lifted finger do not move it.
  Drag(CENTRE + Vector2{40, 0});
  ExpectAxes(0, 0);
}

TEST_F(JoystickTest, DisablingTheStickReturnsItsAxesToZero) {
  Press(CENTRE);
  Drag(CENTRE + Vector2{50, 0});
  // The finger is still down at this point. The drag that follows must not bring the disabled
  // stick back to life.
  stick->SetEnabled(false);
  ExpectAxes(0, 0);
  Drag(CENTRE + Vector2{50, 0});
  ExpectAxes(0, 0);
}

TEST_F(JoystickTest, DeadZoneRangeAndAxisOptionsShapeTheInput) {
  struct Case {
    const char* name;
    float deadZone, handleRange;
    Joystick::AxisOptions options;
    Vector2 offset;
    Vector2 axes;
    Vector2 handlePosition;
  };
  // With a radius of 50, the offset 5, 5 has length 0.14 and falls inside the dead zone of 0.2.
  // Past the zone the input is not rescaled: 15 gives 0.3. The handle range changes only the
  // picture, so a full push reads 1 while the handle moves 50 × 0.5 = 25. An axis that is switched
  // off is dropped from both the input and the handle.
  const Case cases[] = {
      {"inside the dead zone", 0.2f, 1, Joystick::AxisOptions::Both, {5, 5}, {0, 0}, {0, 0}},
      {"past the dead zone", 0.2f, 1, Joystick::AxisOptions::Both, {15, 0}, {0.3f, 0}, {15, 0}},
      {"half handle range", 0, 0.5f, Joystick::AxisOptions::Both, {50, 0}, {1, 0}, {25, 0}},
      {"horizontal only", 0, 1, Joystick::AxisOptions::Horizontal, {20, 40}, {0.4f, 0}, {20, 0}},
      {"vertical only", 0, 1, Joystick::AxisOptions::Vertical, {20, -40}, {0, -0.8f}, {0, -40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stick->SetDeadZone(c.deadZone);
    stick->SetHandleRange(c.handleRange);
    stick->SetAxisOptions(c.options);
    Press(CENTRE);
    Drag(CENTRE + c.offset);
    ExpectAxes(c.axes.x, c.axes.y);
    EXPECT_NEAR(handle->AnchoredPosition().x, c.handlePosition.x, 1e-3f);
    EXPECT_NEAR(handle->AnchoredPosition().y, c.handlePosition.y, 1e-3f);
    // Ends the press so that the next case starts from a stick at rest with its own settings.
    Release(CENTRE);
  }
}

TEST_F(JoystickTest, ScreenPointToAnchoredPositionPutsTheBackgroundPivotThere) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot;
  };
  const Case cases[] = {
      {"centred anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"bottom-left anchors", {0, 0}, {0, 0}, {0.5f, 0.5f}},
      {"corner pivot", {1, 0}, {1, 0}, {0, 1}},
      {"stretched anchors", {0.25f, 0}, {0.75f, 1}, {0.5f, 0.25f}},
  };
  // The last point lies outside the touch area, which spans 100 to 300 both ways, so the
  // conversion must not clamp to it.
  const Vector2 points[] = {{150, 120}, {290, 290}, {20, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    background->SetAnchors(c.anchorMin, c.anchorMax);
    background->SetPivot(c.pivot);
    for (Vector2 p : points) {
      // A round trip: the anchored position depends on anchors and pivot, so it is set and the
      // pivot is then read back in screen coordinates, where it has to equal the point asked for.
      background->SetAnchoredPosition(stick->ScreenPointToAnchoredPosition(p));
      Vector2 pivot;
      ASSERT_TRUE(background->TryGetScreenPivot(pivot));
      EXPECT_NEAR(pivot.x, p.x, 1e-3f);
      EXPECT_NEAR(pivot.y, p.y, 1e-3f);
    }
  }
}

TEST_F(FloatingStickTest, PressMovesTheBackgroundUnderTheFinger) {
  const Vector2 at{130, 260};
  Press(at);
  ExpectAxes(0, 0);
  // The background is 100 wide and high, so with its centre at 130, 260 its corner is at 80, 210.
  // The drag of 50 up then equals the radius and gives a full axis.
  ExpectRect(background->ScreenRect(), {80, 210, 100, 100});
  Drag(at + Vector2{0, 50});
  ExpectAxes(0, 1);
  Release(at + Vector2{0, 50});
  ExpectAxes(0, 0);
  EXPECT_EQ(stick->releases, 1);
  // The background stays where the last press put it.
  ExpectRect(background->ScreenRect(), {80, 210, 100, 100});
}

TEST_F(FloatingStickTest, PressesOutsideTheAreaDoNotReachTheStick) {
  Press({600, 250});
  Drag({650, 250});
  ExpectAxes(0, 0);
  // The press at x = 600 misses the area, which ends at 300, so the background keeps its first
  // place, 50 to each side of 200, 200.
  ExpectRect(background->ScreenRect(), {150, 150, 100, 100});
}

}  // namespace
}  // namespace engine
