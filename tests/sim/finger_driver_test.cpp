// Two hands on one screen: the script's wins while it holds a control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/finger_driver.h"
#include "engine/core/application.h"

namespace {

using Hand = sim::FingerDriver::Hand;
constexpr Hand SCRIPT = Hand::Script;
constexpr Hand AUTO = Hand::Autopilot;

// Fixed areas in place of a laid-out screen. A name outside these three gives nullopt, and
// "NoSuchButton" in the first test is such a name.
class FakeLocator : public engine::IControlLocator {
 public:
  std::optional<Area> Find(std::string_view name) const override {
    if (name == "Joystick") return Area{{200, 200}, {100, 100}};
    if (name == "Attack") return Area{{1700, 200}, {80, 80}};
    if (name == "Jump") return Area{{1800, 300}, {80, 80}};
    return std::nullopt;
  }
};

class FingerDriverTest : public ::testing::Test {
 protected:
  FingerDriverTest() { app.SetService<engine::IControlLocator>(std::make_shared<FakeLocator>()); }

  // The events queued since the last call, as "P2 D1 R1000" (kind and pointer).
  std::string Events() {
    // BeginFrame has to come before FrameEvents: it turns the queue into the frame's batch, so a
    // later call does not report the same events again.
    app.GetInput().BeginFrame();
    std::string out;
    for (const auto& e : app.GetInput().FrameEvents()) {
      if (!out.empty()) out += ' ';
      out += e.kind == engine::PointerEvent::Kind::Press ? 'P' : e.kind == engine::PointerEvent::Kind::Drag ? 'D' : 'R';
      out += std::to_string(e.pointerId);
    }
    return out;
  }

  struct Step {
    const char* what;
    std::function<void(sim::FingerDriver&)> act;
    const char* events;
    std::vector<std::string> heldByScript;
  };
  // The steps share the fixture's driver, so a row starts with the fingers the row before left
  // down; moving or dropping one changes the pointers expected later.
  void Play(const std::vector<Step>& steps) {
    for (const auto& s : steps) {
      SCOPED_TRACE(s.what);
      s.act(fingers);
      EXPECT_EQ(Events(), s.events);
      EXPECT_EQ(fingers.HeldByScript(), s.heldByScript);
    }
  }

  // app stays above fingers: members are built in the order they are declared, and the driver is
  // built from app.
  engine::Application app;
  sim::FingerDriver fingers{app};
};

// A new press takes the next pointer number: 2 for the autopilot, 3 for the script, 4 for Jump, 5
// for the autopilot's second press. A takeover lifts the old finger before the new one lands,
// hence R2 before P3.
TEST_F(FingerDriverTest, AScriptPressTakesAButtonAndOnlyItsOwnReleaseLiftsIt) {
  Play({
      {"the autopilot holds attack", [](auto& f) { f.Press("Attack", AUTO); }, "P2", {}},
      {"the script's finger replaces it", [](auto& f) { f.Press("Attack", SCRIPT); }, "R2 P3", {"Attack"}},
      {"the autopilot cannot lift it", [](auto& f) { f.Release("Attack", AUTO); }, "", {"Attack"}},
      {"nor press it again", [](auto& f) { f.Press("Attack", AUTO); }, "", {"Attack"}},
      {"nor tap it", [](auto& f) { f.Tap("Attack", AUTO); }, "", {"Attack"}},
      {"other buttons are free", [](auto& f) { f.Tap("Jump", AUTO); }, "P4", {"Attack"}},
      {"the script lets go", [](auto& f) { f.Release("Attack", SCRIPT); }, "R3", {}},
      {"the autopilot takes it up", [](auto& f) { f.Press("Attack", AUTO); }, "P5", {}},
      {"a script release of the autopilot's finger does nothing", [](auto& f) { f.Release("Attack", SCRIPT); }, "", {}},
  });
  EXPECT_TRUE(fingers.IsPressed("Attack", AUTO));
  EXPECT_FALSE(fingers.IsPressed("Attack", SCRIPT));
  EXPECT_THROW(fingers.Release("NoSuchButton", AUTO), sim::ControlError);
}

// The stick keeps pointer 1 whichever hand steers. Putting it down is a press and a drag to the
// deflection (P1 D1); a takeover is a drag alone, without the lift that a button takeover makes. A
// deflection of (0, 0) means lift.
TEST_F(FingerDriverTest, TheScriptsStickWinsUntilItLetsGo) {
  Play({
      {"the autopilot walks", [](auto& f) { f.Stick(0.5f, 0, AUTO); }, "P1 D1", {}},
      {"the script takes the same finger on", [](auto& f) { f.Stick(1, 0, SCRIPT); }, "D1", {"Joystick"}},
      {"the autopilot's steering is dropped", [](auto& f) { f.Stick(0.2f, 0.2f, AUTO); }, "", {"Joystick"}},
      {"so is its lift on arrival", [](auto& f) { f.Stick(0, 0, AUTO); }, "", {"Joystick"}},
      {"the script lifts", [](auto& f) { f.Stick(0, 0, SCRIPT); }, "R1", {}},
      {"the autopilot puts it down again", [](auto& f) { f.Stick(0, 1, AUTO); }, "P1 D1", {}},
      {"a script lift of the autopilot's stick does nothing", [](auto& f) { f.Stick(0, 0, SCRIPT); }, "", {}},
      {"releasing all lifts it", [](auto& f) { f.ReleaseAll(); }, "R1", {}},
  });
}

// The autopilot's view finger is pointer 1000, the script's drag pointer 0. Drag presses and Step
// moves: of the 0.1 s, the first 0.05 s gives D0 and the second reaches the end, so D0 and R0 come
// together.
TEST_F(FingerDriverTest, AScriptedDragMakesTheAutopilotsViewFingerWait) {
  Play({
      {"the autopilot aims", [](auto& f) { f.MoveView(5, 0); }, "P1000 D1000", {}},
      {"a scripted drag lifts it", [](auto& f) { f.Drag(100, 0, 0.1); }, "R1000 P0", {"View"}},
      {"its moves are dropped meanwhile", [](auto& f) { f.MoveView(5, 0); }, "", {"View"}},
      {"the drag moves on", [](auto& f) { f.Step(0.05f); }, "D0", {"View"}},
      {"and ends", [](auto& f) { f.Step(0.05f); }, "D0 R0", {}},
      {"the autopilot aims again", [](auto& f) { f.MoveView(5, 0); }, "P1000 D1000", {}},
  });
}

}  // namespace
