// The simulator driven frame by frame, as the desktop window drives it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/sim/simulator.h"

namespace {

// Base settings for the tests here: 1.5 s at 30 fps is 45 frames, and the fixed seed lets two runs
// be compared. Tests that need a variation change their own copy.
sim::SimOptions Options() {
  sim::SimOptions o;
  o.scene = 1;
  o.seconds = 1.5;
  o.seed = 7;
  o.fps = 30;
  o.autopilot = true;
  o.progress = false;
  return o;
}

// Collects every trace line the run writes from now on, as text.
void Record(sim::Simulator& s, std::string& out) {
  // The listener keeps a reference to `out`, so the string must outlive the simulator's writing.
  // Callers register before Prepare so that lines written during preparation are caught too.
  s.GetTrace().OnLine([&out](const sim::Json& l) { out += l.dump() + "\n"; });
}

TEST(Simulator, FrameByFrameAtTheFixedStepTracesWhatRunTraces) {
  sim::Simulator whole(Options());
  std::string wholeTrace, steppedTrace;
  Record(whole, wholeTrace);
  std::string error;
  ASSERT_TRUE(whole.Prepare(error)) << error;
  std::ostringstream progress;
  ASSERT_TRUE(whole.Run(progress, error)) << error;

  sim::Simulator stepped(Options());
  Record(stepped, steppedTrace);
  ASSERT_TRUE(stepped.Prepare(error)) << error;
  int frames = 0;
  while (!stepped.Finished()) {
    // The step is divided in float and then widened, giving about 0.0333333351 rather than the
    // double 1.0 / 30.0; the traces are compared as exact text.
    ASSERT_TRUE(stepped.StepFrame(static_cast<double>(1.0f / 30.0f), error)) << error;
    // Turns a run that never finishes into a failure instead of a hang.
    ASSERT_LT(++frames, 1000);
  }
  ASSERT_TRUE(stepped.Finish(error)) << error;
  EXPECT_EQ(frames, 45);
  EXPECT_EQ(steppedTrace, wholeTrace);
  EXPECT_TRUE(stepped.Finish(error)) << "a second Finish writes nothing more";
  EXPECT_EQ(stepped.GetTrace().Count("sim_end"), 1u);
}

TEST(Simulator, PacingLeavesTheTraceAsItIs) {
  std::string traces[2];
  // Only the speed differs between the two runs; with seed and options equal, any difference in
  // text comes from it.
  const double speeds[] = {0, 30};
  for (int i = 0; i < 2; ++i) {
    sim::SimOptions o = Options();
    o.speed = speeds[i];
    sim::Simulator s(o);
    Record(s, traces[i]);
    std::string error;
    ASSERT_TRUE(s.Prepare(error)) << error;
    std::ostringstream progress;
    ASSERT_TRUE(s.Run(progress, error)) << error;
  }
  EXPECT_EQ(traces[0], traces[1]);
}

TEST(Simulator, UnevenFramesEndAtTheRunsGameTimeOrWhenAskedToStop) {
  sim::Simulator s(Options());
  std::string error;
  ASSERT_TRUE(s.Prepare(error)) << error;
  EXPECT_FALSE(s.Finished());
  // A window's frames come as they come.
  const double frames[] = {0.016, 0.033, 0.020, 0.050};
  int n = 0;
  while (!s.Finished()) ASSERT_TRUE(s.StepFrame(frames[n++ % 4], error)) << error;
  // Uneven steps need not land on 1.5 exactly, so only a lower bound with 0.02 s of slack is
  // checked.
  EXPECT_GE(s.App().GetTime().GameTime(), 1.5 - 0.02);

  sim::Simulator stopped(Options());
  ASSERT_TRUE(stopped.Prepare(error)) << error;
  ASSERT_TRUE(stopped.StepFrame(0.02, error)) << error;
  stopped.RequestStop();
  // The stop counts at once, without another step, though only one 0.02 s frame was run.
  EXPECT_TRUE(stopped.Finished());
}

TEST(Simulator, AStepFailsWithTheScriptLineWhenAnInputCannotBeCarriedOut) {
  const std::string path = testing::TempDir() + "kelvane-sim-step-script.jsonl";
  {
    // The inner block closes the stream, so the script is fully on disk before the simulator reads
    // it.
    std::ofstream out(path);
    out << "{\"t\": 0, \"do\": \"pause\"}\n{\"t\": 0, \"do\": \"resume\"}\n{\"t\": 0.1, \"do\": \"tap\", \"control\": "
           "\"NoSuchButton\"}\n";
  }
  sim::SimOptions o = Options();
  o.script = path;
  sim::Simulator s(o);
  std::string error;
  // Preparation succeeds despite the unknown control; the error surfaces only while stepping.
  ASSERT_TRUE(s.Prepare(error)) << error;
  bool failed = false;
  // Ten steps of 0.05 s reach 0.5 s, well past the tap at 0.1. Stopping at the first failure keeps
  // its message in `error`.
  for (int i = 0; i < 10 && !failed; ++i) failed = !s.StepFrame(0.05, error);
  EXPECT_TRUE(failed);
  EXPECT_NE(error.find(path + ":3: unknown control 'NoSuchButton'"), std::string::npos) << error;
  std::remove(path.c_str());
}

TEST(Simulator, SummaryOfADrivenRunSaysItsWallTimeFramesAndDeviceInputs) {
  sim::SimOptions o = Options();
  o.autopilot = false;
  sim::Simulator s(o);
  std::string error;
  ASSERT_TRUE(s.Prepare(error)) << error;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(s.StepFrame(1.0 / 30.0, error)) << error;
    // Ten sleeps of 3 ms make at least 0.03 s of wall time, so two decimals cannot show 0.00.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  s.CountDeviceInput();  // a click
  s.CountDeviceInput();  // a key
  ASSERT_TRUE(s.Finish(error)) << error;
  std::ostringstream out;
  s.PrintSummary(out, "kelvane play");
  const std::string summary = out.str();
  // Searching backwards from position 0 makes this a prefix test; ten frames of 1/30 s are 0.333
  // s, printed as 0.3.
  EXPECT_EQ(summary.rfind("kelvane play: ran 0.3 s of game time in 10 frames (", 0), 0u) << summary;
  EXPECT_EQ(summary.find("(0.00 s wall"), std::string::npos) << summary;
  EXPECT_NE(summary.find("inputs: 2,"), std::string::npos) << summary;
}

}  // namespace
