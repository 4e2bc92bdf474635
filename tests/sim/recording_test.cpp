/*
 * Checks that a run written down as script lines can be read back as the same run. Entries go
 * through ScriptEntryJson to text and back through the ordinary script parser; the run's options
 * go through RecordedOptionsLine to a file and back through ApplyRecordedOptions. Both directions
 * are tested together, so a field added to the writer needs its reader, and a row here, in the
 * same change.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/input_script.h"
#include "app/sim/recording.h"

using sim::ScriptEntry;
using Kind = sim::ScriptEntry::Kind;

namespace {

std::vector<ScriptEntry> Parse(const std::string& text) {
  std::istringstream in(text);
  return sim::ParseScript(in, "r.jsonl", [](int scene) { return scene >= 0 && scene <= 3; });
}

ScriptEntry Entry(Kind kind, long step, bool byWindow) {
  ScriptEntry e;
  e.kind = kind;
  e.step = step;
  e.byWindow = byWindow;
  e.time = static_cast<double>(step) / 60.0;
  e.line = 7;
  return e;
}

// Every kind written as a recording line reads back as the same entry, floats bit for bit.
TEST(Recording, EveryEntryReadsBackAsItWasWritten) {
  std::vector<ScriptEntry> cases;
  // The step is three times the index, so times rise from 0 to 0.5 s over the eleven entries. The
  // parser sorts by time, and this keeps entry i at place i for the comparison below.
  auto add = [&](Kind kind, bool byWindow, auto fill) {
    ScriptEntry e = Entry(kind, static_cast<long>(cases.size()) * 3, byWindow);
    fill(e);
    cases.push_back(e);
  };
  add(Kind::Stick, false, [](ScriptEntry& e) {
    e.x = 0.3f;
    e.y = -1;
  });
  add(Kind::Tap, false, [](ScriptEntry& e) { e.name = "Jump"; });
  add(Kind::Drag, false, [](ScriptEntry& e) {
    e.x = 12.5f;
    e.y = -0.1f;
    e.duration = 0.25;
  });
  add(Kind::Load, false, [](ScriptEntry& e) { e.scene = 2; });
  add(Kind::Goto, false, [](ScriptEntry& e) {
    e.name = "Flag";
    e.x = 0.7f;
  });
  add(Kind::Autopilot, false, [](ScriptEntry& e) { e.scene = 0; });
  // A pointer entry keeps its kind of event in name. The coordinates have no short exact decimal
  // form, so a writer that rounds would fail the equality checks.
  add(Kind::Pointer, true, [](ScriptEntry& e) {
    e.name = "drag";
    e.pointer = 2000000;
    e.x = 1234.5678f;
    e.y = 0.1f;
  });
  add(Kind::AdEnd, true, [](ScriptEntry& e) { e.yes = true; });
  add(Kind::ConsentForm, true, [](ScriptEntry& e) { e.yes = false; });
  add(Kind::Screen, true, [](ScriptEntry& e) {
    e.x = 1920;
    e.y = 1080;
  });
  add(Kind::Pause, true, [](ScriptEntry&) {});
  std::string text;
  for (const auto& e : cases) text += sim::ScriptEntryJson(e).dump() + "\n";
  const auto back = Parse(text);
  ASSERT_EQ(back.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const ScriptEntry &a = cases[i], &b = back[i];
    SCOPED_TRACE(sim::KindName(a.kind));
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.step, a.step);
    EXPECT_EQ(b.byWindow, a.byWindow);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.scene, a.scene);
    EXPECT_EQ(b.pointer, a.pointer);
    EXPECT_EQ(b.yes, a.yes);
    EXPECT_EQ(b.duration, a.duration);
    // A script's input keeps naming its own line; the window's names the recording's.
    EXPECT_EQ(b.line, a.byWindow ? static_cast<int>(i) + 1 : a.line);
  }
}

TEST(Recording, RefusesBadRecordedLines) {
  // One fault per line: a step must be a whole number from 0 up, a yes-or-no field takes no 1, a
  // screen needs a width above 0, and lines count from 1.
  const char* cases[] = {
      R"({"t": 0, "step": -1, "do": "tap", "control": "Jump"})",
      R"({"t": 0, "step": 1.5, "do": "tap", "control": "Jump"})",
      R"({"t": 0, "by": "person", "do": "pause"})",
      R"({"t": 0, "do": "pointer", "kind": "hover", "pointer": 1, "x": 0, "y": 0})",
      R"({"t": 0, "do": "pointer", "kind": "press", "x": 0, "y": 0})",
      R"({"t": 0, "do": "ad_end"})",
      R"({"t": 0, "do": "consent_form", "accepted": 1})",
      R"({"t": 0, "do": "screen", "width": 0, "height": 1080})",
      R"({"t": 0, "do": "options", "args": [1, 2]})",
      R"({"t": 0, "do": "tap", "control": "Jump", "line": 0})",
  };
  for (const char* line : cases) {
    SCOPED_TRACE(line);
    EXPECT_THROW(Parse(line), sim::ScriptError);
  }
}

class RecordedOptions : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run side by side from writing the same
  // file.
  void SetUp() override { path = ::testing::TempDir() + "recorded_options_" + std::to_string(getpid()) + ".jsonl"; }
  void TearDown() override { std::filesystem::remove(path); }
  sim::SimOptions Read(const std::string& text, bool& ok, std::string& error) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read. A second Read in a test replaces the file.
    std::ofstream(path) << text;
    sim::SimOptions o;
    o.script = path;
    ok = sim::ApplyRecordedOptions(o, error);
    return o;
  }
  std::string path;
};

TEST_F(RecordedOptions, TheOptionsLineDefinesTheRun) {
  sim::SimOptions run;
  run.scene = 2;
  run.seed = 42;
  run.fps = 30;
  // JSON has no infinity, so an endless run cannot be written as a plain number.
  run.seconds = std::numeric_limits<double>::infinity();
  run.consent = "form-accept";
  run.autopilot = true;
  run.level = 3;
  const std::string line = sim::DumpText(sim::RecordedOptionsLine(run, true, true, 1600, 1080, 1000, 675));
  bool ok = false;
  std::string error;
  // The options line need not be the first line of the file: a comment may stand above it.
  const auto o = Read("# a comment\n" + line + "\n", ok, error);
  ASSERT_TRUE(ok) << error;
  EXPECT_TRUE(o.recorded);
  EXPECT_EQ(o.scene, 2);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.fps, 30);
  EXPECT_TRUE(std::isinf(o.seconds)) << "without a length the run lasts to its stop line";
  EXPECT_EQ(o.consent, "form-accept");
  EXPECT_TRUE(o.autopilot);
  EXPECT_EQ(o.level, 3);
  EXPECT_TRUE(o.personViewer && o.personConsent);
  EXPECT_EQ(o.screenWidth, 1600);
  EXPECT_EQ(o.windowHeight, 675);
}

TEST_F(RecordedOptions, APlainScriptChangesNothingAndBadOptionsSayWhere) {
  bool ok = false;
  std::string error;
  const auto plain = Read(R"({"t": 1, "do": "tap", "control": "Jump"})"
                          "\n",
                          ok, error);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(plain.recorded);
  EXPECT_EQ(plain.seed, 1u);
  Read(R"({"t": 0, "do": "options", "args": ["--fps", "0"]})"
       "\n",
       ok, error);
  EXPECT_FALSE(ok);
  // The option parser's own reason is kept behind the line number and the word "options".
  EXPECT_NE(error.find(":1: options: --fps"), std::string::npos) << error;
  // "--trace" is a good option on the command line but is refused inside a recording.
  Read(R"({"t": 0, "do": "options", "args": ["--trace", "x"]})"
       "\n",
       ok, error);
  EXPECT_FALSE(ok);
}

}  // namespace
