/*
 * Checks that the on-screen controls can be found, pressed and read at three screen sizes, and
 * that the player's input is connected to them. InterfaceScene builds the interface alone, for
 * tests that compare where a control is reported with what a raycast hits there. The other tests
 * use InputScene, which also has the input component and can push and lift the stick.
 */
#include "content/player/player_interface.h"

#include <gtest/gtest.h>

#include "content/object_names.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/support/input_fixture.h"

namespace input_tests {
namespace {

struct Screen {
  const char* name;
  float width, height;
};
// Two sizes share the 16:9 shape and one is wider, so both scale and shape vary.
constexpr Screen SCREENS[] = {{"1920 x 1080", 1920, 1080}, {"1280 x 720", 1280, 720}, {"2400 x 1080", 2400, 1080}};

struct InterfaceScene {
  engine::Application app;
  content::PlayerInterface ui;
  // The screen size is set before the scene is built, and one frame runs before a test asks for
  // positions.
  explicit InterfaceScene(Vector2 screen) {
    app.GetInput().SetScreenSize(screen);
    app.Scenes().Register(1, "Level", [this](engine::Scene& scene) { ui = content::BuildPlayerInterface(scene); });
    app.LoadSceneNow(1);
    app.RunFrames(1);
  }
  std::optional<engine::IControlLocator::Area> Find(const char* name) const {
    return app.Service<engine::IControlLocator>()->Find(name);
  }
  engine::GameObject* HitAt(Vector2 at) { return app.GetSystem<engine::UiSystem>().Raycast(at); }
};

TEST(PlayerInterface, FingerDriversFindEveryControlWhereItCanBePressed) {
  for (const Screen& screen : SCREENS) {
    SCOPED_TRACE(screen.name);
    InterfaceScene s({screen.width, screen.height});
    auto joystick = s.Find(content::ObjectNames::JOYSTICK);
    ASSERT_TRUE(joystick.has_value());
    EXPECT_LT(joystick->centre.x, screen.width * 0.5f) << "left of the screen";
    // The size reported for a stick is its background's.
    const engine::Rect background = s.ui.joystick->Background()->ScreenRect();
    EXPECT_FLOAT_EQ(joystick->size.x, background.width);
    EXPECT_FLOAT_EQ(joystick->size.y, background.height);

    auto jump = s.Find(content::ObjectNames::JUMP);
    ASSERT_TRUE(jump.has_value());
    EXPECT_GT(jump->centre.x, screen.width * 0.5f) << "right of the screen";
    EXPECT_EQ(s.HitAt(jump->centre), &s.ui.jumpButton->Object());

    // A hidden control is not found at all. Once its object is active it is found and hit without
    // another frame being run.
    EXPECT_FALSE(s.Find(content::ObjectNames::ATTACK).has_value()) << "hidden until attack mode";
    s.ui.attackButton->Object().SetActive(true);
    auto attack = s.Find(content::ObjectNames::ATTACK);
    ASSERT_TRUE(attack.has_value());
    EXPECT_GT(attack->centre.x, screen.width * 0.5f);
    EXPECT_EQ(s.HitAt(attack->centre), &s.ui.attackButton->Object());

    // View drags begin at 70 % across, mid-height: on the view area, whatever is shown.
    EXPECT_EQ(s.HitAt({screen.width * 0.7f, screen.height * 0.5f}), &s.ui.rotator->Object());
    // At 1920 x 1080 the point just tested is (1344, 540).
    EXPECT_EQ(s.ui.rotator->Object().Name(), "View");
    // The view area lies under every control.
    EXPECT_EQ(s.HitAt(joystick->centre), &s.ui.joystick->Object());
  }
}

TEST(PlayerInterface, TheSimulatorsStickDriveGivesTheAxesItAsksFor) {
  struct Stick {
    float h, v;
  };
  // The samples have lengths 1, 0.5, 1 and 0.5, so a stick limited to the unit circle can
  // reproduce them all.
  const Stick sticks[] = {{0, 1}, {0.5f, 0}, {-0.6f, -0.8f}, {0.3f, 0.4f}};
  for (const Screen& screen : SCREENS) {
    SCOPED_TRACE(screen.name);
    InputScene s;
    s.app.GetInput().SetScreenSize({screen.width, screen.height});
    for (const Stick& stick : sticks) {
      SCOPED_TRACE(testing::Message() << stick.h << ", " << stick.v);
      s.Stick(stick.h, stick.v);
      EXPECT_NEAR(s.ui.joystick->Horizontal(), stick.h, 1e-3f);
      EXPECT_NEAR(s.ui.joystick->Vertical(), stick.v, 1e-3f);
      // The stick is lifted before the next sample, and its direction must return to exactly zero,
      // without the tolerance allowed while it is held.
      s.LiftStick();
      EXPECT_EQ(s.ui.joystick->Direction(), Vector2::Zero());
    }
  }
}

TEST(PlayerInterface, ConnectsThePlayersInput) {
  InputScene s;
  EXPECT_EQ(s.input->GetMovementJoystick(), s.ui.joystick);
  EXPECT_EQ(s.input->GetJumpButton(), s.ui.jumpButton);
  EXPECT_EQ(s.input->GetAttackButton(), s.ui.attackButton);
  EXPECT_EQ(s.ui.attackButton->GetCameraRotator(), s.ui.rotator);
}

}  // namespace
}  // namespace input_tests
