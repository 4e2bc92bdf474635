// A steady frame allocates nothing: 600 frames of each scene, played by the autopilot as
// `kelvane sim --autopilot --seed 3` plays it, after 10 s to settle, with every heap allocation of
// this program counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "app/sim/simulator.h"
#include "tests/support/allocation_counter.h"

namespace {

struct Case {
  int scene;
  bool autopilot;
  bool trace;    // written to a file as with --trace
  bool traceUi;  // with --trace-ui
  const char* name;
};

// The menu idles (with the autopilot it would leave for a level at once); the levels are played.
const Case CASES[] = {
    {0, false, false, false, "Menu"},      {0, false, true, true, "MenuTraced"},
    {1, true, false, false, "Arena"},      {1, true, true, true, "ArenaTraced"},
    {2, true, false, false, "Deathmatch"}, {2, true, true, true, "DeathmatchTraced"},
    {3, true, false, false, "TimedLevel"}, {3, true, true, true, "TimedLevelTraced"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SteadyFrame : public testing::TestWithParam<Case> {};

TEST_P(SteadyFrame, AllocatesNothing) {
  const Case& c = GetParam();
  sim::SimOptions options;
  options.scene = c.scene;
  options.seconds = 1e9;
  options.seed = 3;
  options.autopilot = c.autopilot;
  options.progress = false;
  options.quiet = true;
  options.traceUi = c.traceUi;
  if (c.trace) options.trace = (std::filesystem::path(testing::TempDir()) / (std::string(c.name) + ".jsonl")).string();
  sim::Simulator s(options);
  std::string error;
  ASSERT_TRUE(s.Prepare(error)) << error;
  constexpr double FRAME = 1.0 / 60.0;
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(s.StepFrame(FRAME, error)) << error;
  long total = 0;
  int framesAllocating = 0, firstFrame = -1;
  for (int i = 0; i < 600; ++i) {
    const long before = allocation_counter::Count();
    ASSERT_TRUE(s.StepFrame(FRAME, error)) << error;
    const long made = allocation_counter::Count() - before;
    total += made;
    if (made > 0 && framesAllocating++ == 0) firstFrame = 600 + i;
  }
  std::ostringstream what;
  what << total << " allocations in " << framesAllocating << " of 600 frames (first in frame " << firstFrame << ")";
  EXPECT_EQ(total, 0) << what.str();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrame, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
