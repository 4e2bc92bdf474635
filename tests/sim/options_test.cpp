#include <gtest/gtest.h>

#include "app/sim/options.h"

namespace {

TEST(SimOptions, ParsesValuesAndRejectsBadOnes) {
  std::string error;
  bool help = false;
  auto o = sim::ParseSimOptions({"--scene", "2", "--seconds", "12.5", "--seed", "9", "--fps", "30", "--trace", "t.jsonl"},
                                error, help);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, 2);
  EXPECT_DOUBLE_EQ(o->seconds, 12.5);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->fps, 30);
  EXPECT_EQ(o->trace, "t.jsonl");

  const std::vector<std::vector<std::string>> bad = {
      {"--scene", "one"}, {"--seconds", "-1"}, {"--fps", "0"}, {"--seed"}, {"--wat"}, {"--seconds", "nan"}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0]);
    EXPECT_FALSE(sim::ParseSimOptions(args, error, help));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
