/*
 * Drives the player's input component with simulated touches on the on-screen stick and buttons
 * and checks what comes out. The stick tests compare the movement direction with the camera's yaw
 * and the strength with the length of the stick vector. The button tests count attack and jump
 * events while input is switched on and off, while buttons are hidden, replaced or destroyed, and
 * while the component itself is disabled. Scenes are built fresh inside the tests, so counters and
 * listeners do not carry over. Within a test, the order of press, state change and release decides
 * the result.
 */
#include "game/player/player_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/object_names.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"
#include "tests/support/input_fixture.h"

namespace input_tests {
namespace {

// The horizontal direction a camera with this yaw calls (x, z): (x, 0, z) turned by the yaw.
Vector3 Heading(float yawDegrees, float x, float z) {
  // A yaw of 90 turns forward (0, 0, 1) into (1, 0, 0), the value that the turned camera case
  // below writes out by hand.
  return engine::Quaternion::Euler(0, yawDegrees, 0) * Vector3{x, 0, z};
}

TEST(PlayerInputStick, ReleasedStickGivesNoDirectionAndNoStrength) {
  InputScene s;
  EXPECT_EQ(s.input->GetMovementDirection(), Vector3::Zero());
  EXPECT_EQ(s.input->GetJoystickDirectionNormalized(), 0);
  // The stick is moved before it is lifted, so the zeros below must come from the release and not
  // from a stick that was never touched.
  s.Stick(0.3f, 0.9f);
  s.LiftStick();
  EXPECT_EQ(s.input->GetMovementDirection(), Vector3::Zero());
  EXPECT_EQ(s.input->GetJoystickDirectionNormalized(), 0);
}

TEST(PlayerInputStick, DirectionIsTheCamerasHorizontalHeadingAtUnitLength) {
  struct Case {
    const char* name;
    float pitch, yaw;  // the camera's, degrees
    float h, v;        // the stick
    Vector3 direction;
    float strength;
  };
  // Strength is the stick's length, and direction is its unit vector turned by the yaw: (0.3, 0.4)
  // has length 0.5 and points along (0.6, 0.8) before the 30 degree turn. The pitched cases catch
  // a direction that is flattened but not brought back to unit length: at a pitch of 80 only about
  // 0.17 of the forward vector is horizontal.
  const Case cases[] = {
      {"level camera, half up", 0, 0, 0, 0.5f, {0, 0, 1}, 0.5f},
      {"turned camera, half up", 0, 90, 0, 0.5f, {1, 0, 0}, 0.5f},
      {"looking down, half up", 35, 45, 0, 0.5f, Heading(45, 0, 1), 0.5f},
      {"looking up, half up", -25, -120, 0, 0.5f, Heading(-120, 0, 1), 0.5f},
      {"steeply down, half up", 80, 200, 0, 0.5f, Heading(200, 0, 1), 0.5f},
      {"looking down, full right", 35, 45, 1, 0, Heading(45, 1, 0), 1},
      {"looking down, quarter back", 35, 45, 0, -0.25f, Heading(45, 0, -1), 0.25f},
      {"level camera, diagonal", 0, 30, 0.3f, 0.4f, Heading(30, 0.6f, 0.8f), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputScene s;
    s.camera->GetTransform().SetEulerAngles({c.pitch, c.yaw, 0});
    s.Stick(c.h, c.v);
    const Vector3 d = s.input->GetMovementDirection();
    ExpectVector(d, c.direction, 1e-3f);
    EXPECT_NEAR(d.Magnitude(), 1, 1e-5f);
    EXPECT_EQ(d.y, 0);
    EXPECT_NEAR(s.input->GetJoystickDirectionNormalized(), c.strength, 1e-3f);
  }
}

TEST(PlayerInputStick, StrengthStopsAtOne) {
  InputScene s;
  // The vector (1.5, 1.5) is about 2.12 long. Its strength is cut to 1, while its direction stays
  // the plain diagonal.
  s.Stick(1.5f, 1.5f);
  EXPECT_NEAR(s.input->GetJoystickDirectionNormalized(), 1, 1e-5f);
  ExpectVector(s.input->GetMovementDirection(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)}, 1e-3f);
}

TEST(PlayerInputStick, WithTheFollowCameraLiveStickUpMovesTheWayTheViewLooks) {
  InputScene s(true);
  // Turn the view first, so the camera's heading is not a world axis.
  Vector2 at{InputScene::WIDTH * 0.7f, InputScene::HEIGHT * 0.5f};
  s.Press(at, 0);
  for (int i = 0; i < 3; ++i) s.Drag(at += Vector2{50, 0}, 0);
  s.Release(at, 0);
  s.app.RunFrames(2);
  // The brain holds the main camera behind and above the player, looking down at it.
  const Vector3 forward = s.camera->GetTransform().Forward();
  // These two checks guard the setup: without a downward tilt the flattening below would prove
  // nothing, and with a heading along world z a direction that ignored the camera would pass too.
  ASSERT_LT(forward.y, -0.1f);
  ASSERT_GT(std::fabs(forward.x), 0.5f);
  s.Stick(0, 0.5f);
  const Vector3 flat = Vector3{forward.x, 0, forward.z}.Normalized();
  ExpectVector(s.input->GetMovementDirection(), flat, 1e-3f);
  EXPECT_NEAR(s.input->GetJoystickDirectionNormalized(), 0.5f, 1e-3f);
}

TEST(PlayerInputStick, WithoutControlsThereIsNoMovement) {
  engine::Application app;
  auto& input = app.ActiveScene().CreateObject("Player").AddComponent<Kelvane::Player::PlayerInput>();
  // The component has been given no camera, stick or buttons, so these calls must cope with the
  // missing references.
  input.EnableMoveInput();
  input.ShowAttackButton();
  input.HideAttackButton();
  EXPECT_EQ(input.GetMovementDirection(), Vector3::Zero());
  EXPECT_EQ(input.GetJoystickDirectionNormalized(), 0);
}

TEST(PlayerInputButtons, InputStartsInactive) {
  InputScene s;
  EXPECT_FALSE(s.input->IsInputActive());
  s.input->EnableMoveInput();
  EXPECT_TRUE(s.input->IsInputActive());
  s.input->DisableMoveInput();
  EXPECT_FALSE(s.input->IsInputActive());
}

// Activity is set separately for the press and the release, because each event is judged by the
// state at its own moment. An attack gives a down at the press and an up at the release; a jump
// gives its single click at the release, so only the second flag matters for it.
TEST(PlayerInputButtons, PressesCountOnlyWhileInputIsActive) {
  struct Case {
    const char* name;
    const char* control;
    bool activeAtPress, activeAtRelease;
    int downs, ups, jumps;
  };
  const Case cases[] = {
      {"attack while active", content::ObjectNames::ATTACK, true, true, 1, 1, 0},
      {"attack while inactive", content::ObjectNames::ATTACK, false, false, 0, 0, 0},
      // Input came back while the finger was held: the release counts without a down.
      {"attack released after input returned", content::ObjectNames::ATTACK, false, true, 0, 1, 0},
      {"attack held as input ended", content::ObjectNames::ATTACK, true, false, 1, 0, 0},
      {"jump while active", content::ObjectNames::JUMP, true, true, 0, 0, 1},
      {"jump while inactive", content::ObjectNames::JUMP, false, false, 0, 0, 0},
      // The click comes on release.
      {"jump released after input returned", content::ObjectNames::JUMP, false, true, 0, 0, 1},
      {"jump released after input ended", content::ObjectNames::JUMP, true, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputScene s;
    // The attack button starts hidden and cannot be found on screen in that state, so it has to be
    // shown before its centre is looked up.
    s.input->ShowAttackButton();
    const Vector2 at = s.Centre(c.control);
    if (c.activeAtPress) s.input->EnableMoveInput();
    s.Press(at);
    // The state changes while the finger is still down, between the two events under test.
    if (c.activeAtRelease) s.input->EnableMoveInput();
    else s.input->DisableMoveInput();
    s.Release(at);
    EXPECT_EQ(s.downs, c.downs);
    EXPECT_EQ(s.ups, c.ups);
    EXPECT_EQ(s.jumps, c.jumps);
    // Dropped presses are not queued: nothing arrives later either.
    s.input->EnableMoveInput();
    s.app.RunFrames(3);
    // Comparing the sums is enough here, since the counts were checked one by one above and can
    // only grow.
    EXPECT_EQ(s.downs + s.ups + s.jumps, c.downs + c.ups + c.jumps);
  }
}

TEST(PlayerInputButtons, JumpClicksOnlyWhenLiftedOverTheButton) {
  InputScene s;
  s.input->EnableMoveInput();
  const Vector2 jump = s.Centre(content::ObjectNames::JUMP);
  s.Press(jump);
  // Lifting in the middle of the screen cancels the click. In the second gesture the pointer
  // leaves as well but comes back to a point 20 units off the centre on both axes, and that
  // counts.
  s.Drag({InputScene::WIDTH * 0.5f, 900});
  s.Release({InputScene::WIDTH * 0.5f, 900});
  EXPECT_EQ(s.jumps, 0);
  s.Press(jump);
  s.Drag({InputScene::WIDTH * 0.5f, 900});
  s.Drag(jump + Vector2{20, -20});
  s.Release(jump + Vector2{20, -20});
  EXPECT_EQ(s.jumps, 1);
}

TEST(PlayerInputButtons, HiddenAttackButtonTakesNoPointerEvents) {
  InputScene s;
  s.input->EnableMoveInput();
  EXPECT_FALSE(s.ui.attackButton->Object().ActiveSelf()) << "hidden until attack mode";
  EXPECT_FALSE(s.Find(content::ObjectNames::ATTACK).has_value());
  // The place is read from the transform, because the lookup by name finds nothing while the
  // button is hidden.
  const engine::Rect rect = s.ui.attackButton->GetComponent<engine::RectTransform>()->ScreenRect();
  s.Tap(rect.Center());
  EXPECT_EQ(s.downs + s.ups, 0);

  s.input->ShowAttackButton();
  // The shown button has the same centre as the rectangle tapped above, so that tap was ignored
  // because the button was hidden and not because it missed.
  EXPECT_NEAR(s.Centre(content::ObjectNames::ATTACK).x, rect.Center().x, 1e-3f);
  EXPECT_NEAR(s.Centre(content::ObjectNames::ATTACK).y, rect.Center().y, 1e-3f);
  s.Press(rect.Center());
  EXPECT_EQ(s.downs, 1);
  // Hidden while held: the release never reaches it.
  s.input->HideAttackButton();
  s.Release(rect.Center());
  EXPECT_EQ(s.ups, 0);
}

TEST(PlayerInputButtons, ListensOnlyWhileEnabledAndOnceAfterEveryEnable) {
  InputScene s;
  s.input->EnableMoveInput();
  s.input->ShowAttackButton();
  auto* attack = s.ui.attackButton;
  auto* jump = s.ui.jumpButton;
  s.input->SetEnabled(false);
  EXPECT_EQ(attack->OnButtonDown.Count(), 0u);
  EXPECT_EQ(attack->OnButtonUp.Count(), 0u);
  EXPECT_EQ(jump->OnClick.Count(), 0u);
  // Input is still active and both buttons are visible, so only the removed listeners can explain
  // the zeros.
  s.Tap(s.Centre(content::ObjectNames::ATTACK));
  s.Tap(s.Centre(content::ObjectNames::JUMP));
  EXPECT_EQ(s.downs + s.ups + s.jumps, 0);

  // A listener left behind by a disable, or added twice by an enable, would raise the counts below
  // above one and make a single tap count several times.
  for (int i = 0; i < 3; ++i) {
    s.input->SetEnabled(true);
    s.input->SetEnabled(false);
  }
  s.input->SetEnabled(true);
  EXPECT_EQ(attack->OnButtonDown.Count(), 1u);
  EXPECT_EQ(attack->OnButtonUp.Count(), 1u);
  EXPECT_EQ(jump->OnClick.Count(), 1u);
  s.Tap(s.Centre(content::ObjectNames::ATTACK));
  s.Tap(s.Centre(content::ObjectNames::JUMP));
  EXPECT_EQ(s.downs, 1);
  EXPECT_EQ(s.ups, 1);
  EXPECT_EQ(s.jumps, 1);
}

TEST(PlayerInputButtons, ButtonsGivenWhileEnabledMoveTheSubscription) {
  InputScene s;
  auto* attack = s.ui.attackButton;
  auto& other = s.app.ActiveScene().CreateObject("OtherAttack").AddComponent<Kelvane::UI::CustomButton>();
  // The swap happens while the component is enabled: the old button must lose its listener and the
  // new one gain it at once, without doubling the listener on the jump button.
  s.input->SetAttackButton(&other);
  EXPECT_EQ(attack->OnButtonDown.Count(), 0u);
  EXPECT_EQ(other.OnButtonDown.Count(), 1u);
  EXPECT_EQ(s.ui.jumpButton->OnClick.Count(), 1u);
}

TEST(PlayerInputButtons, SurvivesItsButtonsBeingDestroyed) {
  InputScene s;
  s.ui.canvas->Object().Destroy();
  s.app.RunFrames(1);
  // Disabling removes listeners and enabling adds them, so both steps touch the button references
  // after the canvas is gone.
  s.input->SetEnabled(false);
  s.input->SetEnabled(true);
  s.input->ShowAttackButton();
  EXPECT_EQ(s.input->GetMovementDirection(), Vector3::Zero());
}

}  // namespace
}  // namespace input_tests
