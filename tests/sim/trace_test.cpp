#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "engine/core/application.h"

namespace {

using sim::Json;
using sim::Trace;

// A line written from a braced list of fields reads as the line written from a Json object of
// the same fields: the first four members first, a field named like one of them in its place,
// the first of two fields of one name.
TEST(Trace, ALineFromAListOfFieldsIsTheLineFromAnObjectOfThem) {
  engine::Application app;
  Trace trace(app);
  std::vector<std::string> lines;
  trace.OnLine([&](const Json& line) { lines.push_back(sim::DumpText(line)); });
  struct Case {
    const char* name;
    void (*fromList)(Trace&);
    void (*fromObject)(Trace&);
  };
  const Case cases[] = {
      {"plain fields",
       [](Trace& t) {
         t.Write("shot", {{"who", "You"}, {"ammo", 3}, {"at", Json::array({1, 2})}});
       },
       [](Trace& t) {
         t.Write("shot", Json{{"who", "You"}, {"ammo", 3}, {"at", Json::array({1, 2})}});
       }},
      {"no fields", [](Trace& t) { t.Write("tick", {}); }, [](Trace& t) { t.Write("tick"); }},
      {"a field named like a first member",
       [](Trace& t) {
         t.Write("load", {{"scene", 7}, {"name", "Arena"}});
       },
       [](Trace& t) {
         t.Write("load", Json{{"scene", 7}, {"name", "Arena"}});
       }},
      {"two fields of one name",
       [](Trace& t) {
         t.Write("hit", {{"who", "A"}, {"scene", 1}, {"who", "B"}, {"scene", 2}});
       },
       [](Trace& t) {
         t.Write("hit", Json{{"who", "A"}, {"scene", 1}, {"who", "B"}, {"scene", 2}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    c.fromList(trace);
    c.fromObject(trace);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
  }
  EXPECT_EQ(lines[0], R"({"t":0.0,"frame":0,"scene":1,"event":"hit","who":"A"})") << "the first of each name stands";
}

}  // namespace
