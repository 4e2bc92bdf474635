// Runs the real `kelvane sim` on the main menu and reads its trace: the start-up, consent and
// level-start flow as a person sees it, from a tap on a level button to the level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "app/sim/trace_events.h"
#include "content/object_names.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Each test runs the simulator as a separate process and judges it by its trace, a list of JSON
// lines in the order things happened. SetUp writes a script that taps the arena button at 0.5 s,
// Run plays it with the options under test, and Find turns a matcher into a line index. Comparing
// two indices therefore compares two moments. The tests of refused input start the program
// themselves, because Run expects a successful exit.
class MenuConsentScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("kelvane-menu-consent-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    std::ofstream script(dir / "tap.jsonl");
    script << "# the person taps the arena button while the consent form is still open\n"
           << R"({"t":0.5,"do":"tap","control":"ArenaButton"})"
           << "\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the simulator; returns the trace lines.
  std::vector<Json> Run(const std::string& options) {
    // Every call uses the same trace path, but the lines are parsed into memory before returning,
    // so a test can run twice and still look at the first result.
    const fs::path trace = dir / "trace.jsonl";
    const std::string command = std::string(KELVANE_BINARY) + " sim --scene 0 --seconds 8 --quiet --script " +
                                (dir / "tap.jsonl").string() + " --trace " + trace.string() + " " + options + " 2>" +
                                (dir / "stderr.txt").string();
    const int status = std::system(command.c_str());
    // Not fatal, since a function with a return value can't use ASSERT. If no trace was written
    // the result is empty, which callers check before using back().
    EXPECT_EQ(status, 0) << command;
    std::vector<Json> lines;
    std::ifstream in(trace);
    for (std::string text; std::getline(in, text);) lines.push_back(Json::parse(text));
    return lines;
  }
  // Index of the first line from `from` on that matches, or -1.
  static int Find(const std::vector<Json>& lines, const std::function<bool(const Json&)>& match, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (match(lines[static_cast<size_t>(i)])) return i;
    return -1;
  }
  static std::function<bool(const Json&)> Analytics(const std::string& name) {
    // The name is captured by value because the matcher outlives this call. The event is compared
    // first so that the name is read only on lines of that kind; a const Json must not be indexed
    // with a key it lacks.
    return [name](const Json& j) { return j["event"] == sim::TraceEvent::ANALYTICS && j["name"] == name; };
  }
  // Taking the value as Json lets one matcher serve numbers and strings, such as 1 for consent and
  // a text for the registration date.
  static std::function<bool(const Json&)> Stored(const std::string& key, const Json& value) {
    return [key, value](const Json& j) {
      return j["event"] == sim::TraceEvent::STORE && j["key"] == key && j["value"] == value;
    };
  }
  static std::function<bool(const Json&)> SceneLoad(int index) {
    return [index](const Json& j) { return j["event"] == sim::TraceEvent::SCENE_LOAD && j["index"] == index; };
  }

  // Holds the script, trace, error output and store of one test; TearDown deletes it whole.
  fs::path dir;
};

TEST_F(MenuConsentScenario, AcceptedFormLoadsTheTappedLevelAfterTheConsentFlow) {
  auto lines = Run("--consent form-accept");
  ASSERT_FALSE(lines.empty());
  const int gameStart = Find(lines, Analytics("game_start"));
  const int mainMenu = Find(lines, Analytics("main_menu"));
  const int asked = Find(lines, [](const Json& j) {
    return j["event"] == sim::TraceEvent::CONSENT_CALL && j["name"] == "RequestConsentInfoUpdate";
  });
  const int form = Find(
      lines, [](const Json& j) { return j["event"] == sim::TraceEvent::CONSENT_EVENT && j["name"] == "FormShown"; });
  const int tap = Find(lines, [](const Json& j) {
    return j["event"] == sim::TraceEvent::INPUT && j["control"] == content::ObjectNames::ARENA_BUTTON;
  });
  const int accepted = Find(lines, Stored("Consent_Accepted", 1));
  const int load = Find(lines, SceneLoad(1));
  const int levelStart = Find(lines, Analytics("level_start"));
  // Find gives -1 for a missing line, and any found index is greater than that. The chain of
  // comparisons proves that its lines exist only because its first link is checked against 0 here.
  EXPECT_GE(gameStart, 0);
  EXPECT_GT(mainMenu, gameStart);
  EXPECT_GE(asked, 0);
  EXPECT_GT(form, mainMenu);
  EXPECT_GT(tap, form) << "the tap comes while the form is open";
  EXPECT_GT(accepted, tap);
  EXPECT_GT(load, accepted) << "no level before consent is stored";
  EXPECT_GT(levelStart, load);
  ASSERT_GE(levelStart, 0);
  // Compares the whole object, so an extra parameter fails as well as a wrong one.
  EXPECT_EQ(lines[static_cast<size_t>(levelStart)]["params"], (Json{{"level", 1}, {"days_since_reg", 0}}));
  const int flush = Find(lines, [](const Json& j) {
    return j["event"] == sim::TraceEvent::ANALYTICS_CALL && j["name"] == "SendBufferedEvents";
  });
  // Find returns the first flush, so equality also rules out an earlier one.
  EXPECT_EQ(flush, levelStart + 1) << "buffered events are sent right after level_start, and only then";
  EXPECT_EQ(lines.back()["scene"], 1);
}

TEST_F(MenuConsentScenario, DeclinedFormNeverLoadsTheLevel) {
  auto lines = Run("--consent form-declined");
  ASSERT_FALSE(lines.empty());
  // Shows that the form really was dismissed; otherwise the absences below would also hold for a
  // run that never got as far as asking.
  EXPECT_GE(Find(lines,
                 [](const Json& j) {
                   return j["event"] == sim::TraceEvent::CONSENT_CALLBACK && j["name"] == "ConsentFormDismissed";
                 }),
            0);
  EXPECT_GE(Find(lines, Stored("Consent_Accepted", 0)), 0);
  EXPECT_EQ(Find(lines, Stored("Consent_Accepted", 1)), -1);
  EXPECT_EQ(Find(lines, SceneLoad(1)), -1);
  EXPECT_EQ(Find(lines, Analytics("level_start")), -1);
  EXPECT_EQ(lines.back()["scene"], 0);
}

TEST_F(MenuConsentScenario, SecondRunWithTheSameStoreSeesTheFirstRunsValues) {
  // Both runs open this one file, which is all that carries over between the two processes.
  const std::string store = "--store " + (dir / "store.sqlite").string();
  auto first = Run(store + " --consent form-accept --now 2024-05-01T10:00:00+02:00");
  ASSERT_GE(Find(first, SceneLoad(1)), 0);
  EXPECT_GE(Find(first, Stored("Registration_Date", "2024-05-01T10:00:00.0000000+02:00")), 0);

  // Two days and 23 hours later, in another time zone.
  auto second = Run(store + " --consent form-accept --now 2024-05-04T08:00:00+01:00");
  // From 08:00 UTC on 1 May to 07:00 UTC on 4 May only two full days have passed, where counting
  // calendar dates would give 3.
  EXPECT_GE(Find(second, Stored("Days_Since_Registration", 2)), 0);
  // The first run's date must stay: writing it again would restart the day count.
  EXPECT_EQ(Find(second,
                 [](const Json& j) { return j["event"] == sim::TraceEvent::STORE && j["key"] == "Registration_Date"; }),
            -1);
  const int gameStart = Find(second, Analytics("game_start"));
  ASSERT_GE(gameStart, 0);
  EXPECT_EQ(second[static_cast<size_t>(gameStart)]["params"]["count"], 1) << "one earlier session";
  EXPECT_EQ(Find(second, [](const Json& j) { return j["event"] == sim::TraceEvent::CONSENT_CALL; }), -1)
      << "consent is remembered";
  const int load = Find(second, SceneLoad(1));
  ASSERT_GE(load, 0);
  // The script taps at 0.5 s, so a load before 1.0 s leaves no room for a consent form.
  EXPECT_LT(second[static_cast<size_t>(load)]["t"].get<double>(), 1.0) << "the tap loads at once";
}

TEST_F(MenuConsentScenario, BadServiceOptionsAreRefusedAtTheCommandLine) {
  const char* cases[] = {"--ads fill=2",    "--ads viewer=skip",         "--ads revenue=-3", "--ads speed=1",
                         "--consent maybe", "--now 2024-05-01T10:00:00", "--now tomorrow"};
  for (const char* options : cases) {
    SCOPED_TRACE(options);
    const std::string command =
        std::string(KELVANE_BINARY) + " sim --quiet " + options + " 2>" + (dir / "stderr.txt").string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. Code 2 tells
    // a refused command line from a crash or another failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    std::ifstream err(dir / "stderr.txt");
    std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    // The message must name the option at fault: for "--ads fill=2" the text up to the space is
    // "--ads".
    EXPECT_NE(message.find(std::string(options).substr(0, std::string(options).find(' '))), std::string::npos)
        << message;
  }
}

TEST_F(MenuConsentScenario, ScriptedViewerActionIsTracedAndABadOneRefused) {
  {
    // The inner block closes the stream, so the added line is on disk before the simulator reads
    // the script.
    std::ofstream script(dir / "tap.jsonl", std::ios::app);
    script << R"({"t":1,"do":"ad","viewer":"close"})"
           << "\n";
  }
  auto lines = Run("");
  EXPECT_GE(Find(lines,
                 [](const Json& j) {
                   return j["event"] == sim::TraceEvent::INPUT && j["do"] == "ad" && j["viewer"] == "close";
                 }),
            0);
  {
    // The earlier lines have just played without error, so this added one is what the exit code 2
    // below answers.
    std::ofstream script(dir / "tap.jsonl", std::ios::app);
    script << R"({"t":2,"do":"ad","viewer":"skip"})"
           << "\n";
  }
  const std::string command = std::string(KELVANE_BINARY) + " sim --quiet --script " + (dir / "tap.jsonl").string() +
                              " 2>" + (dir / "stderr.txt").string();
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

}  // namespace
