// Window input without a window: SDL events in, engine pointer events out; keys acting as fingers.
#include <gtest/gtest.h>

#include <vector>

#include "app/play/keyboard_controls.h"
#include "app/play/sdl_pointer_input.h"
#include "app/sim/simulator.h"
#include "content/object_names.h"
#include "engine/core/control_locator.h"

namespace {

using engine::PointerEvent;
using Kind = PointerEvent::Kind;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlPointerInputTest : public ::testing::Test {
 protected:
  void SetUp() override { input.SetSizes(640, 360, 1280, 720); }  // two pixels per point
  std::vector<PointerEvent> Feed(const SDL_Event& e) {
    std::vector<PointerEvent> out;
    input.Translate(e, out);
    return out;
  }
  play::SdlPointerInput input;
};

TEST_F(SdlPointerInputTest, MouseBecomesOnePointerInPixelsFromTheBottomLeft) {
  auto press = Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  ASSERT_EQ(press.size(), 1u);
  EXPECT_EQ(press[0].kind, Kind::Press);
  EXPECT_EQ(press[0].pointerId, play::SdlPointerInput::MOUSE_POINTER);
  EXPECT_FLOAT_EQ(press[0].position.x, 20);
  EXPECT_FLOAT_EQ(press[0].position.y, 720 - 40);
  auto drag = Feed(MouseMotion(320, 180));
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_EQ(drag[0].kind, Kind::Drag);
  EXPECT_FLOAT_EQ(drag[0].position.x, 640);
  EXPECT_FLOAT_EQ(drag[0].position.y, 360);
  auto release = Feed(MouseButton(SDL_MOUSEBUTTONUP, 320, 180));
  ASSERT_EQ(release.size(), 1u);
  EXPECT_EQ(release[0].kind, Kind::Release);
  // Moving with no button down drags nothing; another button is not the pointer.
  EXPECT_TRUE(Feed(MouseMotion(1, 1)).empty());
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT)).empty());
  EXPECT_FALSE(input.IsMouseDown());
}

TEST_F(SdlPointerInputTest, EventsSdlMakesUpFromTheOtherDeviceAreDropped) {
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(Feed(MouseMotion(20, 20, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
  EXPECT_FALSE(input.IsMouseDown());
  EXPECT_EQ(input.FingersDown(), 0u);
}

TEST_F(SdlPointerInputTest, EachFingerIsItsOwnPointerAndIdsAreReused) {
  auto a = Feed(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f));
  auto b = Feed(Finger(SDL_FINGERDOWN, 22, 0.75f, 0.75f));
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a[0].pointerId, b[0].pointerId);
  EXPECT_NE(a[0].pointerId, play::SdlPointerInput::MOUSE_POINTER);
  EXPECT_FLOAT_EQ(a[0].position.x, 320);
  EXPECT_FLOAT_EQ(a[0].position.y, 540);  // a quarter down from the top
  auto moveB = Feed(Finger(SDL_FINGERMOTION, 22, 0.5f, 0.5f));
  ASSERT_EQ(moveB.size(), 1u);
  EXPECT_EQ(moveB[0].kind, Kind::Drag);
  EXPECT_EQ(moveB[0].pointerId, b[0].pointerId);
  auto upA = Feed(Finger(SDL_FINGERUP, 11, 0.25f, 0.25f));
  ASSERT_EQ(upA.size(), 1u);
  EXPECT_EQ(upA[0].pointerId, a[0].pointerId);
  auto c = Feed(Finger(SDL_FINGERDOWN, 33, 0.1f, 0.1f));
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].pointerId, a[0].pointerId);  // the lifted finger's id is free again
  // Motion of a finger never seen down is nothing.
  EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f)).empty());
}

TEST_F(SdlPointerInputTest, ReleaseAllLiftsEveryPointerOnce) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  std::vector<PointerEvent> out;
  input.ReleaseAll(out);
  ASSERT_EQ(out.size(), 2u);
  for (const auto& e : out) EXPECT_EQ(e.kind, Kind::Release);
  out.clear();
  input.ReleaseAll(out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONUP, 10, 10)).empty());
}

// The arena at 1280 x 720 with the keyboard acting on it; the events the keys queued, per frame.
class KeyboardControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::SimOptions options;
    options.scene = 1;
    simulator = std::make_unique<sim::Simulator>(options);
    app().GetInput().SetScreenSize({1280, 720});
    std::string error;
    ASSERT_TRUE(simulator->Prepare(error)) << error;
    Frame();
    keys = std::make_unique<play::KeyboardControls>(app());
  }
  engine::Application& app() { return simulator->App(); }
  // Runs the keys' step and returns what they queued (the frame then ticks with it).
  std::vector<PointerEvent> Step() {
    keys->Step();
    app().GetInput().BeginFrame();
    std::vector<PointerEvent> queued = app().GetInput().FrameEvents();
    for (const auto& e : queued) app().GetInput().Queue(e);
    Frame();
    return queued;
  }
  void Frame() {
    std::string error;
    ASSERT_TRUE(simulator->StepFrame(1.0 / 60, error)) << error;
  }
  engine::IControlLocator::Area Find(const char* name) {
    auto area = app().Service<engine::IControlLocator>()->Find(name);
    EXPECT_TRUE(area) << name;
    return area.value_or(engine::IControlLocator::Area{});
  }
  std::unique_ptr<sim::Simulator> simulator;
  std::unique_ptr<play::KeyboardControls> keys;
};

TEST_F(KeyboardControlsTest, HeldKeysHoldTheStickAsAFingerWould) {
  using Key = play::KeyboardControls::Key;
  const auto stick = Find(content::ObjectNames::JOYSTICK);
  keys->SetKey(Key::Up, true);
  keys->SetKey(Key::Right, true);
  auto first = Step();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].kind, Kind::Press);
  EXPECT_FLOAT_EQ(first[0].position.x, stick.centre.x);
  EXPECT_EQ(first[1].kind, Kind::Drag);
  // A diagonal is a full push, not more: each axis at 1/sqrt(2) of the reach.
  EXPECT_NEAR(first[1].position.x - stick.centre.x, stick.size.x * 0.5f * 0.7071f, 0.5f);
  EXPECT_NEAR(first[1].position.y - stick.centre.y, stick.size.y * 0.5f * 0.7071f, 0.5f);
  EXPECT_TRUE(Step().empty());  // held still: nothing new
  keys->SetKey(Key::Up, false);
  keys->SetKey(Key::Right, false);
  auto lifted = Step();
  ASSERT_EQ(lifted.size(), 1u);
  EXPECT_EQ(lifted[0].kind, Kind::Release);
  EXPECT_EQ(lifted[0].pointerId, play::KeyboardControls::STICK_POINTER);
}

TEST_F(KeyboardControlsTest, SpaceTapsJumpAndEscTapsTheMenuButtonOrLoadsTheMenu) {
  using Key = play::KeyboardControls::Key;
  const auto jump = Find(content::ObjectNames::JUMP);
  keys->SetKey(Key::Jump, true);
  keys->SetKey(Key::Jump, false);  // a quick tap between two frames still jumps
  auto tap = Step();
  ASSERT_EQ(tap.size(), 1u);
  EXPECT_EQ(tap[0].kind, Kind::Press);
  EXPECT_FLOAT_EQ(tap[0].position.x, jump.centre.x);
  auto lift = Step();
  ASSERT_EQ(lift.size(), 1u);
  EXPECT_EQ(lift[0].kind, Kind::Release);

  // J holds attack only once the button is on screen (it shows with a weapon in hand).
  keys->SetKey(Key::Attack, true);
  EXPECT_TRUE(Step().empty());

  keys->SetKey(Key::Menu, true);
  Step();
  Step();
  EXPECT_EQ(app().Scenes().ActiveSceneIndex(), 0);
}

}  // namespace
