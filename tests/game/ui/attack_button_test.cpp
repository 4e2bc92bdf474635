/*
 * Checks that a finger on the attack button turns the view by the same amounts as a finger on the
 * view area, while the button also raises its own press and release events. RunFinger plays one
 * gesture on either control and takes a Snapshot after each event; the main test plays the same
 * moves in two separate scenes and compares the snapshots step by step. The other tests cover what
 * a release does and the order of events from a plain button.
 */
#include "game/ui/custom_attack_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/object_names.h"
#include "engine/camera/free_look_camera.h"
#include "engine/math/quaternion.h"
#include "game/camera/cameras_switcher.h"
#include "tests/support/input_fixture.h"

namespace input_tests {
namespace {

// What the view looks like after a finger event.
struct View {
  float horizontal, vertical;
  float xAxis, yAxis;
  engine::Quaternion player;
};

// Reads the rotator, the follow camera and the player's transform together, so a turn that reaches
// one but not the others shows up in the comparison.
View Snapshot(const InputScene& s) {
  return {s.ui.rotator->CurrentHorizontalRotation(), s.ui.rotator->CurrentVerticalRotation(),
          s.rig.followCamera->XAxis().value, s.rig.followCamera->YAxis().value,
          s.playerObject->GetTransform().Rotation()};
}

// One finger on `control` (the view area at the point where the simulator's drags begin, or the
// attack button): press, the moves, release at the last point; the view after every event.
std::vector<View> RunFinger(InputScene& s, bool onAttackButton, const std::vector<Vector2>& moves) {
  Vector2 at = onAttackButton ? s.Centre(content::ObjectNames::ATTACK)
                              : Vector2{InputScene::WIDTH * 0.7f, InputScene::HEIGHT * 0.5f};
  std::vector<View> views;
  s.Press(at);
  views.push_back(Snapshot(s));
  for (Vector2 move : moves) {
    // The moves are offsets from the last point, added up as they go: after {12, 0} and {30, 8}
    // the finger is at the start plus {42, 8}.
    s.Drag(at += move);
    views.push_back(Snapshot(s));
  }
  s.Release(at + Vector2{7, -3});  // fingers move a little as they lift
  views.push_back(Snapshot(s));
  return views;
}

TEST(CustomAttackButton, DraggingItTurnsTheViewExactlyAsTheViewAreaDoes) {
  struct Case {
    const char* name;
    bool aimCamera;
    bool recentering;
  };
  const Case cases[] = {
      {"follow camera", false, false},
      {"follow camera, recentering on", false, true},
      {"aim camera", true, false},
      {"aim camera, recentering on", true, true},
  };
  // Includes a drag event without movement. The horizontal offsets add up to 62, so the gesture
  // ends away from its start, which the later check that the view did turn depends on.
  const std::vector<Vector2> moves = {{12, 0}, {30, 8}, {-45, 20}, {60, -70}, {0, 0}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each control gets a scene of its own, set up alike, so both gestures start from the same
    // view and differ only in where the finger lands.
    InputScene onView(true), onButton(true);
    for (InputScene* s : {&onView, &onButton}) {
      s->ui.rotator->SetHasHorizontalRecentering(c.recentering);
      s->input->ShowAttackButton();
      if (c.aimCamera) s->rig.switcher->AnimCamera();
    }
    const auto viewed = RunFinger(onView, false, moves);
    const auto pressed = RunFinger(onButton, true, moves);
    ASSERT_EQ(viewed.size(), pressed.size());
    for (size_t i = 0; i < viewed.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(pressed[i].horizontal, viewed[i].horizontal);
      EXPECT_FLOAT_EQ(pressed[i].vertical, viewed[i].vertical);
      EXPECT_FLOAT_EQ(pressed[i].xAxis, viewed[i].xAxis);
      EXPECT_FLOAT_EQ(pressed[i].yAxis, viewed[i].yAxis);
      // The dot product of two unit quaternions is 1 when they are equal, so one number compares
      // the whole rotation.
      EXPECT_FLOAT_EQ(engine::Quaternion::Dot(pressed[i].player, viewed[i].player), 1.0f);
    }
    EXPECT_NE(pressed.back().horizontal, pressed.front().horizontal) << "the view did turn";
    // Only a release on the view area itself swings the camera back.
    EXPECT_EQ(onView.ui.rotator->RecenteringTween().IsActive(), c.recentering);
    EXPECT_FALSE(onButton.ui.rotator->RecenteringTween().IsActive());
    // Gives a swing back time to happen; the camera's axis must still be at the angle the release
    // left, with recentering on as well.
    onButton.app.RunSeconds(4);
    EXPECT_FLOAT_EQ(onButton.rig.followCamera->XAxis().value, pressed.back().horizontal);
  }
}

TEST(CustomAttackButton, ReportsItsPressAndRelease) {
  InputScene s(true);
  s.input->ShowAttackButton();
  int down = 0, up = 0;
  s.ui.attackButton->OnButtonDown.AddListener([&] { ++down; });
  s.ui.attackButton->OnButtonUp.AddListener([&] { ++up; });
  const Vector2 at = s.Centre(content::ObjectNames::ATTACK);
  s.Press(at);
  // No frame is run by the test itself between the press and this check.
  EXPECT_EQ(down, 1);
  EXPECT_EQ(up, 0);
  // The release counts wherever the finger lifts.
  s.Drag({100, 900});
  s.Release({100, 900});
  EXPECT_EQ(up, 1);
}

TEST(CustomAttackButton, ReleaseTurnsNothingEvenWhereTheFingerMovedAsItLifted) {
  InputScene s(true);
  s.input->ShowAttackButton();
  const Vector2 at = s.Centre(content::ObjectNames::ATTACK);
  s.Press(at);
  s.Drag(at + Vector2{20, 0});
  const float h = s.ui.rotator->CurrentHorizontalRotation();
  s.Release(at + Vector2{60, 30});
  // The release point lies 40 further right and 30 higher in y than the last drag. Exact equality
  // is meant here: the angle must be untouched, not merely close.
  EXPECT_EQ(s.ui.rotator->CurrentHorizontalRotation(), h);
  EXPECT_FLOAT_EQ(s.rig.followCamera->XAxis().value, h);
}

TEST(CustomButton, RaisesDownOnPressAndUpOnRelease) {
  InputScene s;
  auto& object = s.app.ActiveScene().CreateObject("Button", &s.ui.canvas->GetTransform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 1}, {0.5f, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({200, 100});
  auto& button = object.AddComponent<Kelvane::UI::CustomButton>();
  std::vector<char> order;
  button.OnButtonDown.AddListener([&] { order.push_back('d'); });
  button.OnButtonUp.AddListener([&] { order.push_back('u'); });
  const Vector2 at = rect.ScreenRect().Center();
  s.Press(at);
  // Moves the finger 400 away from the centre of a button 100 high, so the release event has to
  // follow the finger and not its position. The tap afterwards adds the second pair.
  s.Drag(at + Vector2{0, -400});
  s.Release(at + Vector2{0, -400});
  s.Tap(at);
  EXPECT_EQ(order, (std::vector<char>{'d', 'u', 'd', 'u'}));
}

}  // namespace
}  // namespace input_tests
