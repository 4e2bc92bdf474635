/*
 * Checks when coroutine routines resume and what stops them. A Waiter component supplies routines
 * that each wait on one kind of event and write to a log; the tests start them through
 * StartRoutine, run frames and compare the log. The fixture first ticks once, so that the
 * component's start-up is over before a test begins.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"

using engine::Application;
using Log = std::vector<std::string>;

namespace {

class Waiter : public engine::Component {
 public:
  Log* log = nullptr;
  // Kept on the component because the stop actions in the table capture nothing and can reach it
  // only through the Waiter.
  engine::RoutineHandle handle;
  bool logAfterFrame = false;

  engine::Routine WaitSeconds(double seconds) {
    log->push_back("start");
    co_await engine::Seconds{seconds};
    // The frame number shows in which frame the routine resumed, so a test can compare it with the
    // current count.
    log->push_back("after " + std::to_string(App().GetTime().FrameCount()));
  }
  engine::Routine WaitEndOfFrame() {
    co_await engine::EndOfFrame{};
    log->push_back("end of frame");
  }
  engine::Routine WaitPhysics() {
    co_await engine::NextPhysicsStep{};
    log->push_back(App().GetTime().InPhysicsStep() ? "in physics" : "outside physics");
  }
  engine::Routine Loop() {
    // Has no end of its own, so it stops only when something outside ends it.
    for (;;) {
      co_await engine::NextFrame{};
      log->push_back("tick");
    }
  }

 protected:
  void AfterFrameSteps() override {
    if (logAfterFrame) log->push_back("after frame");
  }
};

struct RoutineFixture : ::testing::Test {
  Log log;
  Application app;
  Waiter* waiter = nullptr;
  void SetUp() override {
    auto& object = app.ActiveScene().CreateObject("W");
    waiter = &object.AddComponent<Waiter>();
    waiter->log = &log;
    app.Tick(1.0f / 60);  // the first frame starts the component
    log.clear();
  }
};

TEST_F(RoutineFixture, SecondsRunInGameTimeAndFreezeAtTimeScaleZero) {
  waiter->StartRoutine(waiter->WaitSeconds(0.5));
  EXPECT_EQ(log, (Log{"start"})) << "runs up to its first wait at once";
  app.GetTime().SetTimeScale(0);
  app.RunFrames(120);
  EXPECT_EQ(log.size(), 1u) << "frozen while the time scale is 0";
  app.GetTime().SetTimeScale(1);
  // 0.5 s takes 30 frames of 1/60 s. The 120 frozen frames count for nothing, so 29 are still too
  // few and the next one resumes the routine.
  app.RunFrames(29);
  EXPECT_EQ(log.size(), 1u);
  app.RunFrames(1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "after " + std::to_string(app.GetTime().FrameCount()));
}

TEST_F(RoutineFixture, EndOfFrameComesAfterTheAfterFrameHooks) {
  log.push_back("x");
  waiter->logAfterFrame = true;
  waiter->StartRoutine(waiter->WaitEndOfFrame());
  app.Tick(1.0f / 60);
  EXPECT_EQ(log, (Log{"x", "after frame", "end of frame"}));
}

TEST_F(RoutineFixture, NextPhysicsStepResumesInsideAStepAndWaitsForOne) {
  waiter->StartRoutine(waiter->WaitPhysics());
  // With no game time passing no physics step comes due, so the routine stays suspended however
  // many frames run.
  app.GetTime().SetTimeScale(0);
  app.RunFrames(5);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "in physics") == log.end());
  app.GetTime().SetTimeScale(1);
  // Two frames add 2/60 s, enough for a fixed step to fall due.
  app.RunFrames(2);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "in physics") != log.end());
}

TEST_F(RoutineFixture, DeactivationDestructionAndHandlesStopRoutines) {
  struct Case {
    const char* name;
    void (*stop)(Waiter&);
    size_t ticksAfter;  // a destroy waits for the end of the frame, so one more tick runs
  };
  const Case cases[] = {
      {"deactivated", [](Waiter& w) { w.Object().SetActive(false); }, 0},
      {"destroyed", [](Waiter& w) { w.Object().Destroy(); }, 1},
      {"stopped by handle", [](Waiter& w) { w.StopRoutine(w.handle); }, 0},
      {"all stopped", [](Waiter& w) { w.StopAllRoutines(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log l;
    Application local;
    auto& object = local.ActiveScene().CreateObject("W");
    auto& w = object.AddComponent<Waiter>();
    w.log = &l;
    w.handle = w.StartRoutine(w.Loop());
    local.RunFrames(2);
    // The ticks so far are the baseline; after the stop only the number given by the case may be
    // added.
    size_t ticks = static_cast<size_t>(std::count(l.begin(), l.end(), "tick"));
    EXPECT_GT(ticks, 0u);
    c.stop(w);
    local.RunFrames(3);
    EXPECT_EQ(static_cast<size_t>(std::count(l.begin(), l.end(), "tick")), ticks + c.ticksAfter);
    // Silence alone could mean a routine still suspended, so the count confirms that it has left
    // the scheduler.
    EXPECT_EQ(local.Routines().Running(), 0u);
  }
}

TEST_F(RoutineFixture, ARoutineCannotStartOnAnInactiveObject) {
  waiter->Object().SetActive(false);
  EXPECT_FALSE(waiter->StartRoutine(waiter->WaitSeconds(1)));
  // WaitSeconds logs "start" before its first wait, so an empty log shows that its body never
  // began.
  EXPECT_TRUE(log.empty());
}

}  // namespace
