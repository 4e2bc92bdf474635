/*
 * Feeds hand-written trace lines to BuildReport and checks the summary it makes: fighters,
 * advertisements, money, flags, the last board and the levels of a tour. The same report is then
 * checked in its two outputs, PrintReport's text and ReportJson's object. Four of the tests read
 * one shared trace, ArenaRun, so a line added there can move the figures of several tests at once.
 * Tests of odd or longer traces bring their own lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/sim/report.h"
#include "content/object_names.h"

namespace {

using sim::Json;

// Json::parse throws on broken text, so the malformed lines further down are valid JSON with the
// wrong shape.
std::vector<Json> Lines(std::initializer_list<const char*> texts) {
  std::vector<Json> lines;
  for (const char* text : texts) lines.push_back(Json::parse(text));
  return lines;
}

// A short arena run: the player kills twice and dies once, watches rewarded ads, takes a flag.
const std::vector<Json>& ArenaRun() {
  // Built on the first call and then shared by reference; it is const, so one test cannot change
  // what the next one reads.
  static const std::vector<Json> lines = Lines({
      R"({"t":1.0,"frame":60,"scene":1,"event":"store","key":"Current_Money","value":500})",
      R"({"t":2.0,"frame":120,"scene":1,"event":"kill","killer":"You","victim":"Red","by_player":true})",
      R"({"t":2.0,"frame":120,"scene":1,"event":"money","paid":1000})",
      R"({"t":3.0,"frame":180,"scene":1,"event":"kill","killer":"Navy","victim":"You","by_player":false})",
      R"({"t":3.0,"frame":180,"scene":1,"event":"player_died","position":[0,0,0]})",
      R"({"t":4.0,"frame":240,"scene":1,"event":"kill","killer":"You","victim":"Navy","by_player":true})",
      R"({"t":4.0,"frame":240,"scene":1,"event":"money","paid":1000})",
      R"({"t":4.5,"frame":270,"scene":1,"event":"kill","killer":"Navy","victim":"Red","by_player":false})",
      R"({"t":4.6,"frame":276,"scene":1,"event":"kill","killer":"Ruby","victim":"Red","by_player":false})",
      R"({"t":4.7,"frame":282,"scene":1,"event":"kill","killer":"Ruby","victim":"Navy","by_player":false})",
      R"({"t":5.0,"frame":300,"scene":1,"event":"ads_call","name":"ShowRewardedAd","ad_unit":"rv","placement":"Bomb"})",
      R"({"t":5.0,"frame":300,"scene":1,"event":"analytics","name":"rv_started","params":{"days_since_reg":0,"placement":"Bomb"}})",
      R"({"t":5.0,"frame":300,"scene":1,"event":"ads_callback","name":"RewardedAdReceivedReward","placement":"Bomb"})",
      R"({"t":5.0,"frame":300,"scene":1,"event":"analytics","name":"rv_completed","params":{"days_since_reg":0,"placement":"Bomb"}})",
      R"({"t":6.0,"frame":360,"scene":1,"event":"ads_call","name":"ShowRewardedAd","ad_unit":"rv","placement":"drone"})",
      R"({"t":6.0,"frame":360,"scene":1,"event":"analytics","name":"rv_started","params":{"days_since_reg":0,"placement":"drone"}})",
      R"({"t":7.0,"frame":420,"scene":1,"event":"ads_call","name":"ShowRewardedAd","ad_unit":"rv","placement":"Bomb"})",
      R"({"t":7.0,"frame":420,"scene":1,"event":"analytics","name":"rv_started","params":{"days_since_reg":0,"placement":"Bomb"}})",
      R"({"t":8.0,"frame":480,"scene":1,"event":"ads_call","name":"ShowInterstitial","ad_unit":"int","placement":"drone"})",
      R"({"t":8.0,"frame":480,"scene":1,"event":"analytics","name":"fake_int_started","params":{"days_since_reg":0,"placement":"drone"}})",
      R"({"t":8.0,"frame":480,"scene":1,"event":"analytics","name":"fake_int_completed","params":{"days_since_reg":0,"placement":"drone"}})",
      R"({"t":8.1,"frame":486,"scene":1,"event":"ads_call","name":"LoadRewardedAd","ad_unit":"rv"})",
      R"({"t":9.0,"frame":540,"scene":1,"event":"group_count","clones":4,"drones":1})",
      R"({"t":9.5,"frame":570,"scene":1,"event":"group_count","clones":2,"drones":2})",
      R"({"t":10.0,"frame":600,"scene":1,"event":"flag_captured","flag":"FlagWest","team":"yellow"})",
      R"({"t":40.0,"frame":2400,"scene":1,"event":"flag_paid","flag":"FlagWest","amount":10000,"money":12000})",
      R"({"t":70.0,"frame":4200,"scene":1,"event":"flag_paid","flag":"FlagWest","amount":10000,"money":22000})",
      R"({"t":90.0,"frame":5400,"scene":1,"event":"store","key":"Current_Money","value":22500})",
      R"({"t":90.0,"frame":5400,"scene":1,"event":"store","key":"Level","value":2})",
      R"({"t":90.0,"frame":5400,"scene":1,"event":"leaderboard","reason":"sorted","rows":[{"name":"Red","place":1,"kills":9,"money":0,"player":false}]})",
      R"({"t":90.0,"frame":5400,"scene":1,"event":"leaderboard","reason":"end","rows":[{"name":"You","place":1,"kills":2,"money":22000,"player":true},{"name":"Ruby","place":2,"kills":2,"money":0,"player":false}]})",
  });
  return lines;
}

// Kills and deaths both come from the kill lines. Navy kills You and Red and falls to You and
// Ruby, so 2 and 2; Red falls to You, Navy and Ruby, so 0 and 3. More kills come first.
TEST(MatchReport, CountsKillsAndDeathsPerFighterInAFixedOrder) {
  const auto report = sim::BuildReport(ArenaRun());
  struct Case {
    const char* name;
    int kills;
    int deaths;
  };
  // Equal kills fall back to the name; Red never killed anyone but still appears.
  const std::vector<Case> expected = {
      {"Navy", 2, 2}, {"Ruby", 2, 0}, {content::ObjectNames::PLAYER_CHARACTER, 2, 1}, {"Red", 0, 3}};
  // The size check is fatal because the loop below indexes the report by the expected rows.
  ASSERT_EQ(report.fighters.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(report.fighters[i].name, expected[i].name);
    EXPECT_EQ(report.fighters[i].kills, expected[i].kills);
    EXPECT_EQ(report.fighters[i].deaths, expected[i].deaths);
  }
  // The one death stands in the trace twice, as a kill line with the player as victim and as a
  // player_died line. Adding both up would give 2.
  EXPECT_EQ(report.playerDeaths, 1);
}

// A request leaves several lines, such as the ads call, the callback and the analytics events, and
// must count once. "Bomb" is asked for at 5.0 and 7.0 and completed at 5.0, so 2 asked and 1
// granted; "drone" is started at 6.0 and not completed, so 1 and 0.
TEST(MatchReport, CountsRewardsAskedAndGrantedByPlacement) {
  const auto report = sim::BuildReport(ArenaRun());
  struct Case {
    const char* name;
    // A reference into the report, which therefore has to outlive the table of cases.
    const std::vector<sim::MatchReport::Placement>& actual;
    std::vector<sim::MatchReport::Placement> expected;
  };
  const std::vector<Case> cases = {
      {"rewarded", report.rewards, {{"Bomb", 2, 1}, {"drone", 1, 0}}},
      {"fake interstitial", report.fakeInterstitials, {{"drone", 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.actual.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(c.actual[i].placement, c.expected[i].placement);
      EXPECT_EQ(c.actual[i].asked, c.expected[i].asked);
      EXPECT_EQ(c.actual[i].granted, c.expected[i].granted);
    }
  }
  // Only show calls count as shown, never loads.
  ASSERT_EQ(report.adsShown.size(), 2u);
  // The two kinds of advertisement share one row per placement: "drone" has a rewarded one at 6.0
  // and an interstitial at 8.0. The load at 8.1 carries no placement and must not add a third row.
  EXPECT_EQ(report.adsShown[0].placement, "Bomb");
  EXPECT_EQ(report.adsShown[0].rewarded, 2);
  EXPECT_EQ(report.adsShown[0].interstitial, 0);
  EXPECT_EQ(report.adsShown[1].placement, "drone");
  EXPECT_EQ(report.adsShown[1].rewarded, 1);
  EXPECT_EQ(report.adsShown[1].interstitial, 1);
  ASSERT_FALSE(report.analytics.empty());
  EXPECT_EQ(report.analytics[0].name, "rv_started");
  // The three starts are "Bomb" at 5.0 and 7.0 and "drone" at 6.0; events are counted by name,
  // whatever the placement.
  EXPECT_EQ(report.analytics[0].count, 3);
}

TEST(MatchReport, SumsMoneyEarnedAndKeepsTheLastStoredMoney) {
  const auto report = sim::BuildReport(ArenaRun());
  EXPECT_EQ(report.moneyEarned, 2000);  // `money` lines alone: `flag_paid` amounts are not added a second time
  // storedMoney may be empty, so this check has to be fatal before the value is read. The trace
  // stores 500 first and 22500 last.
  ASSERT_TRUE(report.storedMoney);
  EXPECT_EQ(*report.storedMoney, 22500);  // the "Level" key written after it is not money
  // Payments of one flag are folded into a single row: 10000 at 40.0 and 10000 at 70.0 make a
  // count of 2 and 20000.
  ASSERT_EQ(report.payouts.size(), 1u);
  EXPECT_EQ(report.payouts[0].count, 2);
  EXPECT_EQ(report.payouts[0].amount, 20000);
  ASSERT_EQ(report.captures.size(), 1u);
  EXPECT_EQ(report.captures[0].team, "yellow");
  // The group goes from 4 clones and 1 drone to 2 clones and 2 drones, so the two peaks are
  // tracked apart.
  EXPECT_EQ(report.mostClones, 4);
  EXPECT_EQ(report.mostDrones, 2);          // the peaks, even when they come on different lines
  ASSERT_EQ(report.finalBoard.size(), 2u);  // the "sorted" board before it is not the final one
  EXPECT_EQ(report.finalBoard[0].name, content::ObjectNames::PLAYER_CHARACTER);
  EXPECT_TRUE(report.finalBoard[0].player);
  EXPECT_EQ(report.finalBoard[0].money, 22000);
}

TEST(MatchReport, EmptyOrMalformedTraceGivesAnEmptyReport) {
  // The second trace has an array and a bare string in place of objects, a text where a number
  // belongs, rows that are no list, and events that lack a field or mistype it. A reader that
  // takes a field without checking its type would throw on these.
  const std::vector<std::vector<Json>> traces = {
      {},
      Lines({R"({"t":0,"frame":0,"scene":0,"event":"sim_end","frames":0})", R"([1,2])", R"("text")",
             R"({"event":"store","key":"Current_Money","value":"lots"})",
             R"({"event":"leaderboard","reason":"end","rows":"none"})", R"({"event":"analytics"})",
             R"({"event":"kill","killer":7})"}),
  };
  for (size_t i = 0; i < traces.size(); ++i) {
    SCOPED_TRACE(i);
    const auto report = sim::BuildReport(traces[i]);
    EXPECT_TRUE(report.Empty());
    std::ostringstream text;
    sim::PrintReport(report, text);
    // The whole text is compared, so a heading printed for an empty section would fail here.
    EXPECT_EQ(text.str(), "Match report\n  (nothing happened)\n");
    const Json json = sim::ReportJson(report);
    EXPECT_TRUE(json["fighters"].empty());
    // null means that no money was stored during the run, which a 0 could not tell from an empty
    // purse.
    EXPECT_TRUE(json["money"]["stored"].is_null());
  }
}

TEST(MatchReport, PrintedTextAndJsonCarryTheKeyFigures) {
  const auto report = sim::BuildReport(ArenaRun());
  std::ostringstream out;
  sim::PrintReport(report, out);
  const std::string text = out.str();
  // The pieces include the column spacing and, for whole rows, the line end, so a changed width
  // breaks them. On the final board a star marks the player. The two "FlagWest" rows come from
  // different tables: one capture by yellow, and two payments that add up to 20000.
  for (const char* expected :
       {"Fighters", "  Navy         2       2\n", "  Red          0       3\n", "Player deaths  1\n",
        "Money  earned 2000  stored 22500\n", "Rewarded ads", "  Bomb           2        1\n", "Flags captured",
        "  FlagWest  yellow         1\n", "  FlagWest        2   20000\n", "Final board",
        "      1  You *      2  22000\n", "Most clones 4  drones 2\n"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
  // Fighters come in the report's order, so a run prints the same every time.
  EXPECT_LT(text.find("Navy"), text.find("Ruby"));
  EXPECT_LT(text.find("Ruby"), text.find("  You"));

  const Json json = sim::ReportJson(report);
  EXPECT_EQ(json["fighters"][0]["name"], "Navy");
  EXPECT_EQ(json["money"]["earned"], 2000);
  EXPECT_EQ(json["money"]["stored"], 22500);
  EXPECT_EQ(json["rewards"][0]["placement"], "Bomb");
  EXPECT_EQ(json["rewards"][0]["granted"], 1);
  // In the JSON the analytics are an object keyed by event name, while the report holds them as a
  // list.
  EXPECT_EQ(json["analytics"]["rv_completed"], 1);
  // Index 1 is second place: the JSON keeps the order of the board's rows.
  EXPECT_EQ(json["final_board"][1]["name"], "Ruby");
  EXPECT_EQ(json["most"]["drones"], 2);
}

}  // namespace

namespace {

TEST(MatchReport, SplitsATourByLevelAndKeepsTotals) {
  const auto lines = Lines({
      R"({"t":0.0,"frame":0,"scene":0,"event":"scene_load","index":0,"name":"MainMenu"})",
      R"({"t":2.0,"frame":120,"scene":1,"event":"scene_load","index":1,"name":"Arena"})",
      R"({"t":3.0,"frame":180,"scene":1,"event":"kill","killer":"You","victim":"Eye","by_player":true})",
      R"({"t":3.0,"frame":180,"scene":1,"event":"money","paid":1000})",
      R"({"t":4.0,"frame":240,"scene":1,"event":"kill","killer":"Clone 1","victim":"Eye","by_player":true})",
      R"({"t":30.0,"frame":1800,"scene":0,"event":"scene_load","index":0,"name":"MainMenu"})",
      R"({"t":31.0,"frame":1860,"scene":2,"event":"scene_load","index":2,"name":"Deathmatch"})",
      R"({"t":35.0,"frame":2100,"scene":2,"event":"kill","killer":"Navy","victim":"You","by_player":false})",
      R"({"t":35.0,"frame":2100,"scene":2,"event":"player_died","position":[0,0,0]})",
      R"({"t":40.0,"frame":2400,"scene":2,"event":"kill","killer":"You","victim":"Navy","by_player":true})",
      R"({"t":40.0,"frame":2400,"scene":2,"event":"money","paid":500})",
      R"({"t":61.25,"frame":3675,"scene":2,"event":"sim_end","frames":3675,"game_seconds":61.25})",
  });
  const auto report = sim::BuildReport(lines);
  struct Case {
    int scene;
    const char* name;
    double from, seconds;
    int kills, deaths;
    int64_t money;
  };
  // The menu is no level; the last stay runs to the last line; a clone's kill is not the player's.
  const Case expected[] = {{1, "Arena", 2.0, 28.0, 1, 0, 1000}, {2, "Deathmatch", 31.0, 30.25, 1, 1, 500}};
  ASSERT_EQ(report.levels.size(), std::size(expected));
  // The clone's kill line also says by_player true, so that flag cannot decide: a level's count
  // goes by the killer's name, which gives Arena 1 kill and not 2.
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    const auto& v = report.levels[i];
    EXPECT_EQ(v.scene, expected[i].scene);
    EXPECT_EQ(v.name, expected[i].name);
    EXPECT_DOUBLE_EQ(v.from, expected[i].from);
    EXPECT_DOUBLE_EQ(v.seconds, expected[i].seconds);
    EXPECT_EQ(v.kills, expected[i].kills);
    EXPECT_EQ(v.deaths, expected[i].deaths);
    EXPECT_EQ(v.money, expected[i].money);
  }
  // The split does not replace the totals: 1000 from Arena and 500 from Deathmatch still add up to
  // 1500.
  EXPECT_EQ(report.moneyEarned, 1500);
  EXPECT_EQ(report.playerDeaths, 1);
  const Json json = sim::ReportJson(report);
  // The two visits to the menu, scene 0, are left out of the JSON too, so index 1 is Deathmatch.
  ASSERT_EQ(json["levels"].size(), 2u);
  EXPECT_EQ(json["levels"][1]["name"], "Deathmatch");
  std::ostringstream text;
  sim::PrintReport(report, text);
  EXPECT_NE(text.str().find("Levels"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Deathmatch"), std::string::npos) << text.str();
}

}  // namespace
