#include <gtest/gtest.h>

#include <sstream>

#include "app/sim/input_script.h"

using sim::ScriptEntry;

namespace {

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
  const Case cases[] = {
      {"not json", "{\"t\": 1, \"do\": ", "not a JSON object"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"missing time", "{\"do\": \"pause\"}", "missing \"t\""},
      {"negative time", "{\"t\": -1, \"do\": \"pause\"}", "must not be negative"},
      {"unknown action", "{\"t\": 1, \"do\": \"fly\"}", "unknown action \"fly\""},
      {"stick out of range", "{\"t\": 1, \"do\": \"stick\", \"x\": 2, \"y\": 0}", "[-1, 1]"},
      {"stick axis mistyped", "{\"t\": 1, \"do\": \"stick\", \"x\": \"left\", \"y\": 0}", "\"x\" must be a number"},
      {"tap without control", "{\"t\": 1, \"do\": \"tap\"}", "\"control\" must be a non-empty text"},
      {"unknown scene", "{\"t\": 1, \"do\": \"load\", \"scene\": 7}", "unknown scene 7"},
      {"fractional scene", "{\"t\": 1, \"do\": \"load\", \"scene\": 1.5}", "whole number"},
      {"autopilot without level", "{\"t\": 1, \"do\": \"autopilot\"}", "\"level\" must be a level (1, 2, 3) or \"menu\""},
      {"autopilot level 0", "{\"t\": 1, \"do\": \"autopilot\", \"level\": 0}", "\"level\" must be a level (1, 2, 3)"},
      {"autopilot level 4", "{\"t\": 1, \"do\": \"autopilot\", \"level\": 4}", "\"level\" must be a level (1, 2, 3)"},
      {"autopilot fractional level", "{\"t\": 1, \"do\": \"autopilot\", \"level\": 1.5}", "\"level\" must be a level (1, 2, 3)"},
      {"autopilot unknown word", "{\"t\": 1, \"do\": \"autopilot\", \"level\": \"arena\"}", "or \"menu\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Parse(std::string("{\"t\": 0, \"do\": \"pause\"}\n") + c.line + "\n");
      ADD_FAILURE() << "parsed";
    } catch (const sim::ScriptError& e) {
      std::string message = e.what();
      EXPECT_EQ(message.rfind("s.jsonl:2: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

TEST(InputScript, AutopilotEntriesPlanALevelOrTheMenu) {
  auto entries = Parse(
      "{\"t\": 40, \"do\": \"autopilot\", \"level\": \"menu\"}\n"
      "{\"t\": 41, \"do\": \"autopilot\", \"level\": 3}\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].kind, ScriptEntry::Kind::Autopilot);
  EXPECT_EQ(entries[0].scene, 0);
  EXPECT_EQ(entries[1].scene, 3);
  EXPECT_STREQ(sim::KindName(entries[1].kind), "autopilot");
}

TEST(InputScript, MissingFileIsReported) {
  EXPECT_THROW(sim::LoadScript("/nonexistent/script.jsonl", nullptr), sim::ScriptError);
}

}  // namespace
