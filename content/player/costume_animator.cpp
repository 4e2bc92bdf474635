/*
 * Builds the state machine that costume models play, as two layers driven by named parameters. The
 * base layer repeats idle, walk and run for each weapon set and adds jumping, the unarmed attack
 * and death around them. The shooting layer holds short clips that fall back to an empty state.
 * States and parameters are linked by their text, so a name has to match wherever it is used,
 * including in the code that sets the parameters.
 */
#include "content/player/costume_animator.h"

#include <array>
#include <string>

#include "engine/animation/animator_controller.h"

namespace content {

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorController;

// "locomotion" above which the character walks, and above which it runs.
constexpr float WALK_THRESHOLD = 0.1f;
// A value equal to a threshold changes nothing, since the tests are strictly greater or less: at
// exactly 0.6 a walker keeps walking and a runner keeps running.
constexpr float RUN_THRESHOLD = 0.6f;

constexpr float WALK_LENGTH = 1.0f;  // seconds per walking cycle: two footsteps
constexpr float RUN_LENGTH = 0.7f;
constexpr float UNARMED_ATTACK_LENGTH = 1.0f;
// A fraction of the clip, not seconds: 0.4 of the 1.0 second attack is 0.4 seconds in. Changing
// the clip length moves the blow with it.
constexpr float UNARMED_BLOW_TIME = 0.4f;  // normalized time at which the blow lands

struct LocomotionSet {
  int type;
  const char* prefix;
};
// The type is the value "locomotionType" must hold to select the set. Unarmed has to stay first,
// because its idle state becomes the layer's default and -1 is the parameter's starting value.
constexpr std::array<LocomotionSet, 3> LOCOMOTION_SETS{{{-1, "Unarmed"}, {0, "Pistol"}, {1, "Rifle"}}};

std::string Idle(const LocomotionSet& set) { return std::string(set.prefix) + " Idle"; }
std::string Walk(const LocomotionSet& set) { return std::string(set.prefix) + " Walk"; }
std::string Run(const LocomotionSet& set) { return std::string(set.prefix) + " Run"; }

// From `from` back to the idle state of whichever locomotion set is current, once its clip ends.
void AddReturnToIdle(AnimatorController::Layer& layer, const std::string& from) {
  // Adds one transition per set, all at the clip's end, and the type picks which one applies: with
  // type 1, "Jump Land" goes to "Rifle Idle". A type outside the table matches none, and the
  // character would stay in the finished state.
  for (const auto& set : LOCOMOTION_SETS)
    layer.AddTransition(from, Idle(set))
        .WithExitTime(1)
        .When("locomotionType", AnimatorConditionMode::Equals, static_cast<float>(set.type));
}

void AddBaseLayer(AnimatorController& controller) {
  auto& base = controller.AddLayer("Base");
  // The first state added is the default one: unarmed idle.
  for (const auto& set : LOCOMOTION_SETS) {
    base.AddState(Idle(set), 2.0f, true);
    // Event times are fractions of the cycle, so steps speed up with the clip: walking sounds fall
    // at 0.25 and 0.75 seconds, running ones at 0.175 and 0.525.
    base.AddState(Walk(set), WALK_LENGTH, true)
        .AddEvent(0.25f, "AE_PlayFootstepSound")
        .AddEvent(0.75f, "AE_PlayFootstepSound");
    base.AddState(Run(set), RUN_LENGTH, true)
        .AddEvent(0.25f, "AE_PlayFootstepSound")
        .AddEvent(0.75f, "AE_PlayFootstepSound");
  }
  base.AddState("Jump Start", 0.3f);
  base.AddState("Free Fall", 0.6f, true);
  base.AddState("Jump Land", 0.25f);
  // No transition leads into this state, so it has to be started by name; the ways out are the
  // return to idle and death.
  base.AddState("Unarmed Attack", UNARMED_ATTACK_LENGTH).AddEvent(UNARMED_BLOW_TIME, "AE_UnarmedAttack");
  base.AddState("Dead", 1.5f);

  // Reaches death from any state. Barring a transition to itself keeps a second "dead" trigger
  // from restarting the clip. Nothing leads out of "Dead" in this layer.
  base.AddAnyStateTransition("Dead").When("dead", AnimatorConditionMode::True).SetCanTransitionToSelf(false);

  for (const auto& set : LOCOMOTION_SETS) {
    // Each of the nine locomotion states gets its own jump, fall and weapon-change exits. With
    // three target sets that makes 27 weapon transitions, all into an idle state, from which
    // "locomotion" picks walk or run again.
    for (const std::string& from : {Idle(set), Walk(set), Run(set)}) {
      base.AddTransition(from, "Jump Start").When("isJump", AnimatorConditionMode::True);
      base.AddTransition(from, "Free Fall").When("isFreeFall", AnimatorConditionMode::True);
      // A weapon change switches the set, also to the set playing now (which consumes the trigger).
      for (const auto& next : LOCOMOTION_SETS)
        base.AddTransition(from, Idle(next))
            .When("changeWeapon", AnimatorConditionMode::True)
            .When("locomotionType", AnimatorConditionMode::Equals, static_cast<float>(next.type));
    }
    // A value such as 0.8 passes this test and the walk test below, so the run transition is
    // listed first. Keep that order.
    base.AddTransition(Idle(set), Run(set)).When("locomotion", AnimatorConditionMode::Greater, RUN_THRESHOLD);
    base.AddTransition(Idle(set), Walk(set)).When("locomotion", AnimatorConditionMode::Greater, WALK_THRESHOLD);
    base.AddTransition(Walk(set), Idle(set)).When("locomotion", AnimatorConditionMode::Less, WALK_THRESHOLD);
    base.AddTransition(Walk(set), Run(set)).When("locomotion", AnimatorConditionMode::Greater, RUN_THRESHOLD);
    // The same holds on the way down: 0.05 is below both thresholds, so idle is listed ahead of
    // walk.
    base.AddTransition(Run(set), Idle(set)).When("locomotion", AnimatorConditionMode::Less, WALK_THRESHOLD);
    base.AddTransition(Run(set), Walk(set)).When("locomotion", AnimatorConditionMode::Less, RUN_THRESHOLD);
  }

  base.AddTransition("Jump Start", "Free Fall").WithExitTime(1);
  base.AddTransition("Free Fall", "Jump Land").When("isJumpLand", AnimatorConditionMode::True);
  // These two have no exit time, so a new jump or fall can cut the landing clip short instead of
  // waiting for its 0.25 seconds.
  base.AddTransition("Jump Land", "Jump Start").When("isJump", AnimatorConditionMode::True);
  base.AddTransition("Jump Land", "Free Fall").When("isFreeFall", AnimatorConditionMode::True);
  AddReturnToIdle(base, "Jump Land");
  AddReturnToIdle(base, "Unarmed Attack");
}

void AddShootingLayer(AnimatorController& controller) {
  auto& shooting = controller.AddLayer("Shooting");
  // Added first, so it is the layer's default. The shoot states have no transition leading in and
  // are started by name; each returns here when its clip ends.
  shooting.AddState("Empty", 1.0f, true);
  shooting.AddState("Pistol Shoot", 0.3f);
  shooting.AddState("Assault Rifle Shoot", 0.15f);
  shooting.AddTransition("Pistol Shoot", "Empty").WithExitTime(1);
  shooting.AddTransition("Assault Rifle Shoot", "Empty").WithExitTime(1);
}

// The order of the layers fixes their indices, base 0 and shooting 1, which callers may rely on.
// Triggers are used up by the transition they cause, while the bools hold until they are set
// again.
std::shared_ptr<const AnimatorController> Build() {
  auto controller = std::make_shared<AnimatorController>("Costume");
  controller->AddFloat("locomotion")
      .AddInt("locomotionType", -1)
      .AddTrigger("changeWeapon")
      .AddBool("isJump")
      .AddBool("isFreeFall")
      .AddBool("isJumpLand")
      .AddTrigger("dead");
  AddBaseLayer(*controller);
  AddShootingLayer(*controller);
  return controller;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> CostumeAnimatorController() {
  // Shared by every costume and never changed once built.
  static const std::shared_ptr<const AnimatorController> controller = Build();
  // The returned copy shares ownership of the one controller; Build runs just on the first call.
  return controller;
}

}  // namespace content
