/*
 * Drives animators through small controllers and checks parameters, transitions, restarts, events
 * and blending. Fighter() builds the usual controller and the fixture puts it on a model with a
 * Listener. A test then sets parameters or calls Play, runs some frames, and reads the state, the
 * normalized time or the recorded event times. The expected numbers rest on 60 frames to a second
 * of game time, so 24 frames are 0.4 s. Tests outside the fixture cover sleeping animators, a
 * missing controller and a faulty one.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator_system.h"
#include "engine/core/application.h"

using engine::Animator;
using engine::AnimatorController;
using Mode = engine::AnimatorConditionMode;

namespace {

static_assert(Animator::StringToHash("") == static_cast<int>(0x811c9dc5u), "FNV-1a offset basis");
// The value is above the largest int, so the cast makes the stored hash negative. Hashes are
// compared for equality here, so the sign does no harm.
static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu));
// Names are case sensitive. Being a static_assert, this also shows that hashes can be computed at
// compile time.
static_assert(Animator::StringToHash("Fire") != Animator::StringToHash("fire"));

// Records the AE_ operations it receives, with the game time of each.
class Listener : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  std::vector<double> footsteps;
  std::vector<double> blows;
  // Runs after the blow's time has been stored, so the blow is counted even if the handler rebinds
  // the animator or destroys the model. May be left empty.
  std::function<void()> onBlow;

  void AE_FootStep() { footsteps.push_back(App().GetTime().GameTime()); }
  void AE_UnarmedAttack() {
    blows.push_back(App().GetTime().GameTime());
    if (onBlow) onBlow();
  }
  // Binds each event name to a method. The names must match those given to AddEvent in Fighter()
  // exactly.
  void DeclareAnimationEvents(engine::AnimationEventTable& table) override {
    table.Add("AE_FootStep", this, &Listener::AE_FootStep);
    table.Add("AE_UnarmedAttack", this, &Listener::AE_UnarmedAttack);
  }
};

// A second receiver on the same object that only hears footsteps.
class FootstepCounter : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  int count = 0;
  void DeclareAnimationEvents(engine::AnimationEventTable& table) override {
    // The table takes a plain callable as well as an object with a member function.
    table.Add("AE_FootStep", [this] { ++count; });
  }
};

// Makes a new controller on each call, so two callers do not share one unless they pass the
// pointer on. The first state added to a layer is the one it starts in: "Locomotion" and "Empty".
std::shared_ptr<AnimatorController> Fighter() {
  auto c = std::make_shared<AnimatorController>("Fighter");
  c->AddFloat("locomotion", 0.25f)
      .AddInt("locomotionType", -1)
      .AddBool("isJump", false)
      .AddBool("isGrounded", true)
      .AddTrigger("changeWeapon")
      .AddTrigger("dead")
      .AddFloat("runSpeed", 1);
  auto& base = c->AddLayer("Base");
  // The clip lasts one second, so the footstep falls 0.4 s into each loop while "runSpeed" is 1.
  // At 2 the same point is reached after 0.2 s.
  base.AddState("Locomotion", 1.0f, true).AddEvent(0.4f, "AE_FootStep").SetSpeedParameter("runSpeed");
  base.AddState("Pistol Locomotion", 1.0f, true);
  base.AddState("Rifle Locomotion", 1.0f, true);
  base.AddState("Jump", 0.5f);
  // No transition leads here, so the tests enter this state with Play.
  base.AddState("Unarmed Attack", 1.0f).AddEvent(0.5f, "AE_UnarmedAttack");
  base.AddState("Death", 2.0f);
  // Can start from any state of the layer, but not from "Death" itself, so a second "dead" trigger
  // neither restarts the clip nor is used up.
  base.AddAnyStateTransition("Death").When("dead", Mode::True).SetCanTransitionToSelf(false);
  base.AddTransition("Locomotion", "Pistol Locomotion").When("changeWeapon", Mode::True);
  // Uses the same trigger as the transition above. The two chained transitions show whether one
  // trigger is spent after a single step.
  base.AddTransition("Pistol Locomotion", "Rifle Locomotion").When("changeWeapon", Mode::True);
  // Both conditions must hold: with "isJump" set and "locomotion" at 0.05 the state stays, and at
  // 0.5 it changes.
  base.AddTransition("Locomotion", "Jump").When("isJump", Mode::True).When("locomotion", Mode::Greater, 0.1f);
  // Needs "isJump" to be false and the clip to have played to its end. The clip is half a second,
  // or 30 frames.
  base.AddTransition("Jump", "Locomotion").When("isJump", Mode::False).WithExitTime(1.0f);
  // Has no condition, so reaching the end of the clip is enough. The blend of 0.25 takes 15
  // frames.
  base.AddTransition("Unarmed Attack", "Locomotion").WithExitTime(1.0f).WithDuration(0.25f);
  auto& shooting = c->AddLayer("Shooting");
  shooting.AddState("Empty", 1.0f, true);
  shooting.AddState("Pistol Shoot", 0.5f);
  shooting.AddTransition("Pistol Shoot", "Empty").WithExitTime(1.0f);
  return c;
}

struct AnimatorFixture : ::testing::Test {
  engine::Application app;
  engine::GameObject* model = nullptr;
  Animator* animator = nullptr;
  Listener* listener = nullptr;

  // No scene is loaded, as the objects go straight into the application's active scene. The
  // controller is a temporary, so the test keeps no pointer to it.
  void SetUp() override {
    model = &app.ActiveScene().CreateObject("Model");
    animator = &model->AddComponent<Animator>();
    listener = &model->AddComponent<Listener>();
    animator->SetController(Fighter());
  }
  // Copies the name into a string, so the result stays valid when the state or the controller
  // changes later.
  std::string State(int layer = 0) const { return std::string(animator->GetCurrentStateInfo(layer).name); }
  float Normalized(int layer = 0) const { return animator->GetCurrentStateInfo(layer).normalizedTime; }
};

TEST_F(AnimatorFixture, ParametersStartAtTheirDefaultsAndKeepTheirKind) {
  EXPECT_EQ(animator->GetFloat("locomotion"), 0.25f);
  EXPECT_EQ(animator->GetInteger("locomotionType"), -1);
  EXPECT_TRUE(animator->GetBool("isGrounded"));
  EXPECT_FALSE(animator->IsTriggerSet("dead"));
  EXPECT_EQ(State(0), "Locomotion");
  EXPECT_EQ(State(1), "Empty");
  EXPECT_EQ(animator->LayerCount(), 2);

  // A parameter can be addressed by its hash or by its name. This one is set by hash and read back
  // by name.
  animator->SetFloat(Animator::StringToHash("locomotion"), 0.75f);
  animator->SetInteger("locomotionType", 1);
  animator->SetBool("isGrounded", false);
  EXPECT_EQ(animator->GetFloat("locomotion"), 0.75f);
  EXPECT_EQ(animator->GetInteger("locomotionType"), 1);
  EXPECT_FALSE(animator->GetBool("isGrounded"));

  // A kind mismatch or an unknown name changes nothing and reads as zero.
  animator->SetInteger("locomotion", 3);
  animator->SetFloat("missing", 3);
  // "dead" is a trigger, so setting it as a bool is a kind mismatch and must not arm it.
  animator->SetBool("dead", true);
  EXPECT_EQ(animator->GetFloat("locomotion"), 0.75f);
  EXPECT_EQ(animator->GetInteger("locomotion"), 0);
  EXPECT_EQ(animator->GetFloat("missing"), 0.0f);
  EXPECT_FALSE(animator->IsTriggerSet("dead"));
  EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("missing")));
}

TEST_F(AnimatorFixture, AnimatorsOfOneControllerKeepTheirOwnState) {
  // Two more animators share one controller that nobody else holds; each keeps its own
  // parameters, states and clip times.
  Animator& first = app.ActiveScene().CreateObject("First").AddComponent<Animator>();
  Animator& second = app.ActiveScene().CreateObject("Second").AddComponent<Animator>();
  {
    // The local pointer goes at the end of the block, so from then on the controller lives only
    // through the animators that use it.
    std::shared_ptr<const AnimatorController> shared = Fighter();
    first.SetController(shared);
    second.SetController(shared);
  }
  ASSERT_EQ(first.Controller(), second.Controller());
  first.SetTrigger("changeWeapon");
  second.SetFloat("locomotion", 0.5f);
  second.Play("Unarmed Attack");
  // 30 frames are half a second, which puts the one-second "Unarmed Attack" clip of the second
  // animator at 0.5. The first has meanwhile used its own trigger and nothing else.
  app.RunFrames(30);
  EXPECT_TRUE(first.GetCurrentStateInfo(0).IsName("Pistol Locomotion"));
  EXPECT_FALSE(first.IsTriggerSet("changeWeapon"));
  EXPECT_EQ(first.GetFloat("locomotion"), 0.25f);
  EXPECT_TRUE(second.GetCurrentStateInfo(0).IsName("Unarmed Attack"));
  EXPECT_NEAR(second.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_EQ(second.GetFloat("locomotion"), 0.5f);
  EXPECT_EQ(State(), "Locomotion") << "the fixture's animator has a controller of its own";
}

TEST_F(AnimatorFixture, ATriggerFiresOneTransitionAndIsConsumed) {
  animator->SetTrigger("changeWeapon");
  EXPECT_TRUE(animator->IsTriggerSet("changeWeapon"));
  app.RunFrames(1);
  EXPECT_EQ(State(), "Pistol Locomotion");
  EXPECT_FALSE(animator->IsTriggerSet("changeWeapon")) << "consumed by the transition that used it";
  // If the trigger had survived the first transition, these frames would carry the state on to
  // "Rifle Locomotion".
  app.RunFrames(30);
  EXPECT_EQ(State(), "Pistol Locomotion") << "the next transition on the same trigger waits for a new one";
  animator->SetTrigger("changeWeapon");
  app.RunFrames(1);
  EXPECT_EQ(State(), "Rifle Locomotion");
}

TEST_F(AnimatorFixture, AnUnusedTriggerStaysSetUntilUsedOrReset) {
  animator->SetBool("isJump", true);
  animator->SetFloat("locomotion", 1);
  // Both conditions of the jump hold, so a single frame is enough to leave "Locomotion".
  app.RunFrames(1);
  ASSERT_EQ(State(), "Jump");
  animator->SetTrigger("changeWeapon");  // Jump has no transition on it
  app.RunFrames(10);
  EXPECT_TRUE(animator->IsTriggerSet("changeWeapon"));
  animator->ResetTrigger("changeWeapon");
  EXPECT_FALSE(animator->IsTriggerSet("changeWeapon"));
}

TEST_F(AnimatorFixture, ConditionsAllHoldAndExitTimeWaitsForTheClip) {
  animator->SetBool("isJump", true);
  animator->SetFloat("locomotion", 0.05f);
  // Here "isJump" alone is met, as 0.05 is not above 0.1.
  app.RunFrames(5);
  EXPECT_EQ(State(), "Locomotion") << "locomotion must exceed 0.1 as well";
  animator->SetFloat("locomotion", 0.5f);
  app.RunFrames(1);
  ASSERT_EQ(State(), "Jump");
  // The condition for leaving is met from here on, so the exit time is all that holds the state
  // back.
  animator->SetBool("isJump", false);
  app.RunFrames(29);
  EXPECT_EQ(State(), "Jump") << "the half-second clip has not played out";
  // These two frames carry the clip past its 30 frames, and the waiting transition is taken.
  app.RunFrames(2);
  EXPECT_EQ(State(), "Locomotion");
}

TEST_F(AnimatorFixture, AnyStateTransitionsComeFirstAndNeedNotRestartThemselves) {
  animator->SetBool("isJump", true);
  animator->SetFloat("locomotion", 1);
  // The jump's conditions hold in the same frame, so the result depends on which transition is
  // tested first.
  animator->SetTrigger("dead");
  app.RunFrames(1);
  EXPECT_EQ(State(), "Death") << "any-state transitions are tested before the state's own";
  app.RunFrames(30);
  animator->SetTrigger("dead");
  app.RunFrames(1);
  EXPECT_EQ(State(), "Death");
  // The frame that entered "Death" already advanced it, then came 30 frames and one more: 32
  // frames are 0.533 s, or about 0.267 of the two-second clip. A restart would have left the value
  // close to zero.
  EXPECT_NEAR(Normalized(), 32.0f / 60.0f / 2.0f, 1e-4f) << "not restarted";
  EXPECT_TRUE(animator->IsTriggerSet("dead")) << "no transition used it";
}

TEST_F(AnimatorFixture, PlayRestartsTheStateEvenMidClip) {
  animator->Play("Unarmed Attack");
  EXPECT_EQ(State(), "Unarmed Attack");
  EXPECT_EQ(Normalized(), 0.0f);
  // 20 frames are a third of the clip, short of the blow at 0.5.
  app.RunFrames(20);
  EXPECT_NEAR(Normalized(), 20.0f / 60.0f, 1e-4f);
  const double replayedAt = app.GetTime().GameTime();
  animator->Play(Animator::StringToHash("Unarmed Attack"), 0);
  EXPECT_EQ(Normalized(), 0.0f) << "from its start, though it was playing";
  // From the restart the blow is due after 30 frames, so 40 are enough for it. Had the clip
  // carried on from frame 20, the blow would have come after only 10.
  app.RunFrames(40);
  ASSERT_EQ(listener->blows.size(), 1u) << "the first play never reached its blow";
  EXPECT_NEAR(listener->blows[0] - replayedAt, 0.5, 1e-6);

  animator->Play("Pistol Shoot", 1);
  EXPECT_EQ(State(1), "Pistol Shoot");
  app.RunFrames(10);
  // "Base" has no state of this name, so the search reaches layer 1 and restarts the clip there.
  animator->Play("Pistol Shoot");  // layer -1: the first layer that has it
  EXPECT_EQ(State(1), "Pistol Shoot");
  EXPECT_EQ(Normalized(1), 0.0f);
  // The clip takes 30 frames, and one more lets the exit transition happen.
  app.RunFrames(31);
  EXPECT_EQ(State(1), "Empty") << "left after its exit time";

  // An unknown state and a layer beyond the two that exist are both ignored, leaving the current
  // states as they were.
  animator->Play("No Such State");
  animator->Play("Unarmed Attack", 5);
  EXPECT_EQ(State(1), "Empty");
}

TEST_F(AnimatorFixture, PlayDuringAFrameCountsFromThatFrame) {
  // Played from a frame step: the blow lands 0.5 s of game time after the call.
  struct Striker : engine::Component {
    Animator* animator = nullptr;
    double playedAt = -1;
    void FrameStep() override {
      // The frame count matches once, so Play is called a single time, from inside a frame and not
      // between two frames.
      if (App().GetTime().FrameCount() != 7) return;
      playedAt = App().GetTime().GameTime();
      animator->Play("Unarmed Attack", 0);
    }
  };
  Striker& striker = model->AddComponent<Striker>();
  striker.animator = animator;
  // The blow comes 30 frames after frame 7, well inside these 60.
  app.RunFrames(60);
  ASSERT_EQ(listener->blows.size(), 1u);
  EXPECT_NEAR(listener->blows[0] - striker.playedAt, 0.5, 1e-6);
}

TEST_F(AnimatorFixture, RebindRestoresEveryDefault) {
  animator->SetFloat("locomotion", 1);
  animator->SetInteger("locomotionType", 1);
  animator->SetBool("isGrounded", false);
  animator->SetTrigger("dead");
  animator->SetFloat("runSpeed", 3);
  // The first of these frames uses the "dead" trigger, so "Base" is in "Death" when Rebind is
  // called.
  app.RunFrames(10);
  animator->Play("Pistol Shoot", 1);
  // Set after the last frame, so it is still waiting when Rebind is called and must be cleared by
  // it.
  animator->SetTrigger("changeWeapon");
  ASSERT_EQ(State(0), "Death");

  animator->Rebind();
  EXPECT_EQ(animator->GetFloat("locomotion"), 0.25f);
  EXPECT_EQ(animator->GetInteger("locomotionType"), -1);
  EXPECT_TRUE(animator->GetBool("isGrounded"));
  EXPECT_EQ(animator->GetFloat("runSpeed"), 1.0f);
  EXPECT_FALSE(animator->IsTriggerSet("changeWeapon"));
  EXPECT_EQ(State(0), "Locomotion");
  EXPECT_EQ(State(1), "Empty");
  EXPECT_EQ(Normalized(0), 0.0f);
  EXPECT_EQ(Normalized(1), 0.0f);
  // A trigger that had only been hidden would move the state in this frame.
  app.RunFrames(1);
  EXPECT_EQ(State(0), "Locomotion") << "the cleared triggers move nothing";
}

TEST_F(AnimatorFixture, AnEventFiresOncePerLoopAtItsTimeAndNotWhileFrozen) {
  // Added after the controller was set, and it must still receive the events.
  FootstepCounter& counter = model->AddComponent<FootstepCounter>();
  std::vector<std::string> announced;
  animator->OnAnimationEvent.AddListener([&](const std::string& name) { announced.push_back(name); });
  // 23 frames are 0.383 s, just short of the footstep. The next frame reaches 0.4 s, and the event
  // fires in that very frame.
  app.RunFrames(23);
  EXPECT_TRUE(listener->footsteps.empty());
  app.RunFrames(1);
  ASSERT_EQ(listener->footsteps.size(), 1u);
  EXPECT_NEAR(listener->footsteps[0], 0.4, 1e-6);

  // Game time stops along with the clip, so the later footsteps are still expected at whole
  // seconds after 0.4.
  app.GetTime().SetTimeScale(0);
  app.RunFrames(300);
  EXPECT_EQ(listener->footsteps.size(), 1u) << "frozen at time scale 0";
  app.GetTime().SetTimeScale(1);

  // 24 frames have counted so far, and with these 180 they make 204, or 3.4 s. The fourth footstep
  // therefore falls on the last frame.
  app.RunFrames(60 * 3);
  const std::vector<double> expected = {0.4, 1.4, 2.4, 3.4};
  ASSERT_EQ(listener->footsteps.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(listener->footsteps[i], expected[i], 1e-6) << i;
  EXPECT_EQ(counter.count, 4) << "every receiver that declares the name gets it";
  EXPECT_TRUE(listener->blows.empty()) << "only the event that was passed";
  // The listener of OnAnimationEvent hears each event once, not once per receiver: four entries,
  // although two components received each footstep.
  EXPECT_EQ(announced, std::vector<std::string>(4, "AE_FootStep"));
}

TEST_F(AnimatorFixture, SpeedParameterScalesTheClip) {
  animator->SetFloat("runSpeed", 2);
  // At double speed the footstep is reached after 0.2 s, which is 12 frames.
  app.RunFrames(12);
  ASSERT_EQ(listener->footsteps.size(), 1u);
  EXPECT_NEAR(listener->footsteps[0], 0.2, 1e-6);
  // The animator's own speed applies as well as the speed parameter, so zero stops the clip while
  // "runSpeed" is still 2.
  animator->SetSpeed(0);
  app.RunFrames(60);
  EXPECT_EQ(listener->footsteps.size(), 1u);
}

TEST_F(AnimatorFixture, ADisabledAnimatorStandsStill) {
  animator->SetEnabled(false);
  app.RunFrames(60);
  EXPECT_EQ(Normalized(), 0.0f);
  EXPECT_TRUE(listener->footsteps.empty());
  animator->SetEnabled(true);
  // The clip did not move while the animator was off, so its first footstep needs the full 24
  // frames from zero.
  app.RunFrames(24);
  EXPECT_EQ(listener->footsteps.size(), 1u);
  // An inactive object stops its animator too. A whole loop's worth of frames passes without a
  // second footstep.
  model->SetActive(false);
  app.RunFrames(60);
  EXPECT_EQ(listener->footsteps.size(), 1u);
}

TEST_F(AnimatorFixture, TransitionDurationBlendsIntoTheNewState) {
  animator->Play("Unarmed Attack");
  // 60 frames play the one-second clip, and the next one takes the exit. The new state is reported
  // at once, while the blend is still running.
  app.RunFrames(61);
  EXPECT_EQ(State(), "Locomotion");
  EXPECT_TRUE(animator->IsInTransition(0));
  app.RunFrames(15);
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorFixture, HandlersMayMoveTheAnimatorWhileItFiresEvents) {
  // A blow that rebinds and then swaps the controller from inside the event.
  listener->onBlow = [&] {
    // Rebind and the swap both replace the state whose event is being fired. Nobody in the test
    // holds the old controller, so the swap may release it during the event.
    animator->Rebind();
    animator->SetController(Fighter());
  };
  animator->Play("Unarmed Attack");
  // The blow comes on the 30th frame, so the handler runs in the last frame and the count shows
  // that the event did not fire again.
  app.RunFrames(30);
  EXPECT_EQ(listener->blows.size(), 1u);
  EXPECT_EQ(State(), "Locomotion");
  // A local counter, because the listener goes with the model and its pointers may not be used
  // after the second handler has run.
  int lastBlows = 0;
  listener->onBlow = [&] {
    ++lastBlows;
    model->Destroy();
  };
  animator->Play("Unarmed Attack");
  app.RunFrames(60);
  EXPECT_EQ(lastBlows, 1);
  // The fixture's animator was the only one in this application, so its destruction must leave the
  // system with none.
  EXPECT_EQ(app.GetSystem<engine::AnimatorSystem>().Count(), 0u);
}

// An animator left only running its clock is skipped by its system and caught up when read,
// changed or switched off; it must read exactly as one advanced every frame (a speed parameter
// of 1 keeps the twin awake with the same arithmetic).
TEST(AnimatorAsleep, ReadsAsIfAdvancedEveryFrame) {
  // The two controllers differ in name and in the speed parameter on "Idle". That parameter has
  // the value 1, so both clips run at the same pace.
  auto make = [](bool withParameter) {
    auto c = std::make_shared<AnimatorController>(withParameter ? "Awake" : "Asleep");
    c->AddFloat("one", 1);
    auto& base = c->AddLayer("Base");
    base.AddState("Start", 0.1f);
    auto& idle = base.AddState("Idle", 0.7f, true);
    if (withParameter) idle.SetSpeedParameter("one");
    base.AddTransition("Start", "Idle").WithExitTime(1).WithDuration(0.3f);
    return c;
  };
  engine::Application app;
  Animator& asleep = app.ActiveScene().CreateObject("Asleep").AddComponent<Animator>();
  Animator& awake = app.ActiveScene().CreateObject("Awake").AddComponent<Animator>();
  asleep.SetController(make(false));
  awake.SetController(make(true));
  // Compares floats without a tolerance, so catching up has to give the same rounding as advancing
  // frame by frame. Reading also brings the sleeper up to date, which is why long stretches run
  // between the calls.
  auto same = [&](const char* when) {
    const auto a = asleep.GetCurrentStateInfo(0), b = awake.GetCurrentStateInfo(0);
    EXPECT_EQ(a.nameHash, b.nameHash) << when;
    EXPECT_EQ(a.normalizedTime, b.normalizedTime) << when;
    EXPECT_EQ(asleep.IsInTransition(0), awake.IsInTransition(0)) << when;
  };
  app.RunFrames(10);  // into Idle, still blending
  same("blending");
  app.RunFrames(97);
  same("after many frames");
  // "Idle" lasts 0.7 s, or 42 frames, so this sleep covers about 95 loops.
  app.RunFrames(4000);
  same("after a long sleep");
  // The time scale goes to a half, to zero and back to one with no read in between, so one sleep
  // covers frames of three different lengths.
  app.GetTime().SetTimeScale(0.5f);
  app.RunFrames(13);
  app.GetTime().SetTimeScale(0);
  app.RunFrames(5);
  app.GetTime().SetTimeScale(1);
  app.RunFrames(31);
  same("after frame times changed");
  // Changed straight after a read here. The speed stays at 3 for the rest of the test.
  asleep.SetSpeed(3);
  awake.SetSpeed(3);
  app.RunFrames(20);
  same("after a speed change");
  app.RunFrames(30);
  // Switched off with 30 unread frames behind it. Those frames must count, and the 15 that follow
  // must not.
  asleep.SetEnabled(false);
  awake.SetEnabled(false);
  app.RunFrames(15);
  same("switched off after a sleep");
  asleep.SetEnabled(true);
  awake.SetEnabled(true);
  app.RunFrames(30);
  // Switched off and on again without a read in between, so the paused frames lie between two
  // stretches that count.
  asleep.SetEnabled(false);
  awake.SetEnabled(false);
  app.RunFrames(15);
  asleep.SetEnabled(true);
  awake.SetEnabled(true);
  app.RunFrames(7);
  same("after a pause of the animators");
  // Restarts both part way into "Start", which leads through the blend into "Idle" again.
  asleep.Play("Start", 0, 0.5f);
  awake.Play("Start", 0, 0.5f);
  app.RunFrames(40);
  same("after a restart");
}

TEST(AnimatorWithoutController, EveryCallIsHarmless) {
  engine::Application app;
  Animator& animator = app.ActiveScene().CreateObject("Bare").AddComponent<Animator>();
  animator.SetFloat("x", 1);
  animator.SetTrigger("y");
  animator.Play("z");
  animator.Rebind();
  app.RunFrames(5);
  EXPECT_EQ(animator.GetFloat("x"), 0.0f);
  EXPECT_EQ(animator.LayerCount(), 0);
  // With no controller there is no current state, and a name hash of zero reports that.
  EXPECT_EQ(animator.GetCurrentStateInfo(0).nameHash, 0);
  EXPECT_FALSE(animator.GetCurrentStateInfo(0).IsName(""));
}

TEST(AnimatorControllerValidation, FaultsAreNamedAndSkipped) {
  auto c = std::make_shared<AnimatorController>("Broken");
  c->AddFloat("speed").AddBool("flag").AddFloat("speed");
  auto& layer = c->AddLayer("Base");
  // Holds two separate faults: the event lies beyond the one-second clip, and the speed parameter
  // is a bool.
  layer.AddState("Idle", 1, true).AddEvent(1.5f, "AE_Late").SetSpeedParameter("flag");
  layer.AddState("Run", 0);
  layer.AddTransition("Idle", "Run").When("missing", Mode::True);
  layer.AddTransition("Idle", "Nowhere");
  layer.AddTransition("Idle", "Run").When("flag", Mode::Greater, 0);
  // The only transition from "Idle" whose target, parameter and condition kind all fit.
  layer.AddTransition("Idle", "Run").When("speed", Mode::Greater, 0.5f);
  c->AddLayer("Empty");

  const std::vector<std::string> problems = c->Validate();
  const char* expected[] = {"'speed' is declared twice",
                            "lies outside the clip",
                            "'flag', which is not a float",
                            "'Run' has length",
                            "tests 'missing'",
                            "leads to a state that does not exist",
                            "bool parameter 'flag'",
                            "layer 'Empty': it has no states"};
  for (const char* e : expected) {
    SCOPED_TRACE(e);
    // Each fault must be reported exactly once. With the size check after the loop, this also
    // rules out messages nobody expected.
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.find(e) != std::string::npos; }),
              1);
  }
  EXPECT_EQ(problems.size(), std::size(expected));
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  for (const auto& p : problems) EXPECT_EQ(p.rfind("animator controller 'Broken': ", 0), 0u) << p;

  // The sound transition still works; the faulty ones are skipped.
  engine::Application app;
  Animator& animator = app.ActiveScene().CreateObject("M").AddComponent<Animator>();
  animator.SetController(c);
  // No condition holds yet. If a faulty condition were dropped but its transition kept, "Idle"
  // would be left in the first of these frames.
  app.RunFrames(5);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
  // The value 1 is above the 0.5 of the sound transition, so the next frame takes it, even though
  // "Run" has a faulty length.
  animator.SetFloat("speed", 1);
  app.RunFrames(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Run"));
  // The counterpart: a controller without faults gives an empty list.
  EXPECT_TRUE(Fighter()->Validate().empty());
}

}  // namespace
