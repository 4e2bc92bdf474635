/*
 * Places fighters in and around a flag's zone and checks who is counted, whose bar moves and when
 * the flag changes hands. Each test builds a FlagLevel, whose log records the flag's events in
 * order, so a test can compare a whole history at once. Adding or moving a fighter takes effect
 * when physics reports it, which is why Settle comes before the counts are read. Deaths and forced
 * leaves count without that wait. Bars move by team strength × capture speed × time, and most
 * expected numbers follow from that product.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "flag_fixture.h"
#include "game/match/flag_color_changer.h"
#include "game/match/flag_money_sender_by_time.h"
#include "game/match/flag_view.h"

namespace {

using flags_test::Fighter;
using flags_test::FlagLevel;
using Kelvane::Flag;
using Kelvane::FlagColor;

// The number of frames in one second of game time, used to turn durations into frame counts.
constexpr int FPS = 60;

// Maps a team to its place in the per-team counts, strengths and bars: red 0, yellow 1, blue 2,
// dark blue 3.
int SlotOf(FlagColor c) { return Flag::TeamSlot(c); }

TEST(FlagCapture, TeamStrengthsDecideWhoseBarFillsAndHowFast) {
  struct Case {
    const char* name;
    int red, yellow, blue, darkBlue, gray, clones;
    std::array<int, 4> strengths;
    FlagColor followed;  // Gray: nobody dominates
    float barPerSecond;
  };
  // A team's strength is its own count minus the counts of all other teams, with gray added to
  // red. Exactly one yellow fighter adds 1 plus the clone count to yellow's own strength, but the
  // others still subtract just 1 for it. In the first case red has 4 - 1 = 3, yellow 1 + 1 + 3 - 4
  // = 1 and blue 0 - 5 = -5. The highest strength above zero is followed, the lower slot winning a
  // tie, and its bar gains twice the strength each second, here 6.
  const Case cases[] = {
      {"the player with 3 clones against 4 red", 4, 1, 0, 0, 0, 3, {3, 1, -5, -5}, FlagColor::Red, 6},
      {"the lone player without clones", 0, 1, 0, 0, 0, 0, {-1, 2, -1, -1}, FlagColor::Yellow, 4},
      {"two yellow fighters get no clone bonus", 0, 2, 0, 0, 0, 3, {-2, 2, -2, -2}, FlagColor::Yellow, 4},
      {"equal numbers of two teams", 2, 0, 2, 0, 0, 0, {0, -4, 0, -4}, FlagColor::Gray, 0},
      {"a positive tie goes to red, the lower slot", 3, 1, 0, 0, 0, 3, {2, 2, -4, -4}, FlagColor::Red, 4},
      {"a gray fighter counts as red", 0, 0, 0, 0, 1, 0, {1, -1, -1, -1}, FlagColor::Red, 2},
      {"gray and red count together", 1, 1, 0, 0, 1, 0, {1, 0, -3, -3}, FlagColor::Red, 2},
      {"blue outnumbers dark blue", 0, 0, 3, 1, 0, 0, {-4, -4, 2, -2}, FlagColor::Blue, 4},
      {"two gray fighters count as two red", 0, 0, 0, 0, 2, 0, {2, -2, -2, -2}, FlagColor::Red, 4},
      {"dark blue alone", 0, 0, 0, 2, 0, 0, {-2, -2, -2, 2}, FlagColor::DarkBlue, 4},
      {"dark blue against one yellow bot and its clones", 0, 1, 0, 4, 0, 1, {-5, -1, -5, 3}, FlagColor::DarkBlue, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlagLevel level;
    level.clones->count = c.clones;
    // Shared by all AddTeam calls, so each fighter gets a spot of its own whatever its team.
    int placed = 0;
    level.AddTeam(FlagColor::Red, c.red, placed);
    level.AddTeam(FlagColor::Yellow, c.yellow, placed);
    level.AddTeam(FlagColor::Blue, c.blue, placed);
    level.AddTeam(FlagColor::DarkBlue, c.darkBlue, placed);
    level.AddTeam(FlagColor::Gray, c.gray, placed);
    level.Settle();
    EXPECT_EQ(level.flag->AlliesInZone(0), c.red + c.gray);
    EXPECT_EQ(level.flag->AlliesInZone(1), c.yellow);
    EXPECT_EQ(level.flag->AlliesInZone(2), c.blue);
    EXPECT_EQ(level.flag->AlliesInZone(3), c.darkBlue);
    EXPECT_EQ(level.flag->TeamStrengths(), c.strengths);

    // Settle has already run some frames in which a bar may have filled, so the gain is measured
    // from here and not from zero.
    std::array<float, 4> before{};
    for (int i = 0; i < 4; ++i) before[static_cast<size_t>(i)] = level.flag->CaptureProgress(i);
    // A refreshed view would overwrite this.
    level.Label("ProgressText").SetText("untouched");
    // One second of frames, so the gain equals barPerSecond. At 6 points a second or less no bar
    // gets near 100, and the flag stays gray.
    level.app.RunFrames(FPS);
    EXPECT_EQ(level.flag->CurrentInvadersTeamColor(), c.followed);
    EXPECT_EQ(level.flag->CurrentFlagColor(), FlagColor::Gray);
    for (int i = 0; i < 4; ++i) {
      // Gray means that nobody is followed, so it has to be ruled out before the slot is looked
      // up.
      const bool filling = c.followed != FlagColor::Gray && i == SlotOf(c.followed);
      EXPECT_NEAR(level.flag->CaptureProgress(i) - before[static_cast<size_t>(i)], filling ? c.barPerSecond : 0.0f,
                  1e-3f)
          << "slot " << i;
    }
    if (c.followed == FlagColor::Gray) {
      EXPECT_EQ(level.flag->TotalProgress(), 0.0f);
      EXPECT_EQ(level.ProgressText(), "untouched") << "a frame without a dominating team leaves the view alone";
    } else {
      EXPECT_EQ(level.flag->TotalProgress(), level.flag->CaptureProgress(SlotOf(c.followed)));
      EXPECT_NE(level.ProgressText(), "untouched");
    }
  }
}

TEST(FlagCapture, TheLonePlayerWithoutClonesCapturesIn25Seconds) {
  FlagLevel level;
  level.AddFighter(FlagColor::Yellow, flags_test::InZone(0));
  while (level.flag->AlliesInZone(1) == 0 && level.app.GetTime().FrameCount() < 10) level.app.RunFrames(1);
  ASSERT_EQ(level.flag->AlliesInZone(1), 1);
  // The frame that saw the entry already counted the fighter.
  const int64_t entered = level.app.GetTime().FrameCount();
  // The frame limit makes a capture that never comes fail the checks below instead of hanging the
  // test.
  while (level.flag->CurrentFlagColor() == FlagColor::Gray && level.app.GetTime().FrameCount() < entered + 2000)
    level.app.RunFrames(1);
  const int64_t framesCounted = level.app.GetTime().FrameCount() - entered + 1;
  // Strength 2 at the default speed of 2 gives 4 points a second, so 100 points take 25 s or 1500
  // frames. One frame more is allowed because the bar is a sum of many rounded float steps.
  EXPECT_GE(framesCounted, 25 * FPS);
  EXPECT_LE(framesCounted, 25 * FPS + 1);
  EXPECT_EQ(level.flag->CurrentFlagColor(), FlagColor::Yellow);
  EXPECT_EQ(level.flag->TotalProgress(), 100.0f);
  // The player's own event comes before the general one.
  EXPECT_EQ(level.log, (std::vector<std::string>{"player captured", "captured yellow"}));
  EXPECT_EQ(level.ProgressText(), "100");
  EXPECT_EQ(level.Label("ProgressText").GetColor(), Kelvane::FlagView::TeamColor(FlagColor::Yellow));
  EXPECT_EQ(level.Label("ProcentText").GetColor(), Kelvane::FlagView::TeamColor(FlagColor::Yellow));
  auto* cloth = level.Find("Cloth").GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(cloth->SharedMaterial(),
            level.flag->GetComponent<Kelvane::FlagColorChanger>()->MaterialOf(FlagColor::Yellow));

  // A full bar of the holder changes nothing more.
  level.app.RunFrames(FPS);
  // The bar is still driven by the player in the zone, yet no second capture may be logged.
  EXPECT_EQ(level.log.size(), 2u);
  EXPECT_EQ(level.flag->TotalProgress(), 100.0f);
}

TEST(FlagCapture, TheNumberMayRead100BeforeTheCaptureWhichComesOnlyAt100) {
  FlagLevel level;
  // Two points of advantage × 199 × a quarter second: 99.5 on the first counted frame.
  level.flag->SetDefaultCaptureSpeed(199);
  level.AddFighter(FlagColor::Yellow, flags_test::InZone(0));
  // A single long frame covers both the physics step that reports the entry and the flag's update,
  // so the fighter counts for the full quarter second.
  level.app.Tick(0.25f);
  ASSERT_EQ(level.flag->AlliesInZone(1), 1);
  EXPECT_EQ(level.flag->TotalProgress(), 99.5f);
  // The label shows the bar rounded to a whole number, while the capture depends on the bar
  // itself.
  EXPECT_EQ(level.ProgressText(), "100");
  EXPECT_EQ(level.flag->CurrentFlagColor(), FlagColor::Gray);
  EXPECT_EQ(level.flag->CurrentInvadersTeamColor(), FlagColor::Yellow);
  EXPECT_TRUE(level.log.empty());

  // Another 99.5 would make 199, so this step also tests the upper limit.
  level.app.Tick(0.25f);
  EXPECT_EQ(level.flag->TotalProgress(), 100.0f) << "the bar stops at 100";
  EXPECT_EQ(level.flag->CurrentFlagColor(), FlagColor::Yellow);
  EXPECT_EQ(level.log, (std::vector<std::string>{"player captured", "captured yellow"}));
}

TEST(FlagCapture, AFighterDyingInTheZoneStopsCountingAtOnce) {
  FlagLevel level;
  Fighter player = level.AddFighter(FlagColor::Yellow, flags_test::InZone(0));
  Fighter red = level.AddFighter(FlagColor::Red, flags_test::InZone(1));
  level.Settle();
  ASSERT_EQ(level.flag->AlliesInZone(0), 1);
  ASSERT_EQ(level.flag->AlliesInZone(1), 1);
  EXPECT_EQ(red.invader->CurrentFlag(), level.flag);

  // No frame runs between the kill and the checks: the death itself has to take the fighter off
  // the flag.
  level.Kill(red);
  EXPECT_EQ(level.flag->AlliesInZone(0), 0) << "at once, not at the next physics step";
  EXPECT_FALSE(level.flag->IsInZone(*red.invader));
  EXPECT_EQ(red.invader->CurrentFlag(), nullptr);
  // With the red fighter gone, yellow rises from 1 + 1 - 1 = 1 to 2.
  EXPECT_EQ(level.flag->TeamStrengths()[1], 2);

  // Its collider leaving later finds it unlisted.
  FlagLevel::MoveTo(red, flags_test::OUTSIDE);
  level.Settle();
  EXPECT_EQ(level.flag->AlliesInZone(0), 0);
  EXPECT_EQ(level.flag->AlliesInZone(1), 1);
  EXPECT_TRUE(level.flag->IsInZone(*player.invader));
}

TEST(FlagCapture, ForcedLeavesNeverTakeACountBelowZero) {
  FlagLevel level;
  level.AddFighter(FlagColor::Blue, flags_test::InZone(0));
  Fighter outsider = level.AddFighter(FlagColor::Blue, flags_test::OUTSIDE);
  level.Settle();
  ASSERT_EQ(level.flag->AlliesInZone(2), 1);
  // An unlisted fighter still lowers its team's count, as a death report always does.
  level.flag->ForceLeftFromZone(*outsider.invader);
  EXPECT_EQ(level.flag->AlliesInZone(2), 0);
  level.flag->ForceLeftFromZone(*outsider.invader);
  EXPECT_EQ(level.flag->AlliesInZone(2), 0);
  // The team count and the list of fighters inside are kept apart: the count fell to 0, while the
  // blue fighter who never left is still listed.
  EXPECT_EQ(level.flag->InvadersInZoneCount(), 1u);
}

TEST(FlagCapture, FightersCountOnceWhileInsideAndOnlyByTheirOwnObject) {
  FlagLevel level;
  Fighter red = level.AddFighter(FlagColor::Red, flags_test::InZone(0));
  // A second volume of the same fighter, and a hit box on a child that carries no FlagInvader.
  red.object->AddComponent<engine::CapsuleCollider>(0.8f, 2.0f).SetTrigger(true);
  engine::GameObject& hitBox = level.app.ActiveScene().CreateObject("HitBox", &red.object->GetTransform());
  hitBox.AddComponent<engine::CapsuleCollider>(0.5f, 1.8f);
  level.Settle();
  EXPECT_EQ(level.flag->AlliesInZone(0), 1);
  EXPECT_EQ(level.flag->InvadersInZoneCount(), 1u);

  // Both volumes leave together, and the fighter must come off the count and lose its current
  // flag.
  FlagLevel::MoveTo(red, flags_test::OUTSIDE);
  level.Settle();
  EXPECT_EQ(level.flag->AlliesInZone(0), 0);
  EXPECT_EQ(red.invader->CurrentFlag(), nullptr);

  // Coming back must count again, which would fail if the earlier exit had left the fighter
  // listed.
  FlagLevel::MoveTo(red, flags_test::InZone(3));
  level.Settle();
  EXPECT_EQ(level.flag->AlliesInZone(0), 1);
  EXPECT_EQ(red.invader->CurrentFlag(), level.flag);
}

TEST(FlagCapture, AFighterDestroyedInTheZoneStopsCountingWhenItGoes) {
  // Component order decides whether the invader or the collider is gone first, and the flag must
  // drop the fighter either way.
  for (bool invaderFirst : {false, true}) {
    SCOPED_TRACE(invaderFirst ? "invader before the collider" : "collider before the invader");
    FlagLevel level;
    Fighter blue = level.AddFighter(FlagColor::Blue, flags_test::InZone(0), invaderFirst);
    level.AddFighter(FlagColor::Red, flags_test::InZone(1));
    level.Settle();
    ASSERT_EQ(level.flag->AlliesInZone(2), 1);
    // The object goes during the next frame, not in this call.
    blue.object->Destroy();
    level.app.RunFrames(1);
    EXPECT_EQ(level.flag->AlliesInZone(2), 0) << "already at the end of the frame it went";
    EXPECT_EQ(level.flag->AlliesInZone(0), 1);
    EXPECT_EQ(level.flag->InvadersInZoneCount(), 1u);
    level.app.RunFrames(1);
    // With one fighter each, both strengths were 1 - 1 = 0; without blue, red has 1 and is
    // followed.
    EXPECT_EQ(level.flag->CurrentInvadersTeamColor(), FlagColor::Red);
  }
}

TEST(FlagCapture, OverlappingZonesBothForgetADestroyedFighter) {
  FlagLevel level;
  // The fighter at x = 2 stands halfway between the flags at 0 and 4, inside both zones.
  Flag& neighbour = content::BuildFlag(level.app.ActiveScene(), "Neighbour", {4, 0, 0});
  // Its invader goes first, so neither zone hears it leave: each forgets it on its own.
  Fighter red = level.AddFighter(FlagColor::Red, {2, 0, 0}, true);
  level.Settle();
  ASSERT_EQ(level.flag->AlliesInZone(0), 1);
  ASSERT_EQ(neighbour.AlliesInZone(0), 1);
  red.object->Destroy();
  level.app.RunFrames(2);
  EXPECT_EQ(level.flag->AlliesInZone(0), 0);
  EXPECT_EQ(neighbour.AlliesInZone(0), 0);
  EXPECT_EQ(level.flag->InvadersInZoneCount(), 0u);
  EXPECT_EQ(neighbour.InvadersInZoneCount(), 0u);
}

TEST(FlagCapture, AnEmptyZoneOrAFrozenClockChangesNothing) {
  FlagLevel level;
  Fighter red = level.AddFighter(FlagColor::Red, flags_test::InZone(0));
  level.app.RunFrames(FPS);
  const float bar = level.flag->TotalProgress();
  ASSERT_GT(bar, 0.0f);

  // Frames still run but game time stands still, so the bar must keep exactly the same value.
  level.app.GetTime().SetTimeScale(0);
  level.app.RunFrames(FPS);
  EXPECT_EQ(level.flag->TotalProgress(), bar);
  // Has to be undone before Settle, which waits for game time to pass.
  level.app.GetTime().SetTimeScale(1);

  FlagLevel::MoveTo(red, flags_test::OUTSIDE);
  level.Settle();
  // Read after Settle, because the bar goes on filling until physics reports the exit.
  const float left = level.flag->TotalProgress();
  level.app.RunFrames(FPS);
  EXPECT_EQ(level.flag->TotalProgress(), left) << "bars neither fill nor drain with nobody in the zone";
  // An empty zone also leaves the followed team as it was.
  EXPECT_EQ(level.flag->CurrentInvadersTeamColor(), FlagColor::Red);
}

// Red starts a bar, yellow drains it and captures, red drains yellow's bar to a loss and takes
// the flag; the bars run at 10 times the default speed so the cycle takes seconds.
TEST(FlagCapture, ChallengersDrainEveryBarBeforeTheFlagTurnsGrayAndChangesHands) {
  FlagLevel level;
  // Each point of strength is now worth 20 points of bar a second, so two red fighters alone gain
  // 40.
  level.flag->SetDefaultCaptureSpeed(20);
  int placed = 0;
  std::vector<Fighter> reds = level.AddTeam(FlagColor::Red, 2, placed);
  level.Settle();
  level.app.RunSeconds(1);
  ASSERT_EQ(level.flag->CurrentInvadersTeamColor(), FlagColor::Red);
  const float redBar = level.flag->CaptureProgress(0);
  EXPECT_GT(redBar, 30.0f);

  // The lone player takes over: red's bar drains first, and the flag follows nobody when it is empty.
  for (const Fighter& r : reds) FlagLevel::MoveTo(r, flags_test::OUTSIDE);
  // Spot 9 keeps the player clear of spots 2 to 6, where the red fighters are placed later.
  level.AddFighter(FlagColor::Yellow, flags_test::InZone(9));
  while (level.flag->CurrentInvadersTeamColor() == FlagColor::Red && level.app.GetTime().FrameCount() < 1000) {
    level.app.RunFrames(1);
    // Checked on every frame, including the one that empties red's bar: no leftover of that step
    // may go to yellow.
    EXPECT_EQ(level.flag->CaptureProgress(1), 0.0f) << "yellow's bar waits for the drain";
  }
  EXPECT_EQ(level.flag->CaptureProgress(0), 0.0f);
  EXPECT_TRUE(level.log.empty()) << "a flag nobody held is not lost";

  // Strength 2 gives 40 points a second, so an empty bar needs 2.5 s.
  level.app.RunSeconds(3);
  ASSERT_EQ(level.flag->CurrentFlagColor(), FlagColor::Yellow);
  EXPECT_EQ(level.log, (std::vector<std::string>{"player captured", "captured yellow"}));
  auto* sender = level.flag->GetComponent<Kelvane::FlagMoneySenderByTime>();
  EXPECT_TRUE(sender->IsActive());

  // Three red outnumber the player: yellow's full bar drains while yellow still holds the flag.
  std::vector<Fighter> challengers = level.AddTeam(FlagColor::Red, 3, placed);
  level.Settle();
  // Red has 3 - 1 = 2 and yellow 1 + 1 - 3 = -1. The wide limits below allow for the frames Settle
  // has already run.
  level.app.RunSeconds(1);
  EXPECT_EQ(level.flag->CurrentFlagColor(), FlagColor::Yellow);
  // The followed colour names the team whose bar is moving, which stays yellow although red is now
  // stronger.
  EXPECT_EQ(level.flag->CurrentInvadersTeamColor(), FlagColor::Yellow);
  const float drained = level.flag->TotalProgress();
  EXPECT_LT(drained, 70.0f);
  EXPECT_GT(drained, 0.0f);
  EXPECT_EQ(level.flag->CaptureProgress(0), 0.0f) << "red's own bar stays empty while it drains";

  // Two of them leave: the holder dominates again and refills from where its bar stands.
  FlagLevel::MoveTo(challengers[0], flags_test::OUTSIDE);
  FlagLevel::MoveTo(challengers[1], flags_test::OUTSIDE);
  level.Settle();
  // Taken once the exits are reported, since the bar was still draining until then.
  const float resumed = level.flag->TotalProgress();
  level.app.RunFrames(10);
  EXPECT_GT(level.flag->TotalProgress(), resumed);
  EXPECT_EQ(level.flag->CurrentFlagColor(), FlagColor::Yellow);
  level.app.RunSeconds(3);
  EXPECT_EQ(level.flag->TotalProgress(), 100.0f);
  EXPECT_EQ(level.log.size(), 2u) << "refilling the holder's bar is no new capture";

  // They come back and finish the drain: the flag is lost, then red fills its own bar and takes it.
  FlagLevel::MoveTo(challengers[0], flags_test::InZone(5));
  FlagLevel::MoveTo(challengers[1], flags_test::InZone(6));
  while (level.flag->CurrentFlagColor() == FlagColor::Yellow && level.app.GetTime().FrameCount() < 5000)
    level.app.RunFrames(1);
  // The loss and the end of following happen in the same frame, the one that ended the loop.
  EXPECT_EQ(level.flag->CurrentInvadersTeamColor(), FlagColor::Gray);
  EXPECT_EQ(level.flag->TotalProgress(), 0.0f);
  EXPECT_FALSE(sender->IsActive());
  auto* cloth = level.Find("Cloth").GetComponent<engine::MeshRenderer>();
  auto* changer = level.flag->GetComponent<Kelvane::FlagColorChanger>();
  EXPECT_EQ(cloth->SharedMaterial(), changer->MaterialOf(FlagColor::Gray));

  // Red's strength of 2 fills its empty bar in 2.5 s.
  level.app.RunSeconds(3);
  EXPECT_EQ(level.flag->CurrentFlagColor(), FlagColor::Red);
  EXPECT_EQ(cloth->SharedMaterial(), changer->MaterialOf(FlagColor::Red));
  // The player's events appear just for yellow, each before its general event; red's capture logs
  // the general one alone.
  EXPECT_EQ(level.log, (std::vector<std::string>{"player captured", "captured yellow", "player lost", "lost yellow",
                                                 "captured red"}));
  EXPECT_FALSE(sender->IsActive()) << "a red flag runs no money timer";
}

}  // namespace
