/*
 * Runs a leaderboard through game time and checks who scores, when rows change places and what
 * they display. Points come from two sides: the board gives simulated kills to other fighters'
 * rows on a random schedule, and the player's kills arrive through Leaderboard::AddKill or the
 * KillCredit event. A row's score changes at once, but places are sorted on the board's next
 * frame. A new board also needs its first frame before the player's row can receive kills.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "board_fixture.h"
#include "content/combat/fighter_parts.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/combat/kill_credit.h"

namespace {

using board_tests::BoardLevel;
using board_tests::Entries;
using Kelvane::Leaderboard;
using Kelvane::LeaderboardString;

// The player's row "You" is not in the list passed in; Entries adds it at the end, which is why it
// starts in third place.
TEST(Leaderboard, RowsStartInListOrderWithNoKillsAndShowTheirNames) {
  BoardLevel level(Entries({"Red", "Blue"}));
  level.app.RunFrames(1);
  const char* names[] = {"Red", "Blue", "You"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    LeaderboardString& row = level.Row(names[i]);
    EXPECT_EQ(row.CurrentPlace(), i + 1);
    EXPECT_EQ(BoardLevel::Text(row.View()->PlaceText()), std::to_string(i + 1));
    EXPECT_EQ(BoardLevel::Text(row.View()->KillsText()), "0");
    EXPECT_EQ(BoardLevel::Text(row.View()->MoneyText()), "0");
    EXPECT_EQ(BoardLevel::Text(row.View()->NameText()), names[i]);
  }
  EXPECT_EQ(Leaderboard::PlayerStrings(), &level.Row("You"));
}

TEST(Leaderboard, NoSimulatedKillBeforeThirtySecondsThenOneEveryOneToTenSecondsUntilTheEnd) {
  BoardLevel level(Entries({"Red", "Blue", "Green"}));
  level.RunSeconds(30);
  EXPECT_EQ(level.SimulatedKills(), 0);
  EXPECT_TRUE(level.sortTimes.empty());
  // A tenth of a second is enough for the first simulated kill but too short for a second, since
  // the gap between two is at least one second.
  level.RunSeconds(0.1);
  EXPECT_EQ(level.SimulatedKills(), 1) << "the first simulated kill comes right after the start delay";

  // Brings the total to 310.1 seconds, past the 300 at which scoring ends, so the further minute
  // must add nothing.
  level.RunSeconds(280);
  const int beforeEnd = level.SimulatedKills();
  level.RunSeconds(60);
  EXPECT_EQ(level.SimulatedKills(), beforeEnd) << "nothing is scored once the level timer ran out";

  // Scoring is open from 30 to 300 seconds. With gaps of about 10 at most, those 270 seconds hold
  // at least 27 kills.
  ASSERT_GE(level.sortTimes.size(), 270u / 10);
  // The player scores nothing in this test, so each sort must belong to exactly one simulated
  // kill.
  EXPECT_EQ(static_cast<int>(level.sortTimes.size()), level.SimulatedKills());
  EXPECT_GT(level.sortTimes.front(), 30.0);
  EXPECT_LE(level.sortTimes.back(), 300.0);
  for (size_t i = 1; i < level.sortTimes.size(); ++i) {
    SCOPED_TRACE(i);
    const double gap = level.sortTimes[i] - level.sortTimes[i - 1];
    EXPECT_GE(gap, 1.0);
    // A kill can only land on a frame, so a gap of 10 seconds may stretch by one frame of 1/60
    // second. The last term allows for rounding.
    EXPECT_LE(gap, 10.0 + 1.0 / 60 + 1e-6);
  }
  // Every simulated kill went to another fighter's row, each worth the timed level's kill money.
  EXPECT_EQ(level.Row("You").CurrentKillsAmount(), 0);
  for (const LeaderboardString* row : level.rows) {
    SCOPED_TRACE(row->CharacterName());
    EXPECT_EQ(row->CurrentMoneyAmount(), row->CurrentKillsAmount() * 1000);
    EXPECT_EQ(BoardLevel::Text(row->View()->MoneyText()), std::to_string(row->CurrentMoneyAmount()));
  }
}

TEST(Leaderboard, APlayerKillInTheFrameOfADueSimulatedKillOnlyReSorts) {
  BoardLevel level(Entries({"Red", "Blue", "Green"}));
  level.app.RunFrames(1);
  // Stops one frame early, so that the player's kill below and the simulated one fall due in the
  // same frame.
  level.RunUntilSimulatedKillIsDueNextFrame();
  const double due = level.board->NextTimeToAddKill();
  EXPECT_EQ(level.SimulatedKills(), 0);

  Leaderboard::AddKill();
  EXPECT_EQ(level.Row("You").CurrentKillsAmount(), 1) << "the player's row scores at once";
  EXPECT_EQ(level.Row("You").CurrentPlace(), 4) << "and moves on the board's next frame";
  level.app.RunFrames(1);
  EXPECT_GT(level.app.GetTime().LevelTime(), due);
  EXPECT_EQ(level.SimulatedKills(), 0) << "the due simulated kill waits";
  // One kill lifts the player from fourth to first, while the rows tied at zero keep their earlier
  // order.
  EXPECT_EQ(level.Order(), (std::vector<std::string>{"You", "Red", "Blue", "Green"}));
  EXPECT_EQ(level.Row("You").CurrentPlace(), 1);
  EXPECT_EQ(level.Row("You").CurrentMoneyAmount(), 1000);
  // The unchanged due time shows that the simulated kill was put off, not dropped or scheduled
  // anew.
  EXPECT_EQ(level.board->NextTimeToAddKill(), due);

  level.app.RunFrames(1);
  EXPECT_EQ(level.SimulatedKills(), 1) << "it comes on the frame after";
  EXPECT_GT(level.board->NextTimeToAddKill(), due);
}

TEST(Leaderboard, ThePlayersKillsComeFromTheKillCreditOnlyInTheTimedLevel) {
  struct Case {
    const char* name;
    int scene;
    int kills;
  };
  // The victim dies the same way in all three scenes; only in scene 3 does the death reach the
  // player's row.
  const Case cases[] = {{"timed level", 3, 1}, {"deathmatch", 2, 0}, {"arena", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardLevel level(Entries({"Red"}), 300, c.scene);
    level.app.RunFrames(1);
    engine::Scene& scene = level.app.ActiveScene();
    auto& player = scene.CreateObject("PlayerInfo").AddComponent<Kelvane::CharacterInfo>();
    player.SetIsMain(true);
    engine::GameObject& victimObject = scene.CreateObject("Victim");
    auto& victim = victimObject.AddComponent<Kelvane::CharacterInfo>();
    auto& health = victimObject.AddComponent<Health>();
    health.SetView(&content::BuildHealthBar(victimObject, 2));
    health.Initialize(victim);
    health.TryTakeDamage(player, 1000);
    EXPECT_EQ(level.Row("You").CurrentKillsAmount(), c.kills);
    level.app.RunFrames(1);
    // With two rows the player starts second behind Red, and a single kill is enough to take first
    // place.
    EXPECT_EQ(level.Row("You").CurrentPlace(), c.kills > 0 ? 1 : 2);
  }
}

TEST(Leaderboard, OneKillPerPlayerKillAfterTheSceneIsLoadedAgain) {
  BoardLevel level(Entries({"Red"}));
  level.app.RunFrames(1);
  // The handle turns false when its row is destroyed, so it can still be tested after the reload,
  // when a raw pointer would dangle.
  engine::Handle<LeaderboardString> first(Leaderboard::PlayerStrings());
  ASSERT_TRUE(first);
  level.app.LoadSceneNow(3);  // a new board from the same scene
  EXPECT_FALSE(first) << "the first board's row went with its scene";
  EXPECT_EQ(Leaderboard::PlayerStrings(), nullptr) << "until the new board's first frame";
  Kelvane::KillCredit::OnTimerLevelKill().Raise();
  level.app.RunFrames(1);
  LeaderboardString* row = Leaderboard::PlayerStrings();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->CharacterName(), "You");
  EXPECT_EQ(row->CurrentKillsAmount(), 0) << "a kill with no row to go to is lost";
  Kelvane::KillCredit::OnTimerLevelKill().Raise();
  // The count would be 2 if the first board's subscription had survived next to the new one.
  EXPECT_EQ(row->CurrentKillsAmount(), 1);
  EXPECT_EQ(row->CurrentMoneyAmount(), 1000);
}

// The scene has the timed level's number but no board, so the kill finds no player row to go to.
TEST(Leaderboard, APlayerKillWithoutABoardDoesNothing) {
  engine::Application app;
  app.Scenes().Register(3, "Empty", [](engine::Scene&) {});
  app.LoadSceneNow(3);
  Leaderboard::AddKill();
  app.RunFrames(1);
  EXPECT_EQ(Leaderboard::PlayerStrings(), nullptr);
}

TEST(Leaderboard, RowsThatReachTheFirstThreePlacesTakeTheirColoursAndTheRestTurnWhite) {
  BoardLevel level(Entries({"A", "B", "C", "D"}));
  level.app.RunFrames(1);
  struct Step {
    const char* name;
    std::vector<std::pair<const char*, int>> kills;  // given to rows before a player kill sorts
    std::vector<std::string> order;
  };
  // Each step also gives the player one kill. After the second, C has 5, D 3 and the player 2. In
  // the third, B gets 4 and the player reaches 3, level with D, who stays ahead because ties keep
  // their order.
  const Step steps[] = {
      {"D leads, the player second", {{"D", 3}}, {"D", "You", "A", "B", "C"}},
      {"C overtakes everyone, A drops to fourth", {{"C", 5}}, {"C", "D", "You", "A", "B"}},
      {"B climbs to third", {{"B", 4}}, {"C", "B", "D", "You", "A"}},
  };
  const engine::Color colours[] = {content::FIRST_PLACE_COLOR, content::SECOND_PLACE_COLOR, content::THIRD_PLACE_COLOR,
                                   engine::Color::White(), engine::Color::White()};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    for (const auto& [name, kills] : step.kills)
      for (int i = 0; i < kills; ++i) level.Row(name).AddKill(1000);
    // The kill makes the board sort on the next frame. The whole test lasts only a few frames, far
    // short of the 30 seconds before simulated kills begin.
    Leaderboard::AddKill();
    level.app.RunFrames(1);
    ASSERT_EQ(level.Order(), step.order);
    for (size_t place = 0; place < step.order.size(); ++place) {
      SCOPED_TRACE(step.order[place]);
      const LeaderboardString& row = level.Row(step.order[place]);
      EXPECT_EQ(row.CurrentPlace(), static_cast<int>(place) + 1);
      // Sibling indices count from 0 and places from 1, so the leader is child 0.
      EXPECT_EQ(row.GetTransform().SiblingIndex(), place) << "the display order follows the board";
      const engine::Text* label = row.View()->PlaceText();
      EXPECT_EQ(BoardLevel::Text(label), std::to_string(place + 1));
      EXPECT_EQ(label->GetColor(), colours[place]);
    }
  }
}

// Uses the view alone, without a board, and sets only the place label and its three colours.
TEST(LeaderboardStringView, PlaceColoursForTheFirstThreeAndWhiteForAnyOther) {
  engine::Application app;
  engine::GameObject& row = app.ActiveScene().CreateObject("Row");
  auto& view = row.AddComponent<Kelvane::LeaderboardStringView>();
  auto& place = app.ActiveScene().CreateObject("PlaceText").AddComponent<engine::Text>();
  view.SetPlaceText(&place);
  const engine::Color first{1, 0, 0, 1}, second{0, 1, 0, 1}, third{0, 0, 1, 1};
  view.SetPlaceColors(first, second, third);
  struct Case {
    int place;
    engine::Color colour;
    const char* shown;
  };
  // Going back to 2 after 12 shows that a row gets its colour again after turning white. Place 0
  // is outside the first three and turns white too.
  const Case cases[] = {{1, first, "1"},
                        {2, second, "2"},
                        {3, third, "3"},
                        {4, engine::Color::White(), "4"},
                        {12, engine::Color::White(), "12"},
                        {2, second, "2"},
                        {0, engine::Color::White(), "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    view.UpdatePlace(c.place);
    EXPECT_EQ(place.GetColor(), c.colour);
    EXPECT_EQ(place.GetText(), c.shown);
  }
}

TEST(LeaderboardString, KillsAndMoneyShowAsPlainNumbers) {
  BoardLevel level(Entries({"Red"}));
  level.app.RunFrames(1);
  LeaderboardString& row = level.Row("Red");
  for (int i = 0; i < 12; ++i) row.AddKill(1000);
  // Twelve kills at 1000 each plus 345 make 12345, and the labels follow without another frame.
  row.AddMoney(345);
  EXPECT_EQ(BoardLevel::Text(row.View()->KillsText()), "12");
  EXPECT_EQ(BoardLevel::Text(row.View()->MoneyText()), "12345") << "no short form on the board";
}

// Simulated kills skip the player's rows, so the first three boards have nobody to score for. The
// frame must still finish, and the schedule must still move on.
TEST(Leaderboard, ABoardWithoutAnotherFightersRowNeverHangs) {
  struct Case {
    const char* name;
    std::vector<content::LeaderboardEntry> entries;
    int simulatedKills;  // at least, after a minute
  };
  const Case cases[] = {
      {"only the player's row", Entries({}), 0},
      {"no rows at all", Entries({}, false), 0},
      {"two rows, both the player's", {{"You", {}, true}, {"Also you", {}, true}}, 0},
      {"no player's row: every row can be scored", Entries({"Red", "Blue"}, false), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardLevel level(c.entries);
    level.RunSeconds(60);
    int kills = 0;
    for (const LeaderboardString* row : level.rows) {
      kills += row->CurrentKillsAmount();
      if (row->IsPlayer()) { EXPECT_EQ(row->CurrentKillsAmount(), 0) << row->CharacterName(); }
    }
    EXPECT_GE(kills, c.simulatedKills);
    if (c.simulatedKills == 0) { EXPECT_EQ(kills, 0); }
    // Once a minute has run, a due time beyond 50 means that new times were still being drawn,
    // even on boards where nobody could score.
    EXPECT_GT(level.board->NextTimeToAddKill(), 50.0) << "the board went on scheduling";
  }
}

// Two entries carry the player flag. The later one in the list replaces the earlier as the target,
// so a kill is never counted on both.
TEST(Leaderboard, WithSeveralPlayerRowsTheLastOneScoresThePlayersKills) {
  BoardLevel level({{"First", {}, true}, {"Red", {}, false}, {"Last", {}, true}});
  level.app.RunFrames(1);
  Leaderboard::AddKill();
  EXPECT_EQ(level.Row("Last").CurrentKillsAmount(), 1);
  EXPECT_EQ(level.Row("First").CurrentKillsAmount(), 0);
}

}  // namespace
