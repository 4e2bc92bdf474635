/*
 * Takes a real player through deaths and respawns in a simulated application and checks what its
 * advertisement manager does at each respawn: it raises a count, asks for an interstitial when
 * that count is even, and reports the death to analytics. DeathAdsWorld builds the levels, kills
 * the player and steps frames until the respawner's event arrives; the tests then read the text
 * lines that the ad and analytics calls left in the timeline. A shown interstitial freezes the
 * level clock, so a test has to let it finish, and the player stand up, before the next death.
 */
#include "game/services/player_ad_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads_fixture.h"
#include "content/dressing/ads.h"
#include "content/layers.h"
#include "content/player/player_template.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "engine/camera/camera.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/player.h"
#include "game/player/players_re_spawner.h"

namespace {

constexpr int MENU = 0;
constexpr int ARENA = 1;
constexpr int DEATHMATCH = 2;
constexpr int TIMER_LEVEL = 3;

// Levels with the real player, its respawner and its advertisement manager, and a killer.
struct DeathAdsWorld : AdsWorld {
  // Refilled whenever a level is built, so the accessors below go through it on each call. A
  // reference kept across Load would still belong to the previous level's player.
  content::PlayerRig rig;
  Kelvane::CharacterInfo* killer = nullptr;
  // Level clock at each respawn the player's respawner announced.
  std::vector<double> respawnedAt;

  // The tests pass a fill of 1 for an interstitial that is ready and 0 for none. A positive menu
  // time first runs an empty scene, so the application's clock is already ahead when the level's
  // own clock starts, and a report that used the wrong one would show it.
  void Start(double interstitialFill, int level = TIMER_LEVEL, double secondsInMenuFirst = 0) {
    StartAds(interstitialFill, 1);
    content::Layers::Install(app);
    app.Scenes().Register(MENU, "Menu", [](engine::Scene&) {});
    for (int index : {ARENA, DEATHMATCH, TIMER_LEVEL})
      app.Scenes().Register(index, "Level" + std::to_string(index), [this](engine::Scene& s) { BuildLevel(s); });
    if (secondsInMenuFirst > 0) {
      app.LoadSceneNow(MENU);
      app.RunSeconds(secondsInMenuFirst);
    }
    Load(level);
  }
  // The camera comes before the player, which is built against the camera's component. The manager
  // goes on the player's own object, where Manager() looks for it.
  void BuildLevel(engine::Scene& s) {
    content::BuildWalledFloor(s, 40, 3);
    auto& camera = content::BuildMainCamera(s, {0, 3, -16}, {0, 1, -10});
    content::BuildSceneServices(s);
    rig = content::BuildPlayer(s, camera.GetComponent<engine::Camera>(), {0, 0, -10}, 0);
    content::AddPlayerAdManager(rig.player->Object());
    killer = &s.CreateObject("Killer").AddComponent<Kelvane::CharacterInfo>();
    killer->SetCharacterName("Killer");
  }
  // The listener can be added only after the load, because the load creates a new player with a
  // new respawner. Clearing the list first keeps times of the previous level out of the counts.
  void Load(int level) {
    app.LoadSceneNow(level);
    respawnedAt.clear();
    ReSpawner().OnRespawn.AddListener([this] { respawnedAt.push_back(app.GetTime().LevelTime()); });
    app.RunFrames(5);
  }
  Kelvane::Player::PlayersReSpawner& ReSpawner() {
    return *rig.player->GetComponent<Kelvane::Player::PlayersReSpawner>();
  }
  Kelvane::Player::PlayerAdManager& Manager() { return *rig.player->GetComponent<Kelvane::Player::PlayerAdManager>(); }

  // The player stands up a second after its respawn; only then can it die again.
  void StandUp() { app.RunSeconds(1.2); }
  // One point more than the health left makes the hit deadly at any health.
  void Kill() {
    auto* health = rig.player->GetComponent<PlayerHealth>();
    health->TryTakeDamage(*killer, health->CurrentHealth() + 1);
  }
  // Kills the player and runs until its respawner has brought it back; returns the level clock then.
  double DieAndRespawn() {
    // Waits for one more entry than before instead of a fixed time. The limit of 200 frames turns
    // a respawn that never comes into a failed expectation rather than an endless loop.
    const size_t before = respawnedAt.size();
    Kill();
    for (int frame = 0; frame < 200 && respawnedAt.size() == before; ++frame) app.RunFrames(1);
    EXPECT_EQ(respawnedAt.size(), before + 1) << "the player was not brought back";
    // If the wait failed, this is the time of an earlier respawn, or 0 when there was none.
    return respawnedAt.empty() ? 0 : respawnedAt.back();
  }
  // Lets a shown advertisement run to its end, and the player stand up again.
  void WaitOutAdvertisement() { app.RunSeconds(DISPLAY_SECONDS + 1.5); }
  // Stops at the first frame that reaches the given time; the tiny tolerance saves an extra frame
  // when the summed clock falls short by a rounding error. It must not be called while an
  // interstitial is showing and no frame can end it, since the level clock stands still then.
  void RunUntilLevelTime(double seconds) {
    while (app.GetTime().LevelTime() + 1e-9 < seconds) app.RunFrames(1);
  }
  // Counts requests since the timeline was last cleared, across level loads.
  int Interstitials() const { return static_cast<int>(Lines("ads ShowInterstitial").size()); }
};

TEST(PlayerAdManager, InterstitialAfterEverySecondRespawnOfTheLevel) {
  DeathAdsWorld w;
  w.Start(1);
  struct Case {
    int respawn;
    bool showsInterstitial;
  };
  const Case cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}, {6, true}};
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("respawn " + std::to_string(c.respawn));
    w.DieAndRespawn();
    // The running total after respawns 1 to 6 is 0, 1, 1, 2, 2, 3, which is also why three started
    // events are expected at the end.
    if (c.showsInterstitial) ++shown;
    // Checked before another frame runs: the request belongs to the frame of the respawn, while
    // the pause follows one frame later.
    EXPECT_EQ(w.Interstitials(), shown);
    w.app.RunFrames(1);  // the display callback arrives with the next frame
    EXPECT_EQ(w.app.GetTime().TimeScale(), c.showsInterstitial ? 0.0f : 1.0f) << "a shown interstitial pauses the game";
    w.WaitOutAdvertisement();
    EXPECT_EQ(w.app.GetTime().TimeScale(), 1.0f);
  }
  // Respawns without an interstitial count too, so the total is 6 and not 3.
  EXPECT_EQ(w.Manager().ReSpawnCount(), 6);
  for (const auto& line : w.Lines("ads ShowInterstitial")) EXPECT_EQ(line, "ads ShowInterstitial placement=on dead");
  // A death's interstitial stands in for no reward: plain events without a placement.
  EXPECT_EQ(w.Lines("analytics int_started").size(), 3u);
  for (const auto& line : w.Lines("analytics int_")) EXPECT_EQ(line.find("placement"), std::string::npos) << line;
  EXPECT_TRUE(w.Lines("analytics fake_int").empty());
}

// At the second respawn the request is recorded first, then the death report, and the started
// event last because the display callback needs another frame. Without a ready interstitial the
// reports still come, one for each respawn.
TEST(PlayerAdManager, EveryRespawnReportsTheDeathAfterTheInterstitialWasAskedFor) {
  struct Case {
    const char* name;
    double interstitialFill;
    std::vector<std::string> expected;  // ad calls and reports from the first death on
  };
  const Case cases[] = {
      {"an interstitial is ready",
       1,
       {"analytics player_dead", "ads ShowInterstitial", "analytics player_dead", "analytics int_started",
        "analytics int_completed", "analytics player_dead"}},
      {"no interstitial is ready", 0, {"analytics player_dead", "analytics player_dead", "analytics player_dead"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeathAdsWorld w;
    w.Start(c.interstitialFill);
    w.timeline.clear();
    for (int i = 0; i < 3; ++i) {
      w.DieAndRespawn();
      w.WaitOutAdvertisement();
    }
    std::vector<std::string> seen;
    // Keeps lines that start with one of the three prefixes and cuts them to two words: the inner
    // find gives the first space, the outer one the second. "analytics player_dead level=3 ..."
    // becomes "analytics player_dead"; a line with no second space stays whole.
    for (const auto& line : w.timeline)
      for (const char* kind : {"analytics player_dead", "ads ShowInterstitial", "analytics int_"})
        if (line.rfind(kind, 0) == 0) seen.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    EXPECT_EQ(seen, c.expected);
  }
}

// The time is taken at the respawn, about a second after the kill, and its fraction is cut off: a
// kill at 74.9 gives a respawn near 75.9 and a report of 75. A clock that had kept running through
// the 10 seconds in the menu would report about 85 instead.
TEST(PlayerAdManager, DeathReportCarriesLevelWholeSecondsOfLevelClockAndDays) {
  struct Case {
    const char* name;
    int level;
    double secondsInMenuFirst;  // game time that passes before the level loads
    double killAt;              // level clock at the death
    int expectedTimeSpent;
  };
  const Case cases[] = {
      {"arena, right after the load", ARENA, 0, 0.8, 1},
      {"deathmatch, after time in the menu", DEATHMATCH, 10, 74.9, 75},
      {"timed level, after time in the menu", TIMER_LEVEL, 3.3, 30.95, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeathAdsWorld w;
    w.Start(1, c.level, c.secondsInMenuFirst);
    w.RunUntilLevelTime(c.killAt);
    // Drops what the level recorded so far, so that the single expected line can only come from
    // the death below.
    w.timeline.clear();
    const double respawnedAt = w.DieAndRespawn();
    // The respawn comes a second after the death, late in its second: rounding would give the next one.
    ASSERT_GT(respawnedAt - std::floor(respawnedAt), 0.5);
    EXPECT_EQ(static_cast<int>(respawnedAt), c.expectedTimeSpent);
    EXPECT_EQ(w.Lines("analytics player_dead"),
              std::vector<std::string>{"analytics player_dead level=" + std::to_string(c.level) +
                                       " time_spent=" + std::to_string(c.expectedTimeSpent) +
                                       " days_since_reg=" + std::to_string(AdsWorld::DAYS)});
  }
}

TEST(PlayerAdManager, TimeSpentLeavesOutTheTimeAnInterstitialCoveredTheScreen) {
  DeathAdsWorld w;
  w.Start(1);
  w.DieAndRespawn();
  // The first respawn shows no interstitial, so the shorter wait is enough here.
  w.StandUp();
  w.DieAndRespawn();  // the second respawn shows an interstitial, which freezes the level clock
  const double realBefore = w.app.GetTime().UnscaledTime();
  const double levelBefore = w.app.GetTime().LevelTime();
  w.WaitOutAdvertisement();
  const double realPassed = w.app.GetTime().UnscaledTime() - realBefore;
  // Over the same stretch the level clock must fall behind the unscaled one by the display time.
  // The tolerance leaves room for the frame between the request and the display callback, when the
  // level clock still runs.
  EXPECT_NEAR(w.app.GetTime().LevelTime() - levelBefore, realPassed - AdsWorld::DISPLAY_SECONDS, 0.1);
  w.timeline.clear();
  const double respawnedAt = w.DieAndRespawn();
  EXPECT_EQ(w.Lines("analytics player_dead"),
            std::vector<std::string>{"analytics player_dead level=3 time_spent=" +
                                     std::to_string(static_cast<int>(respawnedAt)) + " days_since_reg=4"});
}

// One respawn before the reload and one after it tell the two behaviours apart: a count that
// survived the reload would reach 2 at the first new respawn and show an interstitial there.
TEST(PlayerAdManager, EachLevelLoadCountsRespawnsAfresh) {
  DeathAdsWorld w;
  w.Start(1);
  w.DieAndRespawn();
  w.WaitOutAdvertisement();
  EXPECT_EQ(w.Interstitials(), 0);
  w.Load(TIMER_LEVEL);  // the same level again: a new player and a new count
  EXPECT_EQ(w.Manager().ReSpawnCount(), 0);
  w.DieAndRespawn();
  w.WaitOutAdvertisement();
  EXPECT_EQ(w.Interstitials(), 0) << "the first respawn of the reloaded level shows none";
  w.DieAndRespawn();
  w.WaitOutAdvertisement();
  EXPECT_EQ(w.Interstitials(), 1);
}

// Two deaths pass while the manager is off, enough for an interstitial had they counted. Once it
// is on again, the next respawn is number 1, not 3.
TEST(PlayerAdManager, ADisabledManagerNeitherCountsNorReports) {
  DeathAdsWorld w;
  w.Start(1);
  w.Manager().SetEnabled(false);
  w.DieAndRespawn();
  w.StandUp();
  w.DieAndRespawn();
  w.StandUp();
  EXPECT_EQ(w.Manager().ReSpawnCount(), 0);
  EXPECT_TRUE(w.Lines("analytics player_dead").empty());
  EXPECT_EQ(w.Interstitials(), 0);
  w.Manager().SetEnabled(true);
  w.DieAndRespawn();
  EXPECT_EQ(w.Manager().ReSpawnCount(), 1);
  EXPECT_EQ(w.Lines("analytics player_dead").size(), 1u);
  // Switching off and on must neither lose the manager's handler nor add a second one, which would
  // count a respawn twice.
  EXPECT_EQ(w.ReSpawner().OnRespawn.Count(), 2u) << "one handler of the manager, one of this test";
}

}  // namespace
