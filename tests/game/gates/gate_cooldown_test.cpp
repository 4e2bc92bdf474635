/*
 * Checks when a gate starts to cool down, how long that takes on the level clock and how its mask
 * shows it. A gate starts listening to a creator when that creator first passes through it. The
 * first grant of a kind is free and cools nothing; a later one is paid, and the creator then
 * raises an event that cools the listening gates which have a delay and have already granted.
 * Tests therefore pass a gate once to use up the free grant and again to start the cooldown. The
 * creators record their calls, which shows whether a gate asked or stayed silent.
 */
#include <string>
#include <vector>

#include "gates_fixture.h"

namespace gates_test {
namespace {

struct KindCase {
  const char* name;
  const char* gate;
  GateKind kind;
};

constexpr KindCase COOLING_KINDS[] = {
    {"add clones", "Gate_AddClones", GateKind::AddClones},
    {"multiply clones", "Gate_MultiplyClones", GateKind::MultiplyClones},
    {"drone", "Gate_Drones", GateKind::Drones},
};

// Adding and multiplying clones go through the same creator, so both kinds share one list and a
// count includes the calls of the other.
size_t CallsOf(GateLevel& level, GateKind kind) {
  return kind == GateKind::Drones ? level.drones->calls.size() : level.clones->calls.size();
}

TEST(GateCooldown, APaidRequestCoolsTheGateDownForThreeSecondsOfLevelClock) {
  for (const KindCase& c : COOLING_KINDS) {
    SCOPED_TRACE(c.name);
    GateLevel level;
    Gate& gate = level.GateNamed(c.gate);
    // The clock does not go below zero, so -1 means that the event has not been raised.
    double started = -1, ended = -1;
    gate.OnCooldownStarted.AddListener([&] { started = level.Now(); });
    gate.OnCooldownEnded.AddListener([&] { ended = level.Now(); });

    level.Pass(c.gate);
    EXPECT_EQ(CallsOf(level, c.kind), 1u);
    EXPECT_TRUE(gate.IsGateReady()) << "the free grant starts no cooldown";
    EXPECT_EQ(started, -1);
    EXPECT_FLOAT_EQ(GateLevel::TopPadding(gate), content::GATE_MASK_MAX);

    // Only enters, so the cooldown is checked at the moment of the request, before the walker
    // leaves.
    level.Enter(c.gate);
    EXPECT_EQ(CallsOf(level, c.kind), 2u);
    ASSERT_GE(started, 0) << "the paid request cools the gate down";
    EXPECT_FALSE(gate.IsGateReady());
    EXPECT_DOUBLE_EQ(gate.CooldownEndTime(), started + Gate::COOLDOWN);
    level.Leave();

    // Passing again, and the timer's call, both find the gate cooling.
    level.Pass(c.gate);
    gate.GetReward();
    EXPECT_EQ(CallsOf(level, c.kind), 2u);

    // The mask fills from its minimum to its maximum meanwhile.
    ASSERT_TRUE(level.RunUntil([&] { return level.Now() - started >= 1.5 - 1e-9; }, 3));
    // At 1.5 of the 3 seconds the mask is half way through its range. The tolerance takes up the
    // part of a frame by which RunUntil may overshoot.
    const float halfway = content::GATE_MASK_MIN + 0.5f * (content::GATE_MASK_MAX - content::GATE_MASK_MIN);
    EXPECT_NEAR(GateLevel::TopPadding(gate), halfway, 1.0f);

    ASSERT_TRUE(level.RunUntil([&] { return gate.IsGateReady(); }, 3));
    // The end has to fall after 3 s but no more than one frame later; the 1e-9 takes up rounding
    // in the clock's sum.
    EXPECT_GT(ended - started, Gate::COOLDOWN);
    EXPECT_LE(ended - started - FRAME, Gate::COOLDOWN + 1e-9) << "ready on the first frame past 3 s";
    EXPECT_FLOAT_EQ(GateLevel::TopPadding(gate), content::GATE_MASK_MAX);

    level.Pass(c.gate);
    EXPECT_EQ(CallsOf(level, c.kind), 3u);
    EXPECT_FALSE(gate.IsGateReady()) << "every paid request cools it down again";
  }
}

TEST(GateCooldown, StayingInTheGateForTheTimersFiveSecondsAsksOnceMore) {
  GateLevel level(content::StandardGates(), {true, true});
  Gate& gate = level.GateNamed("Gate_AddClones");
  level.Pass("Gate_AddClones");
  level.Enter("Gate_AddClones");
  ASSERT_EQ(level.clones->calls.size(), 2u);
  ASSERT_FALSE(gate.IsGateReady());
  const double entered = level.clones->calls[1].t;
  // The cooldown of 3 s is over before the timer's 5 s, so the timer finds the gate ready and
  // makes the third call. Of the three calls the first was free, which leaves 2 paid.
  ASSERT_TRUE(level.RunUntil([&] { return level.clones->calls.size() == 3; }, 6));
  EXPECT_GT(level.clones->calls[2].t - entered, 5.0 - 2 * FRAME) << "the timer's reward, after the stay";
  EXPECT_EQ(level.clones->paidRequests, 2);
  EXPECT_FALSE(gate.IsGateReady());
}

TEST(GateCooldown, OnePaidRequestCoolsEveryEnteredGateOfItsKindThatGrantedAndHasADelay) {
  // The fourth value gives a gate its delay. Each gate stands for one condition, so the checks
  // below can tell which one keeps it from cooling.
  GateLevel level({
      {GateKind::AddClones, "Add", -8, true, 2},
      {GateKind::MultiplyClones, "Multiply", -4, true, 2},
      {GateKind::AddClones, "NeverEntered", 0, true, 2},
      {GateKind::MultiplyClones, "MultiplyNoDelay", 4, false, 2},
      {GateKind::Drones, "Drones", 8, true, 0},
  });
  level.Pass("Add");
  level.Pass("Multiply");
  level.Pass("Drones");
  ASSERT_EQ(level.clones->paidRequests, 0) << "first grants of each kind are free";

  // The second multiply is paid, asked for through the gate without delay.
  level.Pass("MultiplyNoDelay");
  // Paid because the gate Multiply has already used the free grant of that kind. The clone creator
  // serves both clone kinds, so its event reaches Add as well.
  ASSERT_EQ(level.clones->paidRequests, 1);
  EXPECT_FALSE(level.GateNamed("Add").IsGateReady());
  EXPECT_FALSE(level.GateNamed("Multiply").IsGateReady());
  EXPECT_TRUE(level.GateNamed("NeverEntered").IsGateReady()) << "it never met the creator";
  EXPECT_TRUE(level.GateNamed("MultiplyNoDelay").IsGateReady()) << "a gate without delay never cools down";
  EXPECT_FLOAT_EQ(GateLevel::TopPadding(level.GateNamed("MultiplyNoDelay")), content::GATE_MASK_MAX);
  EXPECT_TRUE(level.GateNamed("Drones").IsGateReady()) << "a clone request leaves drone gates alone";
}

TEST(GateCooldown, AGateThatHasNotGrantedYetDoesNotCoolDown) {
  GateLevel level({
      {GateKind::AddClones, "Add", -4, true, 2},
      {GateKind::AddClones, "Fresh", 4, true, 2},
  });
  // Uses up the free add grant, so that the request Fresh makes next is a paid one and cools this
  // gate.
  level.Pass("Add");
  // Fresh meets the creator and grants: free at the gate, paid at the creator. Its flag clears
  // only after the request, so its own request does not cool it.
  level.Pass("Fresh");
  EXPECT_EQ(level.clones->paidRequests, 1);
  EXPECT_FALSE(level.GateNamed("Add").IsGateReady());
  EXPECT_TRUE(level.GateNamed("Fresh").IsGateReady());
  EXPECT_FLOAT_EQ(GateLevel::TopPadding(level.GateNamed("Fresh")), content::GATE_MASK_MAX);
}

TEST(GateCooldown, ARequestThatFindsThePoolEmptyStillCoolsTheGatesDown) {
  // The receiver raises its event without asking for an advertisement.
  GateLevel level;
  // Both gates must have met their creator and granted once before the events below, or they would
  // not cool.
  level.Pass("Gate_Drones");
  level.Pass("Gate_AddClones");
  // Raising the event directly records no call, which is why the counts at the end are still 1
  // each.
  level.drones->RaiseOnDroneSpawned();
  EXPECT_FALSE(level.GateNamed("Gate_Drones").IsGateReady());
  EXPECT_FLOAT_EQ(GateLevel::TopPadding(level.GateNamed("Gate_Drones")), content::GATE_MASK_MIN) << "empty at once";
  EXPECT_TRUE(level.GateNamed("Gate_AddClones").IsGateReady());
  level.clones->RaiseOnCloneCreating();
  EXPECT_FALSE(level.GateNamed("Gate_AddClones").IsGateReady());
  EXPECT_EQ(level.drones->calls.size(), 1u);
  EXPECT_EQ(level.clones->calls.size(), 1u);
}

TEST(GateCooldown, AGateWithoutDelayNeverCoolsAndItsMaskIsNeverTouched) {
  GateLevel level(GatesWithoutDelay());
  for (const KindCase& c : COOLING_KINDS) {
    SCOPED_TRACE(c.name);
    Gate& gate = level.GateNamed(c.gate);
    // Four different values that no cooldown would set, so a write to any side shows up.
    gate.ViewMask()->SetPadding(1, 2, 3, 4);
    for (int pass = 0; pass < 3; ++pass) {
      level.Pass(c.gate);
      EXPECT_TRUE(gate.IsGateReady());
    }
    // The level is shared by the three kinds. Multiply comes second, and its list already holds
    // the 3 calls made for add clones: 3 + 3 = 6.
    EXPECT_EQ(CallsOf(level, c.kind), c.kind == GateKind::MultiplyClones ? 6u : 3u);
    EXPECT_EQ(gate.ViewMask()->GetPadding(), (engine::RectMask::Padding{1, 2, 3, 4}));
  }
}

TEST(GateCooldown, OnlyTheTopPaddingOfTheMaskMoves) {
  GateLevel level;
  Gate& gate = level.GateNamed("Gate_AddClones");
  gate.ViewMask()->SetPadding(5, 6, 7, content::GATE_MASK_MAX);
  level.Pass("Gate_AddClones");
  level.Pass("Gate_AddClones");
  ASSERT_FALSE(gate.IsGateReady());
  level.Run(1);
  const auto padding = gate.ViewMask()->GetPadding();
  EXPECT_EQ(padding.left, 5);
  EXPECT_EQ(padding.bottom, 6);
  EXPECT_EQ(padding.right, 7);
  // A third of the way through, the padding is still above GATE_MASK_MAX. MIN and MAX thus speak
  // of how full the mask looks: the emptiest mask has the largest padding, which shrinks as the
  // gate recovers.
  EXPECT_GT(padding.top, content::GATE_MASK_MAX);
}

TEST(GateCooldown, ItStandsStillWhileTheGameIsPaused) {
  GateLevel level;
  Gate& gate = level.GateNamed("Gate_Drones");
  level.Pass("Gate_Drones");
  level.Enter("Gate_Drones");
  ASSERT_FALSE(gate.IsGateReady());
  const float before = GateLevel::TopPadding(gate);
  level.app.GetTime().SetTimeScale(0);
  level.app.RunFrames(600);
  EXPECT_FALSE(gate.IsGateReady()) << "10 s frozen by an advertisement do not count";
  EXPECT_FLOAT_EQ(GateLevel::TopPadding(gate), before);
  level.app.GetTime().SetTimeScale(1);
  // The limit leaves room for the whole 3 s and a few frames, as the cooldown had barely begun
  // when the clock stopped.
  EXPECT_TRUE(level.RunUntil([&] { return gate.IsGateReady(); }, 3.1));
}

// The gate listens to the creator it remembered again after being disabled and enabled, and a
// creator that has gone is replaced by the next one to pass.
TEST(GateCooldown, AReEnabledGateStillCoolsDownAndAGoneCreatorIsReplaced) {
  GateLevel level;
  Gate& gate = level.GateNamed("Gate_AddClones");
  level.Pass("Gate_AddClones");

  gate.SetEnabled(false);
  level.Pass("Gate_AddClones");
  EXPECT_EQ(level.clones->calls.size(), 1u) << "a disabled gate's trigger grants nothing";
  EXPECT_EQ(level.clones->OnCloneCreating().Count(), 0u);
  gate.SetEnabled(true);
  EXPECT_EQ(level.clones->OnCloneCreating().Count(), 1u);
  // Raised without a request from the gate, so the cooldown that follows can only come from the
  // renewed subscription.
  level.clones->RaisePaidRequest();
  EXPECT_FALSE(gate.IsGateReady());
  // The gate has to be ready again, or the pass further down would be refused for the cooldown and
  // say nothing about the new creator.
  ASSERT_TRUE(level.RunUntil([&] { return gate.IsGateReady(); }, 3.2));

  // The creator goes; the gate asks nobody until another one passes.
  level.clones->Destroy();
  level.Run(0.1);
  // These three calls have no check of their own: they run the gate's paths while the creator it
  // remembered is gone, and the gate must get through them and still accept the next one.
  gate.GetReward();
  gate.SetEnabled(false);
  gate.SetEnabled(true);
  auto& next = level.walker->Object().AddComponent<StandInClonesCreator>();
  level.Pass("Gate_AddClones");
  // The one call shows that the gate has taken up the new creator; the event raised next shows
  // that it has subscribed to it too.
  ASSERT_EQ(next.calls.size(), 1u);
  next.RaisePaidRequest();
  EXPECT_FALSE(gate.IsGateReady()) << "it listens to the new creator";
}

}  // namespace
}  // namespace gates_test
