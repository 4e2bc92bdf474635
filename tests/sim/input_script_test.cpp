/*
 * Checks how input scripts, one JSON object per line, become time-ordered entries, and how bad
 * ones are refused. Text cases go through Parse, which hands a string stream to ParseScript under
 * a made-up file name; file cases go through LoadScript with real paths. Good entries are compared
 * field by field, while a refusal is judged by the ScriptError and, in the tables, by its message.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <sstream>

#include "app/sim/input_script.h"

using sim::ScriptEntry;

namespace {

// The last argument decides which scenes a "load" may name. Here it accepts 0 to 3, so scene 2
// passes and scene 7 is refused.
std::vector<ScriptEntry> Parse(const std::string& text) {
  std::istringstream in(text);
  return sim::ParseScript(in, "s.jsonl", [](int scene) { return scene >= 0 && scene <= 3; });
}

TEST(InputScript, ParsesEveryActionAndSortsByTime) {
  auto entries = Parse(
      "# comment\n"
      "\n"
      "{\"t\": 2, \"do\": \"tap\", \"control\": \"Jump\"}\n"
      "{\"t\": 0.5, \"do\": \"stick\", \"x\": 0, \"y\": 1}\n"
      "{\"t\": 2, \"do\": \"drag\", \"dx\": 10, \"dy\": -5, \"seconds\": 0.5}\n"
      "{\"t\": 3, \"do\": \"load\", \"scene\": 2}\n"
      "{\"t\": 4, \"do\": \"goto\", \"object\": \"Flag\"}\n"
      "{\"t\": 5, \"do\": \"pause\"}\n"
      "{\"t\": 6, \"do\": \"resume\"}\n"
      "{\"t\": 7, \"do\": \"press\", \"control\": \"Attack\"}\n"
      "{\"t\": 8, \"do\": \"release\", \"control\": \"Attack\"}\n");
  ASSERT_EQ(entries.size(), 9u);
  EXPECT_EQ(entries[0].kind, ScriptEntry::Kind::Stick);
  EXPECT_EQ(entries[0].line, 4);
  EXPECT_EQ(entries[1].kind, ScriptEntry::Kind::Tap) << "equal times keep file order";
  EXPECT_EQ(entries[1].name, "Jump");
  EXPECT_EQ(entries[2].kind, ScriptEntry::Kind::Drag);
  // A drag's dx and dy land in the same x and y that a stick uses, and its seconds in duration.
  EXPECT_FLOAT_EQ(entries[2].y, -5);
  EXPECT_DOUBLE_EQ(entries[2].duration, 0.5);
  EXPECT_EQ(entries[3].scene, 2);
  EXPECT_EQ(entries[4].name, "Flag");
}

TEST(InputScript, BadLinesNameFileLineAndReason) {
  struct Case {
    const char* name;
    const char* line;
    const char* reason;
  };
  // The big numbers fail at different points. 1e309 does not fit a double at all; 1e300 does and
  // fails the range check; 1e39 fits a double but not a float, so it must be refused before it is
  // narrowed. 4294967297 is 2^32 + 1, which cut to 32 bits would be the valid scene 1, so the
  // check has to see the full value.
  const Case cases[] = {
      {"not json", "{\"t\": 1, \"do\": ", "not a JSON object"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"missing time", "{\"do\": \"pause\"}", "missing \"t\""},
      {"negative time", "{\"t\": -1, \"do\": \"pause\"}", "\"t\" must lie in [0, 10000000], not -1"},
      {"time beyond double range", "{\"t\": 1e309, \"do\": \"pause\"}", "beyond the range of numbers"},
      {"time beyond its range", "{\"t\": 1e300, \"do\": \"pause\"}", "\"t\" must lie in [0, 10000000]"},
      {"drag beyond float range", "{\"t\": 1, \"do\": \"drag\", \"dx\": 1e39, \"dy\": 0}",
       "\"dx\" must lie in [-100000, 100000]"},
      {"drag time beyond range", "{\"t\": 1, \"do\": \"drag\", \"dx\": 1, \"dy\": 0, \"seconds\": 1e9}",
       "\"seconds\" must lie in [0, 3600]"},
      {"goto distance beyond float range", "{\"t\": 1, \"do\": \"goto\", \"object\": \"Gate\", \"distance\": 1e39}",
       "\"distance\" must lie in [0, 1000]"},
      {"goto distance zero", "{\"t\": 1, \"do\": \"goto\", \"object\": \"Gate\", \"distance\": 0}", "greater than 0"},
      {"scene outside int", "{\"t\": 1, \"do\": \"load\", \"scene\": 4294967297}", "unknown scene 4294967297"},
      {"scene far outside int", "{\"t\": 1, \"do\": \"load\", \"scene\": -1e20}", "unknown scene -1e+20"},
      {"invalid UTF-8 text", "{\"t\": 1, \"do\": \"tap\", \"control\": \"\xff\xfe\"}", "not a JSON object"},
      {"unknown action", "{\"t\": 1, \"do\": \"fly\"}", "unknown action \"fly\""},
      {"stick out of range", "{\"t\": 1, \"do\": \"stick\", \"x\": 2, \"y\": 0}", "[-1, 1]"},
      {"stick axis mistyped", "{\"t\": 1, \"do\": \"stick\", \"x\": \"left\", \"y\": 0}", "\"x\" must be a number"},
      {"tap without control", "{\"t\": 1, \"do\": \"tap\"}", "\"control\" must be a non-empty text"},
      {"unknown scene", "{\"t\": 1, \"do\": \"load\", \"scene\": 7}", "unknown scene 7"},
      {"fractional scene", "{\"t\": 1, \"do\": \"load\", \"scene\": 1.5}", "whole number"},
      {"autopilot without level", "{\"t\": 1, \"do\": \"autopilot\"}",
       "\"level\" must be a level (1, 2, 3) or \"menu\""},
      {"autopilot level 0", "{\"t\": 1, \"do\": \"autopilot\", \"level\": 0}", "\"level\" must be a level (1, 2, 3)"},
      {"autopilot level 4", "{\"t\": 1, \"do\": \"autopilot\", \"level\": 4}", "\"level\" must be a level (1, 2, 3)"},
      {"autopilot fractional level", "{\"t\": 1, \"do\": \"autopilot\", \"level\": 1.5}",
       "\"level\" must be a level (1, 2, 3)"},
      {"autopilot unknown word", "{\"t\": 1, \"do\": \"autopilot\", \"level\": \"arena\"}", "or \"menu\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Parse(std::string("{\"t\": 0, \"do\": \"pause\"}\n") + c.line + "\n");
      ADD_FAILURE() << "parsed";
    } catch (const sim::ScriptError& e) {
      std::string message = e.what();
      // rfind with position 0 tests that the message starts with this text.
      EXPECT_EQ(message.rfind("s.jsonl:2: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

TEST(InputScript, OnlyAPlainReadableFileWithBoundedLinesIsAScript) {
  const std::string dir = testing::TempDir();
  const std::string longLine = dir + "kelvane-long-line.jsonl";
  {
    // The inner block closes the stream, so the whole file is on disk before LoadScript opens it.
    std::ofstream out(longLine);
    // One byte over the limit, and blanks alone, so the length is the fault here and not the JSON.
    out << "{\"t\": 0, \"do\": \"pause\"}\n" << std::string(sim::MAX_LINE_BYTES + 1, ' ') << "\n";
  }
  struct Case {
    const char* name;
    std::string path;
    std::string reason;
  };
  // /dev/zero yields bytes without end and without a line break, so it has to be refused by its
  // file type before a line is read.
  const Case cases[] = {
      {"a directory", dir, "not a regular file"},
      {"a device that never ends", "/dev/zero", "not a regular file"},
      {"missing", dir + "kelvane-no-such-script.jsonl", "cannot open the script"},
      {"a line past the limit", longLine, longLine + ":2: line longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      sim::LoadScript(c.path, nullptr);
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const sim::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // The checks in the loop are non-fatal and ScriptError is caught, so a failed case still gets
  // here and the file is removed.
  std::remove(longLine.c_str());
}

TEST(InputScript, AutopilotEntriesPlanALevelOrTheMenu) {
  auto entries = Parse(
      "{\"t\": 40, \"do\": \"autopilot\", \"level\": \"menu\"}\n"
      "{\"t\": 41, \"do\": \"autopilot\", \"level\": 3}\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].kind, ScriptEntry::Kind::Autopilot);
  // "menu" is stored as scene 0 and a level as its own number, so one int field carries both
  // forms.
  EXPECT_EQ(entries[0].scene, 0);
  EXPECT_EQ(entries[1].scene, 3);
  EXPECT_STREQ(sim::KindName(entries[1].kind), "autopilot");
}

TEST(InputScript, MissingFileIsReported) {
  EXPECT_THROW(sim::LoadScript("/nonexistent/script.jsonl", nullptr), sim::ScriptError);
}

}  // namespace
