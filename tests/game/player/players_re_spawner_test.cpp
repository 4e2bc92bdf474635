/*
 * Checks the timing with which PlayersReSpawner answers a death, using a small fighter that
 * records when it was brought back. A death raises the fighter's event, the respawner waits one
 * second of game time, then calls ReSpawn and raises OnRespawn. The tests compare the recorded
 * times with the time of death and count the announcements, across pauses, overlapping deaths,
 * disabling, destruction and two frame rates.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "game/player/players_re_spawner.h"

namespace {

using Kelvane::Player::IReSpawnable;
using Kelvane::Player::PlayersReSpawner;

class Fighter : public engine::Component, public IReSpawnable {
 public:
  // Game times in seconds, one entry for each ReSpawn call, so both the number of respawns and
  // their moments can be checked.
  std::vector<double> respawnedAt;
  engine::Event<IReSpawnable*> needReSpawn;
  engine::EventSink<IReSpawnable*> OnNeedReSpawn() override { return needReSpawn; }
  void ReSpawn() override { respawnedAt.push_back(App().GetTime().GameTime()); }
  void Die() { needReSpawn.Raise(this); }
};

struct ReSpawnerFixture : ::testing::Test {
  engine::Application app;
  Fighter* fighter = nullptr;
  PlayersReSpawner* reSpawner = nullptr;
  int announced = 0;
  void SetUp() override {
    auto& o = app.ActiveScene().CreateObject("Fighter");
    fighter = &o.AddComponent<Fighter>();
    reSpawner = &o.AddComponent<PlayersReSpawner>();
    reSpawner->Add(fighter);
    reSpawner->OnRespawn.AddListener([this] { ++announced; });
    // One frame passes first, so deaths happen in a scene that is already running.
    app.Tick(1.0f / 60);
  }
};

TEST_F(ReSpawnerFixture, AnswersOneSecondOfUnpausedTimeLater) {
  double died = app.GetTime().GameTime();
  fighter->Die();
  app.GetTime().SetTimeScale(0);  // paused by an advertisement
  // Five seconds' worth of frames add nothing to game time while the scale is 0, so a wait on real
  // time would end here.
  app.RunFrames(300);
  EXPECT_TRUE(fighter->respawnedAt.empty());
  app.GetTime().SetTimeScale(1);
  // 59/60 s is still short of the second; the two further frames reach 61/60 s.
  app.RunFrames(59);
  EXPECT_TRUE(fighter->respawnedAt.empty());
  app.RunFrames(2);
  ASSERT_EQ(fighter->respawnedAt.size(), 1u);
  EXPECT_NEAR(fighter->respawnedAt[0] - died, 1.0, 1.5 / 60);
  EXPECT_EQ(announced, 1);
}

TEST_F(ReSpawnerFixture, TwoAnnouncementsGiveTwoRespawnsOneSecondAfterEach) {
  fighter->Die();
  app.RunFrames(30);
  fighter->Die();
  // Two seconds cover the second answer, due 1.5 s after the first death. The gap of 0.5 s shows
  // that the second death neither restarts nor swallows the first wait.
  app.RunFrames(120);
  ASSERT_EQ(fighter->respawnedAt.size(), 2u);
  EXPECT_NEAR(fighter->respawnedAt[1] - fighter->respawnedAt[0], 0.5, 1.5 / 60);
  EXPECT_EQ(announced, 2);
}

TEST_F(ReSpawnerFixture, OnceDisabledDeathsGoUnansweredEvenAfterReEnabling) {
  struct Case {
    const char* name;
    bool enabledAgainBeforeTheDeath;
  };
  // The list of times is not cleared between cases, so an answer that was merely held back while
  // disabled would show up in the second case.
  for (const Case& c : {Case{"dies while disabled", false}, Case{"dies after enabling again", true}}) {
    SCOPED_TRACE(c.name);
    reSpawner->SetEnabled(false);
    if (c.enabledAgainBeforeTheDeath) reSpawner->SetEnabled(true);
    fighter->Die();
    app.RunFrames(120);
    EXPECT_TRUE(fighter->respawnedAt.empty());
    reSpawner->SetEnabled(true);
  }
  EXPECT_EQ(announced, 0);
}

// The doomed fighter sits on its own object, so the respawner outlives it. Only the announcements
// are checked, since the fighter must not be read after its destruction.
TEST_F(ReSpawnerFixture, FighterDestroyedDuringTheWaitIsNotBroughtBack) {
  auto& other = app.ActiveScene().CreateObject("Other");
  Fighter* doomed = &other.AddComponent<Fighter>();
  reSpawner->Add(doomed);
  doomed->Die();
  other.Destroy();
  app.RunFrames(120);
  EXPECT_EQ(announced, 0);
}

TEST_F(ReSpawnerFixture, TheRespawnComesOnTheFrameThatMakesOneSecond) {
  for (int fps : {30, 60}) {
    SCOPED_TRACE(fps);
    app.GetTime().SetTargetFrameRate(fps);
    fighter->respawnedAt.clear();
    const double died = app.GetTime().GameTime();
    fighter->Die();
    // One frame short of a second: 29 frames at 30 per second, 59 at 60. The next frame must bring
    // the respawn.
    app.RunFrames(fps - 1);
    EXPECT_TRUE(fighter->respawnedAt.empty());
    app.RunFrames(1);
    ASSERT_EQ(fighter->respawnedAt.size(), 1u);
    // Compared in whole ticks, so the tiny rounding error of many added frame times does not
    // decide the result.
    EXPECT_EQ(engine::Time::ToTicks(fighter->respawnedAt[0] - died), engine::Time::TICKS_PER_SECOND);
  }
}

}  // namespace
