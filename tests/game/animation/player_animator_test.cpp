/*
 * Drives the player's animator front and its audio effects in a small running application, and
 * checks what reaches the engine's animator and audio source. Calls on the front set parameters or
 * start states; frames then let the controller take its transitions, so most checks depend on how
 * many frames ran in between. The base layer carries locomotion, jumps, the bare-handed attack and
 * death, while shots play on a layer of their own. Sounds are observed as the one-shots the audio
 * source has recorded. Table cases build a fresh world each, so no state leaks from one to the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/player/costume_animator.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/render/audio_source.h"
#include "game/player/player_animator.h"
#include "game/player/player_audio_effects.h"

namespace {

using Kelvane::Player::PlayerAnimator;
using Kelvane::Player::PlayerAudioEffects;

constexpr float FRAME = 1.0f / 60;

// A character with its audio effects and a costume child wearing the costumes' animator.
class CostumeWorld {
 public:
  // Builds the character first, then the costume as its child. The costume's animator has its
  // controller before the PlayerAnimator is added beside it, and one frame has run before a test
  // acts. The raw pointers refer to components in `app`'s scene, so they are valid only as long as
  // this object.
  CostumeWorld() {
    engine::GameObject& character = app.ActiveScene().CreateObject("Character");
    audioSource = &character.AddComponent<engine::AudioSource>();
    audioEffects = &character.AddComponent<PlayerAudioEffects>();
    audioEffects->SetFootStepSounds({{"step-a", 0.2f}, {"step-b", 0.2f}, {"step-c", 0.2f}});
    audioEffects->SetShootSounds({{"shot-a", 0.3f}, {"shot-b", 0.3f}});
    engine::GameObject& costume = app.ActiveScene().CreateObject("Costume", &character.GetTransform());
    animatorEngine = &costume.AddComponent<engine::Animator>();
    animatorEngine->SetController(content::CostumeAnimatorController());
    animator = &costume.AddComponent<PlayerAnimator>();
    app.RunFrames(1);
  }

  // Copies the name into a string, so EXPECT_EQ compares text and the value can be kept while more
  // frames run.
  std::string BaseState() const {
    return std::string(animatorEngine->GetCurrentStateInfo(PlayerAnimator::BASE_LAYER_INDEX).name);
  }
  std::string ShootingState() const {
    return std::string(animatorEngine->GetCurrentStateInfo(PlayerAnimator::SHOOTING_LAYER_INDEX).name);
  }
  // Lists the clips in recorded order. They add up until ClearOneShots is called, so a test that
  // looks for silence must clear first.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& s : audioSource->OneShots()) out.push_back(s.clip);
    return out;
  }
  void Frames(int count) { app.RunFrames(count); }

  engine::Application app;
  engine::AudioSource* audioSource = nullptr;
  PlayerAudioEffects* audioEffects = nullptr;
  engine::Animator* animatorEngine = nullptr;
  PlayerAnimator* animator = nullptr;
};

// The second call must return the same pointer, so costumes share one controller. The default type
// of -1 is the value the other tests use for unarmed, which is why a new animator rests in
// "Unarmed Idle".
TEST(CostumeAnimatorController, IsValidAndShared) {
  auto controller = content::CostumeAnimatorController();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->Validate().empty());
  EXPECT_EQ(controller, content::CostumeAnimatorController()) << "built once";
  EXPECT_EQ(controller->Layers().size(), 2u);
  const auto* type = controller->FindParameter("locomotionType");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->defaultInt, -1);
}

TEST(PlayerAnimator, IdentifiersAreTheAnimatorsHashesOfTheNames) {
  EXPECT_EQ(PlayerAnimator::LOCOMOTION_VALUE, engine::Animator::StringToHash("locomotion"));
  EXPECT_EQ(PlayerAnimator::LOCOMOTION_TYPE, engine::Animator::StringToHash("locomotionType"));
  EXPECT_EQ(PlayerAnimator::CHANGE_WEAPON, engine::Animator::StringToHash("changeWeapon"));
  EXPECT_EQ(PlayerAnimator::IS_JUMP, engine::Animator::StringToHash("isJump"));
  EXPECT_EQ(PlayerAnimator::IS_FREE_FALL, engine::Animator::StringToHash("isFreeFall"));
  EXPECT_EQ(PlayerAnimator::IS_JUMP_LAND, engine::Animator::StringToHash("isJumpLand"));
  EXPECT_EQ(PlayerAnimator::DEAD, engine::Animator::StringToHash("dead"));
  EXPECT_EQ(PlayerAnimator::UNARMED_ATTACK, engine::Animator::StringToHash("Unarmed Attack"));
  EXPECT_EQ(PlayerAnimator::PISTOL_SHOOT, engine::Animator::StringToHash("Pistol Shoot"));
  EXPECT_EQ(PlayerAnimator::ASSAULT_RIFLE_SHOOT, engine::Animator::StringToHash("Assault Rifle Shoot"));
  // Every parameter the front sets exists in the costumes' controller with the right kind.
  CostumeWorld w;
  // The three attack identifiers are left out because they hash state names, such as "Pistol
  // Shoot", and not parameters.
  for (int id :
       {PlayerAnimator::LOCOMOTION_VALUE, PlayerAnimator::LOCOMOTION_TYPE, PlayerAnimator::CHANGE_WEAPON,
        PlayerAnimator::IS_JUMP, PlayerAnimator::IS_FREE_FALL, PlayerAnimator::IS_JUMP_LAND, PlayerAnimator::DEAD})
    EXPECT_TRUE(w.animatorEngine->HasParameter(id)) << id;
}

// Each case first settles in the starting type and then makes the change under test. The trigger
// is looked at twice: right after the call, when it must be set, and a frame later, when a
// transition must have used it up.
TEST(PlayerAnimator, ChangeLocomotionTypeAlwaysFiresChangeWeaponAndSwitchesTheSet) {
  struct Case {
    const char* name;
    int from;
    int to;
    const char* expectedState;
  };
  const Case cases[] = {
      {"unarmed to unarmed", -1, -1, "Unarmed Idle"}, {"unarmed to pistol", -1, 0, "Pistol Idle"},
      {"pistol to pistol", 0, 0, "Pistol Idle"},      {"pistol to rifle", 0, 1, "Rifle Idle"},
      {"rifle to unarmed", 1, -1, "Unarmed Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeWorld w;
    w.animator->ChangeLocomotionType(c.from);
    w.Frames(1);
    // The first change fired the trigger as well. It has to be gone by now, or the check after the
    // second call would pass without that call doing anything.
    ASSERT_FALSE(w.animatorEngine->IsTriggerSet(PlayerAnimator::CHANGE_WEAPON));
    w.animator->ChangeLocomotionType(c.to);
    EXPECT_TRUE(w.animatorEngine->IsTriggerSet(PlayerAnimator::CHANGE_WEAPON)) << "fired also when the type stays";
    EXPECT_EQ(w.animator->GetCurrentLocomotionTypeIndex(), c.to);
    w.Frames(1);
    EXPECT_FALSE(w.animatorEngine->IsTriggerSet(PlayerAnimator::CHANGE_WEAPON))
        << "taken by the locomotion set's switch";
    EXPECT_EQ(w.BaseState(), c.expectedState);
  }
}

TEST(PlayerAnimator, LocomotionValueChoosesIdleWalkOrRunOfTheCurrentSet) {
  struct Case {
    const char* name;
    int type;
    float value;
    const char* expectedState;
  };
  const Case cases[] = {
      {"unarmed standing", -1, 0, "Unarmed Idle"},  {"unarmed half stick", -1, 0.5f, "Unarmed Walk"},
      {"unarmed full stick", -1, 1, "Unarmed Run"}, {"pistol half stick", 0, 0.5f, "Pistol Walk"},
      {"rifle full stick", 1, 1, "Rifle Run"},
  };
  // The type is settled before the value is set, so the value is judged within the set it belongs
  // to. For example, type 0 with value 0.5 must end in "Pistol Walk", and type 1 with value 1 in
  // "Rifle Run".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeWorld w;
    w.animator->ChangeLocomotionType(c.type);
    w.Frames(1);
    w.animator->SetLocomotionValue(c.value);
    // Three frames give the transition time to finish before the state is read.
    w.Frames(3);
    EXPECT_FLOAT_EQ(w.animator->GetLocomotionValue(), c.value);
    EXPECT_EQ(w.BaseState(), c.expectedState);
    w.animator->SetLocomotionValue(0);
    w.Frames(3);
    // The expected name is built from the state's own first word: "Pistol Idle" yields "Pistol"
    // and then "Pistol Idle", so the check rests on the second word.
    EXPECT_EQ(w.BaseState(), w.BaseState().substr(0, w.BaseState().find(' ')) + " Idle") << "back to idle";
  }
}

TEST(PlayerAnimator, AShotRestartsItsAnimationFromTheBeginningOnEveryShot) {
  struct Case {
    const char* name;
    void (PlayerAnimator::*shoot)();
    const char* state;
  };
  const Case cases[] = {
      {"pistol", &PlayerAnimator::PistolShootAnim, "Pistol Shoot"},
      {"assault rifle", &PlayerAnimator::AssaultRifleShootAnim, "Assault Rifle Shoot"},
  };
  // The shot is a member function pointer, so both weapons go through the same steps: fire, run
  // five frames, fire again while the clip is still playing, run five more.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeWorld w;
    EXPECT_EQ(w.ShootingState(), "Empty");
    (w.animator->*c.shoot)();
    w.Frames(5);
    // Kept as a value, to be compared with the second shot after the same number of frames.
    const auto first = w.animatorEngine->GetCurrentStateInfo(PlayerAnimator::SHOOTING_LAYER_INDEX);
    ASSERT_TRUE(first.IsName(c.state));
    ASSERT_GT(first.normalizedTime, 0.0f);
    // If the clip had already ended, the second shot would start it from the empty state and prove
    // nothing about restarting.
    ASSERT_LT(first.normalizedTime, 1.0f) << "still playing";
    (w.animator->*c.shoot)();
    // No frame has run since the second shot, so the restart must take effect within the call
    // itself.
    EXPECT_FLOAT_EQ(w.animatorEngine->GetCurrentStateInfo(PlayerAnimator::SHOOTING_LAYER_INDEX).normalizedTime, 0.0f);
    w.Frames(5);
    const auto again = w.animatorEngine->GetCurrentStateInfo(PlayerAnimator::SHOOTING_LAYER_INDEX);
    EXPECT_TRUE(again.IsName(c.state));
    // Both readings come five frames after a shot. Had the clip simply played on, this one would
    // show about ten frames of progress, twice the first.
    EXPECT_NEAR(again.normalizedTime, first.normalizedTime, 1e-4f) << "from the start, not where the last one was";
    EXPECT_EQ(w.BaseState(), "Unarmed Idle") << "the base layer plays on";
    // Sixty more frames are one second, enough for either clip to run out.
    w.Frames(60);
    EXPECT_EQ(w.ShootingState(), "Empty") << "back to the empty state at its end";
  }
}

TEST(PlayerAnimator, ResetRestoresTheDefaultsWhateverCameBefore) {
  struct Case {
    const char* name;
    int type;
    bool dead;
  };
  const Case cases[] = {{"pistol, dead", 0, true}, {"rifle, alive", 1, false}, {"unarmed, dead", -1, true}};
  // Each case dirties the type, the locomotion value, the landing flag and the shooting layer, and
  // in some cases kills the model too, so that Reset has something to undo on both layers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeWorld w;
    w.animator->ChangeLocomotionType(c.type);
    w.animator->SetLocomotionValue(0.8f);
    w.animator->IsJumpLandAnim(true);
    w.animator->PistolShootAnim();
    if (c.dead) w.animator->DeadAnim();
    w.Frames(3);
    if (c.dead) { ASSERT_EQ(w.BaseState(), "Dead"); }
    w.animator->Reset();
    // These checks follow the reset with no frame in between, so values and states must be back at
    // once and not after a transition.
    EXPECT_EQ(w.animator->GetCurrentLocomotionTypeIndex(), PlayerAnimator::UNARMED_LOCOMOTION);
    EXPECT_EQ(w.animator->GetLocomotionValue(), 0.0f);
    EXPECT_FALSE(w.animatorEngine->GetBool(PlayerAnimator::IS_JUMP_LAND));
    // A death trigger left set would be taken on a following frame and kill the model again, which
    // the last check below would show as well.
    EXPECT_FALSE(w.animatorEngine->IsTriggerSet(PlayerAnimator::DEAD));
    EXPECT_EQ(w.BaseState(), "Unarmed Idle");
    EXPECT_EQ(w.ShootingState(), "Empty");
    w.Frames(3);
    EXPECT_EQ(w.BaseState(), "Unarmed Idle") << "stays alive after the reset";
  }
}

TEST(PlayerAnimator, DeathIsReachedFromAnyState) {
  struct Case {
    const char* name;
    void (*setUp)(PlayerAnimator&);
    const char* before;
  };
  // Each entry brings the base layer into a different state through the front's own calls; the
  // state is confirmed before the death, so a case cannot pass from idle by mistake.
  const Case cases[] = {
      {"running with a rifle",
       [](PlayerAnimator& a) {
         a.ChangeLocomotionType(1);
         a.SetLocomotionValue(1);
       },
       "Rifle Run"},
      {"falling", [](PlayerAnimator& a) { a.IsFreeFallAnim(true); }, "Free Fall"},
      {"attacking bare-handed", [](PlayerAnimator& a) { a.UnarmedAttackAnim(); }, "Unarmed Attack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeWorld w;
    c.setUp(*w.animator);
    w.Frames(3);
    ASSERT_EQ(w.BaseState(), c.before);
    w.animator->DeadAnim();
    w.Frames(1);
    EXPECT_EQ(w.BaseState(), "Dead");
    // The change fires the weapon trigger, which in life switches the locomotion set. Two seconds
    // of frames then show that no transition leads out of death.
    w.animator->ChangeLocomotionType(-1);
    w.Frames(120);
    EXPECT_EQ(w.BaseState(), "Dead") << "a weapon change does not revive the model";
  }
}

// Walks through one jump by its flags. The landing flag is set on the ground, cleared together
// with the jump flag for the time in the air, and set again to land. The fall here follows from
// the end of the take-off, as the free-fall flag is never touched.
TEST(PlayerAnimator, JumpFallAndLandingFollowTheirFlags) {
  CostumeWorld w;
  w.animator->IsJumpLandAnim(true);
  w.animator->IsJumpAnim(true);
  w.Frames(1);
  EXPECT_EQ(w.BaseState(), "Jump Start");
  w.animator->IsJumpAnim(false);
  w.animator->IsJumpLandAnim(false);
  // Half a second is enough for the take-off clip to end and hand over to the fall.
  w.Frames(30);
  EXPECT_EQ(w.BaseState(), "Free Fall") << "in the air once the take-off has played";
  w.animator->IsJumpLandAnim(true);
  w.Frames(1);
  EXPECT_EQ(w.BaseState(), "Jump Land");
  w.Frames(30);
  EXPECT_EQ(w.BaseState(), "Unarmed Idle");
}

// The blow comes from an event inside the clip, about 0.4 s after its start. The second press
// comes 12 frames, or 0.2 s, after the first, so a restarted clip strikes at about 0.6 s from the
// first press. One blow in total shows that the interrupted clip never delivered its own.
TEST(PlayerAnimator, TheBlowEventOfTheBareHandedAttackRaisesOnUnarmedAttackOnce) {
  CostumeWorld w;
  std::vector<double> blows;
  w.animator->OnUnarmedAttack.AddListener([&] { blows.push_back(w.app.GetTime().LevelTime()); });
  const double start = w.app.GetTime().LevelTime();
  w.animator->UnarmedAttackAnim();
  w.Frames(12);
  w.animator->UnarmedAttackAnim();  // pressed again before the blow landed: starts over
  const double restart = w.app.GetTime().LevelTime();
  // 90 frames are 1.5 s, past both the blow and the end of the restarted clip, so a second blow
  // would have been recorded.
  w.Frames(90);
  ASSERT_EQ(blows.size(), 1u);
  // The event can only be seen on a frame, hence a tolerance of one and a half frames, 0.025 s.
  EXPECT_NEAR(blows[0] - restart, 0.4, 1.5 * FRAME);
  EXPECT_GT(blows[0] - start, 0.5);
  EXPECT_EQ(w.BaseState(), "Unarmed Idle") << "back to locomotion after the one-second clip";
}

TEST(PlayerAnimator, FootstepsReachTheAudioEffectsOnlyWhenSubscribed) {
  struct Case {
    const char* name;
    bool subscribed;
    float locomotion;
  };
  const Case cases[] = {
      {"walking, subscribed", true, 0.5f},
      {"running, subscribed", true, 1.0f},
      {"walking, no subscriber (a clone or a bot)", false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeWorld w;
    int steps = 0;
    // Counts every footstep event whether or not the audio effects listen, so the unsubscribed
    // case proves that steps happened without a sound.
    w.animator->OnPlayFootstepSound.AddListener([&] { ++steps; });
    if (c.subscribed) w.animator->OnPlayFootstepSound.Add(w.audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
    w.animator->SetLocomotionValue(c.locomotion);
    w.Frames(240);
    EXPECT_GE(steps, 6) << "two steps per cycle for four seconds";
    if (!c.subscribed) {
      EXPECT_TRUE(w.Sounds().empty());
      continue;
    }
    // Each step plays one clip, chosen with the application's seeded random numbers.
    engine::Random expected(engine::Application::Settings{}.seed);
    const char* names[] = {"step-a", "step-b", "step-c"};
    std::vector<std::string> expectedSounds;
    expectedSounds.reserve(static_cast<size_t>(steps));
    // Replays the choices with a second generator of the same seed: one draw per step, with the
    // upper bound 3 excluded to match the three names. Other draws from the application's numbers
    // during the walk would shift this list.
    for (int i = 0; i < steps; ++i) expectedSounds.push_back(names[expected.Range(0, 3)]);
    EXPECT_EQ(w.Sounds(), expectedSounds);
    // Removal names the same object and method as the subscription did. The counting listener
    // stays attached.
    w.animator->OnPlayFootstepSound.Remove(w.audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
    // Drops the clips already recorded, so that anything found afterwards was played after the
    // removal.
    w.audioSource->ClearOneShots();
    w.Frames(120);
    EXPECT_TRUE(w.Sounds().empty()) << "silent once unsubscribed";
  }
}

TEST(PlayerAudioEffects, PlaysOneRandomShotClipAndNothingFromAnEmptyList) {
  CostumeWorld w;
  // Twenty calls without a frame in between must give twenty separate entries, as shots are not
  // merged or held back.
  for (int i = 0; i < 20; ++i) w.audioEffects->PlayRandomShootSound();
  const std::vector<std::string> sounds = w.Sounds();
  ASSERT_EQ(sounds.size(), 20u);
  int a = 0;
  for (const auto& s : sounds) {
    ASSERT_TRUE(s == "shot-a" || s == "shot-b") << s;
    // The comparison adds 1 or 0, so `a` counts the first clip; strictly between 0 and 20 means
    // that both were played.
    a += s == "shot-a";
  }
  EXPECT_GT(a, 0);
  EXPECT_LT(a, 20) << "both clips come up";
  w.audioSource->ClearOneShots();
  w.audioEffects->SetFootStepSounds({});
  w.audioEffects->PlayRandomFootStepSound();
  EXPECT_TRUE(w.Sounds().empty());
}

// The object has no engine animator, so the calls have nothing to act on. The getters must still
// give 0 and unarmed although 1 was passed to both setters: the front does not report a value that
// no animator holds.
TEST(PlayerAnimator, WithoutAnAnimatorEveryOperationDoesNothing) {
  engine::Application app;
  auto& animator = app.ActiveScene().CreateObject("Model").AddComponent<PlayerAnimator>();
  animator.SetLocomotionValue(1);
  animator.ChangeLocomotionType(1);
  animator.IsJumpAnim(true);
  animator.IsFreeFallAnim(true);
  animator.IsJumpLandAnim(true);
  animator.DeadAnim();
  animator.UnarmedAttackAnim();
  animator.PistolShootAnim();
  animator.AssaultRifleShootAnim();
  animator.Reset();
  app.RunFrames(2);
  EXPECT_EQ(animator.GetLocomotionValue(), 0.0f);
  EXPECT_EQ(animator.GetCurrentLocomotionTypeIndex(), PlayerAnimator::UNARMED_LOCOMOTION);
}

}  // namespace
