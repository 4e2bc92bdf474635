#include <string>
#include <vector>

#include "engine/services/simulated_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/gates/speed_up_gate.h"
#include "game/player/player_mover.h"
#include "game/services/ad_manager.h"
#include "game/ui/image_timer_view.h"
#include "gates_fixture.h"
#include "tests/support/quick_ads.h"

namespace gates_test {
namespace {

// What a kind of gate hands its receiver, read off the walker's stand-ins.
std::vector<Call> CallsFor(GateLevel& level, GateKind kind) {
  // Both clone kinds share one receiver and so one list; the add and multiply calls in it are told
  // apart by Call::what.
  switch (kind) {
    case GateKind::AddClones:
    case GateKind::MultiplyClones: return level.clones->calls;
    case GateKind::Drones: return level.drones->calls;
    case GateKind::SpeedUp: return level.speedUpable->calls;
    case GateKind::Invisibility: return level.invisibility->calls;
  }
  return {};
}

TEST(GatePasses, EachKindCallsItsReceiverOncePerPass) {
  struct Case {
    const char* name;
    const char* gate;
    GateKind kind;
    bool timer;
    // Receiver calls after each of three quick passes, in total.
    int calls[3];
    std::string what;
    int value;
  };
  // The timer variants of the trigger-driven gates expect the same totals as the plain ones: a
  // timer on the walker must not make one entry grant twice. Only the speed gate's totals depend
  // on it.
  const Case cases[] = {
      {"add clones", "Gate_AddClones", GateKind::AddClones, false, {1, 2, 3}, "add", 2},
      {"add clones, walker with the timer", "Gate_AddClones", GateKind::AddClones, true, {1, 2, 3}, "add", 2},
      {"multiply clones", "Gate_MultiplyClones", GateKind::MultiplyClones, false, {1, 2, 3}, "multiply", 2},
      {"multiply clones, walker with the timer",
       "Gate_MultiplyClones",
       GateKind::MultiplyClones,
       true,
       {1, 2, 3},
       "multiply",
       2},
      {"drone", "Gate_Drones", GateKind::Drones, false, {1, 2, 3}, "drone", 0},
      {"drone, walker with the timer", "Gate_Drones", GateKind::Drones, true, {1, 2, 3}, "drone", 0},
      {"invisibility", "Gate_Invisibility", GateKind::Invisibility, false, {1, 2, 3}, "invisibility", 0},
      {"invisibility, walker with the timer",
       "Gate_Invisibility",
       GateKind::Invisibility,
       true,
       {1, 2, 3},
       "invisibility",
       0},
      // Its own trigger only remembers who passed; the timer grants at the free entry alone.
      {"speed up", "Gate_SpeedUp", GateKind::SpeedUp, false, {0, 0, 0}, "speed up", 0},
      {"speed up, walker with the timer", "Gate_SpeedUp", GateKind::SpeedUp, true, {1, 1, 1}, "speed up", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Delays are switched off because the second pass is already a paid request, which starts a
    // cooldown on the clone and drone gates; the third pass could then find the gate closed and
    // the total would stay at 2.
    GateLevel level(GatesWithoutDelay(), {true, c.timer});
    Gate& gate = level.GateNamed(c.gate);
    int triggered = 0;
    gate.OnTriggered.AddListener([&] { ++triggered; });
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE("pass " + std::to_string(pass + 1));
      // A pass lasts about 0.2 s inside the gate, far below the timer's 5 s stay. With the timer,
      // the speed gate therefore grants at the first entry and at neither of the next two: 1, 1,
      // 1.
      level.Pass(c.gate);
      const std::vector<Call> calls = CallsFor(level, c.kind);
      ASSERT_EQ(static_cast<int>(calls.size()), c.calls[pass]);
      EXPECT_EQ(static_cast<int>(level.ReceiverCalls()), c.calls[pass]) << "no other receiver is called";
      EXPECT_EQ(triggered, c.calls[pass]) << "OnTriggered follows every grant";
      // A speed gate without the timer has granted nothing after three passes, so it must still be
      // free then.
      EXPECT_EQ(gate.IsFreeReward(), c.calls[pass] == 0) << "free until it has granted once";
      for (const Call& call : calls) {
        EXPECT_EQ(call.what, c.what);
        EXPECT_EQ(call.value, c.value);
      }
    }
  }
}

TEST(GatePasses, CloneGatesHandTheirOwnCountAndMultiplier) {
  struct Case {
    const char* name;
    GateKind kind;
    int value;
    const char* what;
  };
  const Case cases[] = {
      {"add 1", GateKind::AddClones, 1, "add"},
      {"add 5", GateKind::AddClones, 5, "add"},
      {"multiply by 0", GateKind::MultiplyClones, 0, "multiply"},
      {"multiply by 3", GateKind::MultiplyClones, 3, "multiply"},
      {"multiply by 4", GateKind::MultiplyClones, 4, "multiply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row of one gate with its own value. Multiplying by 0 is included to show that zero reaches
    // the receiver as it is and is not replaced by the default of 2.
    GateLevel level({{c.kind, "Gate", 0, false, c.value}});
    level.Pass("Gate");
    ASSERT_EQ(level.clones->calls.size(), 1u);
    EXPECT_EQ(level.clones->calls[0].what, c.what);
    EXPECT_EQ(level.clones->calls[0].value, c.value);
  }
}

TEST(GatePasses, AnObjectWithoutReceiversGetsNothingAndLeavesTheGatesFree) {
  struct Case {
    const char* name;
    bool timer;
  };
  const Case cases[] = {{"plain walker", false}, {"walker with the timer: free entries find no receiver", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GateLevel level(content::StandardGates(), {false, c.timer});
    int triggered = 0, badges = 0;
    for (Gate* gate : level.row.gates) gate->OnTriggered.AddListener([&] { ++triggered; });
    level.row.enabler->OnAdsViewShown.AddListener([&](const std::vector<Gate*>&) { ++badges; });
    // Entering takes 0.1 s and the stay 5.5 s, so the walker is inside for 5.6 s. That outlasts
    // the 5 s timer, which covers both its grant at entry and its grant after a full stay.
    for (const GateSettings& g : content::StandardGates()) level.Pass(g.name, 5.5);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(badges, 0);
    for (Gate* gate : level.row.gates) {
      SCOPED_TRACE(gate->Object().Name());
      EXPECT_TRUE(gate->IsFreeReward());
      EXPECT_TRUE(gate->IsGateReady());
      EXPECT_FALSE(gate->AdsView()->ActiveSelf());
      // Called directly, as the timer calls it, before anyone with a receiver has passed.
      gate->GetReward();
      EXPECT_TRUE(gate->IsFreeReward());
    }
    // Checked again because the direct GetReward calls above must not raise the event either.
    EXPECT_EQ(triggered, 0);
  }
}

TEST(GatePasses, OnlyTheFirstCreatorIsRememberedWhileSpeedAndInvisibilityFollowTheLastOne) {
  GateLevel level(GatesWithoutDelay());
  // A second character with its own receivers, on the same layer.
  engine::GameObject& other = level.app.ActiveScene().CreateObject("Other");
  other.SetLayer(content::Layers::PLAYER);
  // Starts clear of the row at z = 0 and of the walker's resting place at z = -10, so it touches
  // no gate until it is moved.
  other.GetTransform().SetPosition({0, 0, -20});
  auto& otherMover = other.AddComponent<engine::CharacterMover>();
  otherMover.SetRadius(0.3f);
  otherMover.SetHeight(1.8f);
  otherMover.SetCenter({0, 0.9f, 0});
  auto& otherClones = other.AddComponent<StandInClonesCreator>();
  auto& otherInvisibility = other.AddComponent<StandInInvisibility>();
  auto& otherSpeedUpable = other.AddComponent<StandInSpeedUpable>();

  // The level's walker goes first through all three gates, which makes it the first creator met
  // and, for now, the last one seen by the speed gate.
  level.Pass("Gate_AddClones");
  level.Pass("Gate_Invisibility");
  level.Pass("Gate_SpeedUp");
  // The second character goes straight from one opening to the next while the walker waits
  // outside. Each 0.2 s run gives the physics frames in which to notice the new position.
  otherMover.SetPosition(level.GateNamed("Gate_AddClones").GetTransform().Position());
  level.Run(0.2);
  otherMover.SetPosition(level.GateNamed("Gate_Invisibility").GetTransform().Position());
  level.Run(0.2);
  otherMover.SetPosition(level.GateNamed("Gate_SpeedUp").GetTransform().Position());
  level.Run(0.2);

  // The clone gate keeps asking the creator it met first.
  EXPECT_EQ(level.clones->calls.size(), 2u);
  EXPECT_TRUE(otherClones.calls.empty());
  // The invisibility gate turns whoever passed invisible.
  EXPECT_EQ(level.invisibility->calls.size(), 1u);
  EXPECT_EQ(otherInvisibility.calls.size(), 1u);
  // The speed gate now speeds up the last one that passed when the timer asks.
  level.GateNamed("Gate_SpeedUp").GetReward();
  // Neither character carries a timer, so the walker's earlier pass granted nothing, and the
  // direct call goes to the second character alone.
  EXPECT_TRUE(level.speedUpable->calls.empty());
  EXPECT_EQ(otherSpeedUpable.calls.size(), 1u);
}

// The speed gate on the walker's stay timer: its first grant comes at entry, any later one only
// after a full 5 s stay.
TEST(SpeedUpGate, GrantsOnlyThroughTheRewardZoneTimer) {
  // The three entries share one level on purpose: the free grant of the first changes what the
  // next two are worth. The traces share one scope too, so a failure in the third entry lists all
  // three.
  GateLevel level(content::StandardGates(), {true, true});
  SCOPED_TRACE("first entry");
  level.Enter("Gate_SpeedUp");
  ASSERT_EQ(level.speedUpable->calls.size(), 1u);
  level.Run(4.5);
  level.Leave();
  EXPECT_EQ(level.speedUpable->calls.size(), 1u) << "its entry was free: no stay is timed for it";

  SCOPED_TRACE("second entry, left after 4.8 s");
  level.Enter("Gate_SpeedUp");
  // Enter has already spent 0.1 s inside, which makes the stay 4.8 s, just short of the 5 s
  // needed.
  level.Run(4.7);
  level.Leave();
  EXPECT_EQ(level.speedUpable->calls.size(), 1u);

  SCOPED_TRACE("third entry, a full stay");
  level.Enter("Gate_SpeedUp");
  // Enter ran 0.1 s after the teleport, so the moment of entry lies that far back.
  const double entered = level.Now() - 0.1;
  ASSERT_TRUE(level.RunUntil([&] { return level.speedUpable->calls.size() == 2; }, 6));
  // The window is about 4.97 s to 5.05 s, a few frames of slack around 5 s. The lower bound also
  // shows that the 4.8 s of the second entry are not carried over, since the grant would then come
  // after about 0.2 s.
  EXPECT_GT(level.speedUpable->calls[1].t - entered, 5.0 - 2 * FRAME);
  EXPECT_LT(level.speedUpable->calls[1].t - entered, 5.0 + 3 * FRAME);
  level.Run(3);
  level.Leave();
  EXPECT_EQ(level.speedUpable->calls.size(), 2u) << "staying on repeats nothing";
}

TEST(SpeedUpGate, TheTimerAskingBeforeAnyonePassedGrantsNothing) {
  GateLevel level;
  auto& gate = level.GateAs<Kelvane::Gates::SpeedUpGate>("Gate_SpeedUp");
  // No one is remembered yet, so the call finds no receiver and must not use up the free reward.
  gate.GetReward();
  EXPECT_TRUE(gate.IsFreeReward());
  // This walker has no timer, so the pass only leaves it remembered; the next GetReward turns that
  // into the grant.
  level.Pass("Gate_SpeedUp");
  EXPECT_TRUE(level.speedUpable->calls.empty());
  gate.GetReward();
  EXPECT_EQ(level.speedUpable->calls.size(), 1u);
  EXPECT_FALSE(gate.IsFreeReward());
}

// The real mover with the ad front on the simulated ad service: the free speed-up at the first
// entry, nothing on a quick pass, and the "speed up" advertisement after a full stay.
TEST(SpeedUpGate, WithThePlayersMoverALaterGrantAsksForTheSpeedUpAdvertisement) {
  engine::Application app;
  engine::SimulatedServices services = engine::SimulatedServices::Install(app, test_support::QuickAds());
  test_support::StartAdFront(app, services);

  content::Layers::Install(app);
  // These are filled in by the scene builder during LoadSceneNow and stay null or empty until
  // then.
  engine::CharacterMover* walker = nullptr;
  Kelvane::Player::PlayerMover* mover = nullptr;
  content::Gates row;
  app.Scenes().Register(1, "Gates", [&](engine::Scene& scene) {
    engine::GameObject& ui = scene.CreateObject("Interface");
    ui.AddComponent<engine::Canvas>();
    engine::GameObject& timerImage = scene.CreateObject("SpeedUpTimer", &ui.GetTransform());
    auto& image = timerImage.AddComponent<engine::Image>();
    image.SetEnabled(false);
    auto& view = timerImage.AddComponent<Kelvane::UI::ImageTimerView>();
    view.SetInvisibilityTimerImage(&image);

    engine::GameObject& o = scene.CreateObject("Player");
    o.SetLayer(content::Layers::PLAYER);
    o.GetTransform().SetPosition(GateLevel::OUTSIDE);
    walker = &o.AddComponent<engine::CharacterMover>();
    walker->SetRadius(0.3f);
    walker->SetHeight(1.8f);
    walker->SetCenter({0, 0.9f, 0});
    mover = &o.AddComponent<Kelvane::Player::PlayerMover>();
    mover->SetTimerView(&view);
    o.AddComponent<Kelvane::Gates::StayInRewardZoneTimer>();
    row = content::BuildGates(scene, {{0, 0, 0}, 0});
  });
  app.LoadSceneNow(1);
  app.RunFrames(2);
  // Counts rewarded advertisements started for the speed-up, read from the analytics events. The
  // name and key are compared first because std::get throws if the parameter holds something other
  // than a string.
  auto rewardedRequests = [&] {
    int n = 0;
    for (const auto& e : services.analytics->Received())
      for (const auto& [key, value] : e.parameters)
        if (e.name == "rv_started" && key == "placement" && std::get<std::string>(value) == "speed up") ++n;
    return n;
  };
  const Vector3 inside = row.Find("Gate_SpeedUp")->GetTransform().Position();

  walker->SetPosition(inside);
  app.RunSeconds(0.1);
  EXPECT_TRUE(mover->IsSpeedUp()) << "the first grant is free, at entry";
  walker->SetPosition(GateLevel::OUTSIDE);
  app.RunSeconds(0.1);
  // Ends the free speed-up, so that IsSpeedUp can turn true again only through a later grant.
  mover->ForceReset();

  walker->SetPosition(inside);
  // One second is too short for the timer, and the entry is no longer free, so neither a speed-up
  // nor a request may follow.
  app.RunSeconds(1);
  walker->SetPosition(GateLevel::OUTSIDE);
  app.RunSeconds(0.1);
  EXPECT_FALSE(mover->IsSpeedUp());
  EXPECT_EQ(rewardedRequests(), 0);

  walker->SetPosition(inside);
  // Just over the 5 s stay: the request goes out, but the speed-up itself waits for the
  // advertisement to finish.
  app.RunSeconds(5.2);
  EXPECT_EQ(rewardedRequests(), 1);
  // The viewer watches to the end; the speed-up comes with the reward.
  for (int i = 0; i < 600 && (app.GetTime().TimeScale() == 0 || !mover->IsSpeedUp()); ++i) app.RunFrames(1);
  // The loop above also gives up after 600 frames, so this check tells a real reward from a
  // timeout.
  EXPECT_TRUE(mover->IsSpeedUp());
}

}  // namespace
}  // namespace gates_test
