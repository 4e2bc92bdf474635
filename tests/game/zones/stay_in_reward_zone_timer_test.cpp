/*
 * Tests how a StayInRewardZoneTimer times a walker's stay in a reward zone and which calls the
 * zone gets. TimerLevel builds the walker and counts the timer's events, while each RecordingZone
 * logs its calls with the level time; tests teleport the walker, run frames and read the log. A
 * paid zone gets start, then progress on each frame, then the reward once more than 5 s of level
 * time have passed, or stop if the stay is broken off. A free zone is rewarded on the frame of
 * entry. A second fixture uses exact frame times to pin down the 5 s limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/layers.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "game/gates/i_reward_zone.h"
#include "game/gates/stay_in_reward_zone_timer.h"

namespace {

using engine::Vector3;
using Kelvane::Gates::IRewardZone;
using Kelvane::Gates::StayInRewardZoneTimer;

// 1/60 has no exact binary form, so level times built from it carry rounding, and checks against a
// limit allow 1e-9.
constexpr double FRAME = 1.0 / 60;

// A zone that writes down every call it gets, with the level time, and its own trigger entries.
class RecordingZone : public engine::Component, public IRewardZone {
 public:
  struct Call {
    // The word passed to Log: entered, start, progress, reward or stop. Count and First match it
    // exactly, so a misspelt word in a test would just look like a call that never came.
    std::string what;
    double t;
    float value;
  };
  bool isFree = false;
  std::vector<Call> calls;

  bool IsFreeReward() const override { return isFree; }
  void GetReward() override { Log("reward"); }
  void StartProcessGettingReward() override { Log("start"); }
  void ProcessGettingReward(float normalizedTime) override { Log("progress", normalizedTime); }
  void StopProcessGettingReward() override { Log("stop"); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }
  // Level time of the first call of this kind, or -1.
  double First(const std::string& what) const {
    for (const Call& c : calls)
      if (c.what == what) return c.t;
    return -1;
  }
  std::vector<Call> Progress() const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.what == "progress") out.push_back(c);
    return out;
  }

 protected:
  // The zone's own contact report, logged beside the timer's calls so that tests can check that
  // both fall on the same frame.
  void TriggerEntered(engine::Collider&) override { Log("entered"); }

 private:
  void Log(const char* what, float value = 0) { calls.push_back({what, App().GetTime().LevelTime(), value}); }
};

// A walker carrying the timer (a capsule on the player's layer, moved by teleports) and the zones
// a test adds on the trigger layer. The timer's events are counted.
class TimerLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    content::Layers::Install(app);
    app.Scenes().Register(1, "Zones", [this](engine::Scene& scene) {
      engine::GameObject& o = scene.CreateObject("Walker");
      o.SetLayer(content::Layers::PLAYER);
      o.GetTransform().SetPosition(OUTSIDE);
      walker = &o.AddComponent<engine::CharacterMover>();
      walker->SetRadius(0.3f);
      walker->SetHeight(1.8f);
      walker->SetCenter({0, 0.9f, 0});
      timer = &o.AddComponent<StayInRewardZoneTimer>();
    });
    app.LoadSceneNow(1);
    // The scene has just been built, so timer is set by now, and the listeners are in place before
    // the first frame.
    timer->OnStayStarted.AddListener([this](IRewardZone&) { ++started; });
    timer->OnStayCompleted.AddListener([this](IRewardZone&) { ++completed; });
    // One event serves both kinds of reward; atEntry separates a free zone's reward from one
    // earned by staying.
    timer->OnRewardGiven.AddListener(
        [this](IRewardZone&, bool atEntry) { ++(atEntry ? rewardsAtEntry : rewardsAfterStay); });
    timer->OnStayAbandoned.AddListener([this](IRewardZone&, float progress) {
      ++abandoned;
      abandonedAt = progress;
    });
    // The physics first sees the walker outside, so a later move into a zone is an entry.
    app.RunFrames(2);
  }

  // Adds a zone to the level already running. The reference holds only until the zone's object is
  // destroyed.
  RecordingZone& AddZone(const char* name, Vector3 centre, Vector3 size, bool isFree = false) {
    engine::GameObject& o = app.ActiveScene().CreateObject(name);
    o.SetLayer(content::Layers::TRIGGER);
    o.GetTransform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider>(size).SetTrigger(true);
    auto& zone = o.AddComponent<RecordingZone>();
    // Set before another frame runs, so the timer cannot meet the zone with the wrong kind.
    zone.isFree = isFree;
    return zone;
  }
  void MoveTo(Vector3 p) { walker->SetPosition(p); }
  double Now() { return app.GetTime().LevelTime(); }
  // Runs frames until `done` holds (true) or `seconds` have passed (false).
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    // The limit is counted in frames at 60 a second, so 0.2 s is 12 frames. At 64 frames a second
    // the same count covers a little less: 6 s become 360 frames or 5.625 s, still enough for a
    // full stay. A frame runs before the first check of done.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
      app.RunFrames(1);
      if (done()) return true;
    }
    return false;
  }
  void Run(double seconds) { app.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

  static constexpr Vector3 OUTSIDE{0, 0, -20};
  engine::Application app;
  engine::CharacterMover* walker = nullptr;
  StayInRewardZoneTimer* timer = nullptr;
  int started = 0, completed = 0, rewardsAtEntry = 0, rewardsAfterStay = 0, abandoned = 0;
  // Negative until a stay is abandoned; a reported progress lies between 0 and 1.
  float abandonedAt = -1;
};

TEST_F(TimerLevel, APaidZoneReportsHalfwayAndRewardsOnTheFirstFrameLaterThanFiveSeconds) {
  RecordingZone& zone = AddZone("Paid", {0, 1, 0}, {4, 4, 4});
  MoveTo({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return zone.Count("start") > 0; }, 0.2));
  const double t0 = zone.First("start");
  EXPECT_EQ(t0, zone.First("entered")) << "timed from the frame of entry";
  ASSERT_TRUE(RunUntil([&] { return zone.Count("reward") > 0; }, 6));
  const double reward = zone.First("reward");
  // Together these two checks pin the reward to one frame: more than 5 s have passed on it, but no
  // more than 5 s had on the frame before.
  EXPECT_GT(reward - t0, 5.0);
  EXPECT_LE(reward - t0 - FRAME, 5.0 + 1e-9) << "the frame before was not yet past 5 s";

  // One progress call per frame from the entry frame to the reward frame, never going back.
  const auto progress = zone.Progress();
  // Both the entry frame and the reward frame get a call, hence the one extra: a reward 301 frames
  // after entry means 302 calls.
  EXPECT_EQ(static_cast<int>(progress.size()), static_cast<int>(std::lround((reward - t0) * 60)) + 1);
  EXPECT_FLOAT_EQ(progress.front().value, 0.0f);
  EXPECT_FLOAT_EQ(progress.back().value, 1.0f);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].value, progress[i - 1].value);
  int halfway = 0;
  for (const auto& p : progress) {
    // Frame 150 after entry falls on 2.5 s. Half a frame to either side leaves out its neighbours,
    // so just one call must pass.
    if (std::abs(p.t - t0 - 2.5) >= FRAME / 2) continue;
    ++halfway;
    EXPECT_NEAR(p.value, 0.5f, 0.01f);
  }
  EXPECT_EQ(halfway, 1);
  EXPECT_EQ(zone.Count("stop"), 0);

  // Staying on repeats nothing; leaving still resets the display.
  const size_t callsAtReward = zone.calls.size();
  Run(3);
  EXPECT_EQ(zone.calls.size(), callsAtReward);
  MoveTo(OUTSIDE);
  Run(0.1);
  EXPECT_EQ(zone.Count("stop"), 1);
  EXPECT_EQ(zone.Count("reward"), 1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rewardsAfterStay, 1);
  EXPECT_EQ(rewardsAtEntry, 0);
  EXPECT_EQ(abandoned, 0) << "a stop after the reward abandons nothing";
}

TEST_F(TimerLevel, LeavingBeforeTheStayEndsGivesNothingAndOnlyANewEntryStartsAgain) {
  struct Case {
    const char* name;
    double leaveAfter;
  };
  const Case cases[] = {{"left at 4.9 s", 4.9}, {"left at once", 0.1}};
  RecordingZone& zone = AddZone("Paid", {0, 1, 0}, {4, 4, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share the zone and the counters, so the log and the abandoned count start again
    // for each.
    zone.calls.clear();
    abandoned = 0;
    MoveTo({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return zone.Count("start") > 0; }, 0.2));
    const double t0 = zone.First("start");
    // The small allowance accepts a sum of 1/60 steps that rounds to just under the target, which
    // would otherwise cost one more frame.
    RunUntil([&] { return Now() - t0 >= c.leaveAfter - 1e-9; }, c.leaveAfter + 1);
    MoveTo(OUTSIDE);
    ASSERT_TRUE(RunUntil([&] { return zone.Count("stop") > 0; }, 0.2));
    // If the clock ran on after the exit, these 2 s would carry the 4.9 s stay past its end and
    // give a reward.
    Run(2);
    EXPECT_EQ(zone.Count("reward"), 0);
    EXPECT_EQ(zone.Count("stop"), 1);
    EXPECT_EQ(abandoned, 1);
    // Progress is the share of 5 s spent inside: 4.9 s gives 0.98 and 0.1 s gives 0.02. The exit
    // is noticed slightly after the move, and one frame adds only about 0.003.
    EXPECT_NEAR(abandonedAt, c.leaveAfter / 5.0, 0.02);
  }
  // Entering again times a whole new stay.
  zone.calls.clear();
  MoveTo({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return zone.Count("reward") > 0; }, 6));
  EXPECT_GT(zone.First("reward") - zone.First("start"), 5.0);
  EXPECT_EQ(zone.Count("start"), 1);
}

TEST_F(TimerLevel, AFreeZoneRewardsOnTheFrameOfEntryAndAbandonsTheStayBeingTimed) {
  struct Case {
    const char* name;
    bool timingAnother;
  };
  const Case cases[] = {{"alone", false}, {"while a paid zone is timed", true}};
  // Each case is set up 20 units further along, out of reach of the zones the previous case left
  // in the scene.
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    abandoned = 0;
    // The free zone lies inside the paid one, so the walker stays in both.
    RecordingZone* paid = c.timingAnother ? &AddZone("Paid", {x, 1, 0}, {6, 4, 6}) : nullptr;
    // Seen from x, the paid zone reaches from -3 to 3 and the free one from 0.75 to 2.25. A walker
    // at -1.5 is therefore in the paid zone alone, and at 1.5 it is in both.
    RecordingZone& free = AddZone("Free", {x + 1.5f, 1, 0}, {1.5f, 4, 1.5f}, true);
    int paidProgress = 0;
    if (paid) {
      MoveTo({x - 1.5f, 0, 0});
      ASSERT_TRUE(RunUntil([&] { return paid->Count("start") > 0; }, 0.2));
      Run(2);
    }
    MoveTo({x + 1.5f, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return free.Count("reward") > 0; }, 0.2));
    EXPECT_EQ(free.First("reward"), free.First("entered")) << "on the frame of entry";
    EXPECT_EQ(free.Count("start") + free.Count("progress") + free.Count("stop"), 0) << "a free zone is not timed";
    // This counter runs on across the cases, so the second case brings it to 2.
    EXPECT_EQ(rewardsAtEntry, c.timingAnother ? 2 : 1);
    if (paid) {
      EXPECT_EQ(paid->Count("stop"), 1);
      // The free zone's entry ends the paid stay on the very frame that gives the free reward.
      EXPECT_EQ(paid->First("stop"), free.First("reward"));
      EXPECT_EQ(abandoned, 1);
      // 2 s of the 5 s stay had passed, which is 0.4.
      EXPECT_NEAR(abandonedAt, 0.4f, 0.02f);
      paidProgress = paid->Count("progress");
    }
    // Longer than a full stay, so a paid stay that had resumed would have been rewarded by now.
    Run(8);
    EXPECT_EQ(free.Count("reward"), 1) << "staying on repeats nothing";
    if (paid) {
      EXPECT_EQ(paid->Count("reward"), 0) << "the abandoned stay does not resume";
      EXPECT_EQ(paid->Count("progress"), paidProgress);
      EXPECT_EQ(paid->Count("start"), 1);
    }
    MoveTo(OUTSIDE);
    Run(0.1);
    if (paid) { EXPECT_EQ(paid->Count("stop"), 2) << "leaving the zone last timed still resets it"; }
    x += 20;
  }
}

TEST_F(TimerLevel, AStayDoesNotAdvanceWhileTheGameIsPaused) {
  RecordingZone& zone = AddZone("Paid", {0, 1, 0}, {4, 4, 4});
  MoveTo({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return zone.Count("start") > 0; }, 0.2));
  const double t0 = zone.First("start");
  Run(2);
  app.GetTime().SetTimeScale(0);
  const float before = zone.Progress().back().value;
  // Twice the length of a stay in frames, none of which may count while the time scale is 0.
  Run(10);
  EXPECT_EQ(zone.Count("reward"), 0);
  EXPECT_FLOAT_EQ(zone.Progress().back().value, before);
  app.GetTime().SetTimeScale(1);
  // About 3 s of the stay remain, so 4 s are enough only if the 2 s before the pause were kept.
  ASSERT_TRUE(RunUntil([&] { return zone.Count("reward") > 0; }, 4));
  EXPECT_GT(zone.First("reward") - t0, 5.0);
  EXPECT_LE(zone.First("reward") - t0 - FRAME, 5.0 + 1e-9) << "level clock, not real time";
}

TEST_F(TimerLevel, ASecondPaidZoneRestartsTheTimingAndLeavingTheFirstChangesNothing) {
  RecordingZone& first = AddZone("First", {0, 1, 0}, {4, 4, 4});
  // The first zone covers x from -2 to 2 and the second from 1 to 5. The walker's stops at -1, 1.5
  // and 4 put it in the first only, in both, and in the second only.
  RecordingZone& second = AddZone("Second", {3, 1, 0}, {4, 4, 4});
  MoveTo({-1, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return first.Count("start") > 0; }, 0.2));
  Run(2);
  MoveTo({1.5f, 0, 0});  // in both
  ASSERT_TRUE(RunUntil([&] { return second.Count("start") > 0; }, 0.2));
  const double t1 = second.First("start");
  EXPECT_EQ(first.Count("stop"), 1);
  EXPECT_EQ(first.First("stop"), t1);
  Run(1);
  MoveTo({4, 0, 0});  // out of the first only
  Run(0.5);
  EXPECT_EQ(first.Count("stop"), 1) << "the first is no longer the zone being timed";
  // Timed from the entry into the second zone: neither the 2 s spent in the first nor the exit
  // from it may shift this reward.
  ASSERT_TRUE(RunUntil([&] { return second.Count("reward") > 0; }, 5));
  EXPECT_GT(second.First("reward") - t1, 5.0);
  EXPECT_LE(second.First("reward") - t1 - FRAME, 5.0 + 1e-9);
  EXPECT_EQ(first.Count("reward"), 0);
  // Each zone started one stay, and only the first was abandoned, because the second ran to its
  // reward.
  EXPECT_EQ(started, 2);
  EXPECT_EQ(abandoned, 1);
}

TEST_F(TimerLevel, AZoneDestroyedDuringItsStayIsDroppedAndTheNextZoneIsTimed) {
  RecordingZone& doomed = AddZone("Doomed", {0, 1, 0}, {4, 4, 4});
  MoveTo({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return doomed.Count("start") > 0; }, 0.2));
  Run(1);
  // The reference must not be used from here on.
  doomed.Object().Destroy();
  Run(6);  // nothing may reach the destroyed zone
  // The zone's log is gone with it, so the fixture's own counter has to show that no reward was
  // given.
  EXPECT_EQ(rewardsAfterStay, 0);
  RecordingZone& next = AddZone("Next", {10, 1, 0}, {4, 4, 4});
  MoveTo({10, 0, 0});
  // Also shows that the timer did not stay tied to the destroyed zone, since a new entry is timed
  // to its end.
  ASSERT_TRUE(RunUntil([&] { return next.Count("reward") > 0; }, 6));
  EXPECT_EQ(started, 2);
}

TEST_F(TimerLevel, ContactsWhileTheTimerIsDisabledAreIgnored) {
  RecordingZone& zone = AddZone("Paid", {0, 1, 0}, {4, 4, 4});
  MoveTo({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return zone.Count("start") > 0; }, 0.2));
  timer->SetEnabled(false);
  // Checked without running a frame, so disabling the timer has to stop the stay at once.
  EXPECT_EQ(zone.Count("stop"), 1) << "a stay stops with its timer";
  // The walker leaves and comes back while the timer is off. When it is enabled again the walker
  // is already inside, and without a new entry no stay may begin.
  MoveTo(OUTSIDE);
  Run(0.5);
  MoveTo({0, 0, 0});
  Run(0.5);
  timer->SetEnabled(true);
  // Long enough for a whole stay, so one that had wrongly begun would show up as a reward.
  Run(6);
  EXPECT_EQ(zone.Count("start"), 1);
  EXPECT_EQ(zone.Count("reward"), 0);
}

}  // namespace

namespace {

// At 64 frames a second every frame time and level time is exact, so a frame can land on 5 s.
class ExactClockTimerLevel : public TimerLevel {
 protected:
  void SetUp() override {
    // Comes before the base set-up, which already runs two frames; at another rate those would put
    // inexact steps into the level time.
    app.GetTime().SetTargetFrameRate(64);
    TimerLevel::SetUp();
  }
};

TEST_F(ExactClockTimerLevel, AStayOfExactlyFiveSecondsIsNotYetOver) {
  RecordingZone& zone = AddZone("Paid", {0, 1, 0}, {4, 4, 4});
  MoveTo({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return zone.Count("start") > 0; }, 0.2));
  const double t0 = zone.First("start");
  ASSERT_TRUE(RunUntil([&] { return zone.Count("reward") > 0; }, 6));
  const auto progress = zone.Progress();
  ASSERT_GE(progress.size(), 2u);
  // The last progress call belongs to the reward frame, so the one before it is the frame 320
  // steps after entry, at exactly 5 s.
  const auto& atFive = progress[progress.size() - 2];
  EXPECT_EQ(atFive.t - t0, 5.0);
  EXPECT_FLOAT_EQ(atFive.value, 1.0f) << "full, yet no reward on that frame";
  // The reward comes one frame later, on step 321, because the stay has to be longer than 5 s and
  // not merely equal to it.
  EXPECT_EQ(zone.First("reward") - t0, 5.0 + 1.0 / 64);
}

}  // namespace
