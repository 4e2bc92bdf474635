/*
 * Runs a short timed level to its end and checks what the leaderboard does then: the rows move to
 * the big board, the board stops working, the buttons pop in and become usable, and the money
 * reward is paid. Each test builds a BoardLevel with a chosen level time and steps it in frames of
 * a sixtieth of a second. Anything that must happen during play, such as player kills, has to come
 * before the run that passes the level time. Checks of the open board come after it.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "content/object_names.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_control_locator.h"
#include "game/core/scene_loader.h"

namespace {

using board_tests::BoardLevel;
using board_tests::Entries;
using Kelvane::Leaderboard;
using Kelvane::LeaderboardString;

// One axis stands for the whole scale, which is enough to follow a button growing from 0 to 1.
float ScaleOf(const engine::Button* button) { return button->GetTransform().LocalScale().x; }

TEST(BigBoard, TheEndMovesTheRowsInTheirLastOrderOntoTheBigBoardAndStopsTheBoard) {
  BoardLevel level(Entries({"Red", "Blue", "Green"}), 40);
  // Stops half a second before the end, so the kills and the frame after them still belong to the
  // running level. The order is read after that frame and serves as the reference for everything
  // below.
  level.RunSeconds(39.5);
  Leaderboard::AddKill();
  Leaderboard::AddKill();
  level.app.RunFrames(1);
  const std::vector<std::string> order = level.Order();
  engine::Scene& scene = level.app.ActiveScene();
  engine::GameObject* bigGrid = scene.Find("BigBoardGrid");
  engine::GameObject* smallBoard = scene.Find("SmallBoard");
  auto* group = scene.Find("BigBoard")->GetComponent<engine::CanvasGroup>();
  // Until the end the big board is hidden through its canvas group, which also keeps it from
  // taking input meant for what lies beneath.
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  EXPECT_FALSE(group->IsInteractable());
  EXPECT_FALSE(group->BlocksPointerEvents());

  // 39.5 s, one frame and 0.6 s make 2370 + 1 + 36 = 2407 frames, just past the 2400 of a 40 s
  // level.
  level.RunSeconds(0.6);
  ASSERT_FALSE(level.timer->IsActive());
  EXPECT_TRUE(level.board->IsBigBoardShown());
  EXPECT_FALSE(level.board->IsEnabled());
  EXPECT_FALSE(smallBoard->ActiveSelf());
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
  EXPECT_TRUE(group->IsInteractable());
  EXPECT_TRUE(group->BlocksPointerEvents());
  EXPECT_EQ(level.Order(), order) << "the rows are not re-sorted when the big board opens";
  ASSERT_EQ(bigGrid->GetTransform().ChildCount(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const LeaderboardString& row = level.Row(order[i]);
    // Comparing addresses shows that the very same row objects were moved under the grid, in board
    // order, and not rebuilt there.
    EXPECT_EQ(&bigGrid->GetTransform().Child(i), &row.GetTransform());
    EXPECT_EQ(row.GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_TRUE(row.Object().ActiveInHierarchy());
  }
  EXPECT_FALSE(level.input->IsInputActive());
  EXPECT_FALSE(level.level.mainMenuButton->Object().ActiveSelf());

  // The board stays as it was: no simulated kills, and a late player kill scores without a sort.
  const int kills = level.SimulatedKills();
  level.RunSeconds(30);
  EXPECT_EQ(level.SimulatedKills(), kills);
  Leaderboard::AddKill();
  level.app.RunFrames(2);
  // Two kills before the end and one after it.
  EXPECT_EQ(level.Row("You").CurrentKillsAmount(), 3);
  EXPECT_EQ(level.Order(), order);
}

TEST(BigBoard, TheFirstButtonPopsInAtOnceAndTheOtherTwoTogetherAfterTheDelay) {
  BoardLevel level(Entries({"Red"}), 1);
  const auto& parts = level.level.leaderboard;
  const engine::Button* buttons[] = {parts.x2MoneyButton, parts.restartButton, parts.menuButton};
  level.RunSeconds(1);
  ASSERT_TRUE(level.board->IsBigBoardShown());
  for (const auto* button : buttons) EXPECT_FLOAT_EQ(ScaleOf(button), 0);

  // The later two are 0.15 s into their own 0.2 s here, so they are visibly unfinished but must
  // match each other. The next 0.2 s carries them past their end at 0.3 s.
  level.RunSeconds(0.25);  // the first has run its 0.2 s; the others started 0.1 s later
  EXPECT_FLOAT_EQ(ScaleOf(buttons[0]), 1);
  EXPECT_LT(ScaleOf(buttons[1]), 1);
  EXPECT_FLOAT_EQ(ScaleOf(buttons[1]), ScaleOf(buttons[2]));
  level.RunSeconds(0.2);
  for (const auto* button : buttons) EXPECT_FLOAT_EQ(ScaleOf(button), 1);
}

TEST(BigBoard, ItsButtonsCanBeTappedOnlyOnceItIsOpen) {
  BoardLevel level(Entries({"Red"}), 1);
  engine::UiControlLocator locator(level.app);
  level.app.RunFrames(1);
  EXPECT_TRUE(locator.Find(content::ObjectNames::MAIN_MENU_BUTTON).has_value());
  for (const char* name : {content::ObjectNames::X2_MONEY_BUTTON, content::ObjectNames::RESTART_BUTTON,
                           content::ObjectNames::BIG_BOARD_MENU_BUTTON}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(locator.Find(name).has_value());
  }
  // Leaves about half a second after the level's end, more than the 0.3 s the buttons need to
  // finish popping in.
  level.RunSeconds(1.5);
  EXPECT_FALSE(locator.Find(content::ObjectNames::MAIN_MENU_BUTTON).has_value());
  for (const char* name : {content::ObjectNames::X2_MONEY_BUTTON, content::ObjectNames::RESTART_BUTTON,
                           content::ObjectNames::BIG_BOARD_MENU_BUTTON}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(locator.Find(name).has_value());
  }
}

TEST(BigBoard, RestartReloadsTheLevelAndTheMenuButtonOpensTheMainMenu) {
  struct Case {
    const char* name;
    // A pointer to member, because the button itself exists only once the case has built its own
    // level.
    engine::Button* content::LeaderboardParts::*button;
    int scene;
  };
  const Case cases[] = {{"restart", &content::LeaderboardParts::restartButton, 3},
                        {"menu", &content::LeaderboardParts::menuButton, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh level for each case, since a click replaces the active scene and the buttons in it.
    BoardLevel level(Entries({"Red"}), 1);
    level.app.Scenes().Register(0, "Menu", [](engine::Scene&) {});
    level.app.ActiveScene().CreateObject("SceneLoader").AddComponent<Kelvane::Core::SceneLoader>();
    level.RunSeconds(1.5);
    engine::Button* button = level.level.leaderboard.*c.button;
    // Restart leads from scene 3 to scene 3, so the index alone cannot show a reload; a different
    // Scene object does.
    const engine::Scene* before = &level.app.ActiveScene();
    button->OnClick.Raise();
    level.app.RunFrames(1);
    EXPECT_EQ(level.app.Scenes().ActiveSceneIndex(), c.scene);
    EXPECT_NE(&level.app.ActiveScene(), before);
  }
}

TEST(BigBoard, TheX2MoneyRewardDoublesThePlayersRowAndPlaysTheFireworks) {
  BoardLevel level(Entries({"Red"}), 1);
  level.app.RunFrames(1);
  Leaderboard::AddKill();
  Leaderboard::AddKill();
  // Ends the level first: the reward must still work on a board that has stopped updating.
  level.RunSeconds(1);
  LeaderboardString& you = level.Row("You");
  engine::ParticleEffect* fireworks = level.level.leaderboard.fireworks;
  int added = 0;
  level.board->OnPlayerMoneyAdded.AddListener([&added] { ++added; });

  level.board->AddMoneyForPlayer();
  // The two kills had earned 2000, and the reward doubles the money while leaving the kill count
  // at 2.
  EXPECT_EQ(you.CurrentMoneyAmount(), 4000);
  EXPECT_EQ(you.CurrentKillsAmount(), 2);
  EXPECT_EQ(BoardLevel::Text(you.View()->MoneyText()), "4000");
  EXPECT_EQ(BoardLevel::Text(you.View()->KillsText()), "2");
  EXPECT_EQ(fireworks->PlayCount(), 1);
  EXPECT_EQ(level.Row("Red").CurrentMoneyAmount(), 0);

  level.RunSeconds(3);
  level.board->AddMoneyForPlayer();
  EXPECT_EQ(you.CurrentMoneyAmount(), 8000) << "every reward doubles again";
  EXPECT_EQ(fireworks->PlayCount(), 2);
  EXPECT_EQ(added, 2);
}

}  // namespace
