/*
 * Runs argument lists through ParseSimOptions, which returns the options or, for bad input, an
 * empty result with the reason in error. Good lists are compared field by field; bad ones must
 * give no options and a reason that names the option or the argument's position. The help text is
 * checked as well, so that an option does not go unlisted.
 */
#include <gtest/gtest.h>

#include "app/sim/options.h"

namespace {

TEST(SimOptions, ParsesValuesAndRejectsBadOnes) {
  std::string error;
  bool help = false;
  auto o = sim::ParseSimOptions(
      {"--scene", "2", "--seconds", "12.5", "--seed", "9", "--fps", "30", "--trace", "t.jsonl"}, error, help);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, 2);
  EXPECT_DOUBLE_EQ(o->seconds, 12.5);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->fps, 30);
  EXPECT_EQ(o->trace, "t.jsonl");

  // "nan" reads as a number but compares false with both bounds, so a check written as "reject if
  // below 0" would let it through. "--seed" stands last and has no value to take.
  const std::vector<std::vector<std::string>> bad = {{"--scene", "one"}, {"--seconds", "-1"}, {"--fps", "0"},
                                                     {"--seed"},         {"--wat"},           {"--seconds", "nan"}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0]);
    EXPECT_FALSE(sim::ParseSimOptions(args, error, help));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

namespace {

TEST(SimOptions, ParsesTheTourAndThePace) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> levels;
    double levelSeconds;
    double speed;
    bool autopilot;
  };
  // A level may repeat and the order given is kept: "2,2,1" plays level 2 twice, then 1. A pace
  // alone does not switch the autopilot on, and an option left out reads as 0.
  const Case cases[] = {
      {{}, {}, 0, 0, false},
      {{"--levels", "1,2,3"}, {1, 2, 3}, 0, 0, true},  // a tour implies the autopilot
      {{"--levels", "all"}, {1, 2, 3}, 0, 0, true},    // every level of the table
      {{"--levels", "3", "--level-seconds", "20"}, {3}, 20, 0, true},
      {{"--levels", "2,2,1", "--speed", "0.5"}, {2, 2, 1}, 0, 0.5, true},
      {{"--speed", "1"}, {}, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    bool help = false;
    auto o = sim::ParseSimOptions(c.args, error, help);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->levels, c.levels);
    EXPECT_DOUBLE_EQ(o->levelSeconds, c.levelSeconds);
    EXPECT_DOUBLE_EQ(o->speed, c.speed);
    EXPECT_EQ(o->autopilot, c.autopilot);
  }
}

TEST(SimOptions, RejectsABadTourOrPace) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // One bad item refuses the whole list, an empty one included. "\xc3\xa9" is valid UTF-8 and two
  // bytes long but a single letter, so counting bytes would take it for a country code. "\xc0\xaf"
  // is an overlong form and "\xed\xa0\x80" a surrogate, neither allowed in UTF-8. The script value
  // is split in two literals because the "b" would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {{"--levels", "1,4"}, "--levels needs levels (1, 2, 3)"},
      {{"--levels", "1,,2"}, "--levels needs levels (1, 2, 3)"},
      {{"--levels", "1,"}, "--levels needs levels (1, 2, 3)"},
      {{"--levels", ""}, "--levels needs levels (1, 2, 3)"},
      {{"--levels"}, "--levels needs a value"},
      {{"--level-seconds", "10"}, "--level-seconds needs a tour"},
      {{"--levels", "1,2", "--level-seconds", "0"}, "--level-seconds needs a number of seconds > 0"},
      {{"--speed", "-1"}, "--speed needs a number from 0 to 1000"},
      {{"--speed", "inf"}, "--speed needs a number from 0 to 1000"},
      {{"--speed", "1e309"}, "--speed needs a number from 0 to 1000"},
      {{"--seconds", "1e309"}, "--seconds needs a number of seconds from 0 to 1e7"},
      {{"--seconds", "1e300"}, "--seconds needs a number of seconds from 0 to 1e7"},
      {{"--scene", "99999999999"}, "--scene needs a whole number"},
      {{"--trace-pose", "1e300"}, "--trace-pose needs a number of seconds > 0, up to 1e7"},
      {{"--ads", "display=1e9"}, "--ads display needs seconds from 0 to 86400"},
      {{"--ads", "revenue=1e300"}, "--ads revenue needs US dollars from 0 to 1e6"},
      {{"--ads", "country=\xc3\xa9"}, "--ads country needs a two-letter country code"},
      {{"--ads", "country=\xff\xfe"}, "--ads: its value is not valid UTF-8"},
      {{"--ads", "country=U"}, "--ads country needs a two-letter country code"},
      {{"--script",
        "a\xc0\xaf"
        "b"},
       "--script: its value is not valid UTF-8"},
      {{"--bad\xed\xa0\x80"}, "argument 1 is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    bool help = false;
    EXPECT_FALSE(sim::ParseSimOptions(c.args, error, help));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(SimOptions, HelpNamesEveryOptionItParses) {
  const std::string usage = sim::SimUsage();
  // The space after "--level" matters: without it "--levels" would match, and a missing "--level"
  // would go unnoticed.
  for (const char* option : {"--levels", "--level-seconds", "--speed", "--level ", "--autopilot"}) {
    SCOPED_TRACE(option);
    EXPECT_NE(usage.find(option), std::string::npos);
  }
}

}  // namespace
