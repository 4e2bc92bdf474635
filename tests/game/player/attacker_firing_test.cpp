/*
 * Checks when shots come, how much damage they do and what ends them. Most tests build an
 * AttackerWorld, set up one own weapon model through Arm, start the attack and then step the
 * simulated app frame by frame. Results are read from three places: the weapon's OnShoot event
 * gives the timing, the world's log gives hits and throws in order, and the attacker's getters
 * give rounds, target and firing state. Arm clears the log after handing the weapon over, so what
 * a test finds there happened afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attacker_world.h"
#include "engine/render/audio_source.h"
#include "engine/render/particle_effect.h"

namespace attacker_test {
namespace {

using Strings = std::vector<std::string>;

// Both cases must fire on the same frames and spend the same rounds; the aim decides only whether
// damage is done. Shots are more than 32 frames apart, so they fall on frames 1, 34, 67 and 100.
// Four hits of 2 * 2 take the health from 100 to 84, and four rounds leave 96.
TEST(PlayerAttacker, APistolFiresOnTheFirstFrameAfterTheStartThenAfterEachHalfSecond) {
  struct Case {
    const char* name;
    bool aimed;
  };
  const Case cases[] = {{"aimed at the target: 4 a shot", true}, {"nothing aimed at: no damage", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttackerWorld w;
    Weapon& pistol = w.Arm(WeaponType::Pistol, 0.5f, 2, 100);
    std::vector<int> shotFrames;
    // The listener captures this variable by reference, so the loop below has to count in it
    // rather than declare its own; otherwise each shot would be recorded as frame 0.
    int frame = 0;
    pistol.OnShoot.AddListener([&] { shotFrames.push_back(frame); });

    w.attacker->SetDamageMultiplier(1);  // the player alone: a factor of 2
    EXPECT_EQ(w.attacker->DamageMultiplier(), 2);
    w.attacker->SetTarget(c.aimed ? w.target.hitBox : nullptr);
    w.attacker->StartAttack();
    EXPECT_TRUE(w.attacker->IsAttacking());
    for (frame = 1; frame <= 100; ++frame) w.world.app.RunFrames(1);

    // A frame is 1/64 s: 32 frames make exactly 0.5 s, which is not yet more than the delay.
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 34, 67, 100}));
    const Strings hits(4, "Player hits Target for 4");
    EXPECT_EQ(w.log, c.aimed ? hits : Strings{});
    EXPECT_FLOAT_EQ(w.target.health->CurrentHealth(), c.aimed ? 84 : 100);
    EXPECT_EQ(w.attacker->CurrentWeaponAmoCount(), 96);

    w.attacker->StopAttack();
    EXPECT_FALSE(w.attacker->IsAttacking());
    // 80 frames are more than two full intervals of 33, so an attack that had not really stopped
    // would have fired again by now.
    w.world.app.RunFrames(80);
    EXPECT_EQ(shotFrames.size(), 4u) << "no shot after the stop";
  }
}

TEST(PlayerAttacker, TheDamageMultiplierIsKeptOneHigher) {
  struct Case {
    int given;
    int kept;
  };
  // The kept value is the given one plus 1, so even 0 leaves the weapon's own damage intact. With
  // damage 5 the three cases hit for 5, 10 and 20.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 4}}) {
    AttackerWorld w;
    w.Arm(WeaponType::AssaultRifle, 0, 5, 10);
    w.attacker->SetDamageMultiplier(c.given);
    w.attacker->SetTarget(w.target.hitBox);
    // Called directly, without StartAttack or a frame, so a single shot is made and the firing
    // interval plays no part.
    w.attacker->Shoot();
    EXPECT_EQ(w.attacker->DamageMultiplier(), c.kept);
    EXPECT_EQ(w.log, Strings{"Player hits Target for " + std::to_string(5 * c.kept)});
  }
}

TEST(PlayerAttacker, AnIntervalShorterThanAFrameFiresOncePerFrame) {
  AttackerWorld w;
  // About fifteen such delays fit into one frame of 1/64 s. The shots missed within a frame are
  // not made up for, so ten frames give ten shots and not some 150.
  Weapon& rifle = w.Arm(WeaponType::AssaultRifle, 0.001f, 1, 100);
  int shots = 0;
  rifle.OnShoot.AddListener([&] { ++shots; });
  w.attacker->StartAttack();
  w.world.app.RunFrames(10);
  EXPECT_EQ(shots, 10);
}

TEST(PlayerAttacker, TheLastRoundStillHitsThenTheWeaponIsThrownAndFiringStops) {
  struct Case {
    const char* name;
    int rounds;
    Strings log;
  };
  // The expected order matters: the throw comes after the last hit. Were the weapon dropped as
  // soon as its rounds reached zero, before the damage, the one-round case would log no hit.
  const Case cases[] = {
      {"one round", 1, {"Player hits Target for 4", "throw"}},
      {"three rounds",
       3,
       {"Player hits Target for 4", "Player hits Target for 4", "Player hits Target for 4", "throw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttackerWorld w;
    Weapon& pistol = w.Arm(WeaponType::Pistol, 0.1f, 2, c.rounds);
    w.attacker->SetDamageMultiplier(1);
    w.attacker->SetTarget(w.target.hitBox);
    w.attacker->StartAttack();
    w.world.app.RunSeconds(2);
    EXPECT_EQ(w.log, c.log);
    EXPECT_FALSE(w.attacker->IsHasWeapon());
    EXPECT_FALSE(w.attacker->IsAttacking());
    EXPECT_EQ(w.attacker->CurrentTarget(), nullptr) << "a thrown weapon forgets the target";
    // The model itself lives on after the throw, since its transform is still read here; it is its
    // "Body" child's renderer that is switched off.
    EXPECT_FALSE(pistol.GetTransform().Find("Body")->Object().GetComponent<engine::Renderer>()->IsEnabled());
  }
}

TEST(PlayerAttacker, TakingAWeaponRefillsTheSameKindQuietlyAndSwapsAnotherKindLoudly) {
  struct Case {
    const char* name;
    bool armedFirst;
    WeaponType taken;
    Strings log;
    bool stillFiring;
  };
  const Case cases[] = {
      {"empty hands take a pistol", false, WeaponType::Pistol, {"pick up Pistol"}, false},
      {"a second pistol refills, no event, firing goes on", true, WeaponType::Pistol, {}, true},
      {"an assault rifle replaces the pistol",
       true,
       WeaponType::AssaultRifle,
       {"throw", "pick up AssaultRifle"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttackerWorld w;
    if (c.armedFirst) {
      w.Arm(WeaponType::Pistol, 0.05f, 1, 10);
      w.attacker->StartAttack();
      // Long enough for several shots at this delay, yet too short to use up ten rounds. An empty
      // pistol would be thrown, and the refill case would then start from empty hands.
      w.world.app.RunSeconds(0.3);
      // Without spent rounds, a refilled weapon could not be told from one that was left alone.
      ASSERT_LT(w.attacker->CurrentWeaponAmoCount(), 10);
    }
    w.log.clear();
    w.attacker->TrySetNewWeapon(w.pickUps[c.taken], false);
    EXPECT_EQ(w.log, c.log);
    EXPECT_EQ(w.attacker->CurrentWeapon(), w.attacker->ModelOf(c.taken));
    // Arm set the pistol's start count to 10, so the refill goes back to 10. The rifle was not
    // armed here and starts with the count its model was built with.
    EXPECT_EQ(w.attacker->CurrentWeaponAmoCount(), w.attacker->ModelOf(c.taken)->StartAmoCount());
    EXPECT_EQ(w.attacker->IsAttacking(), c.stillFiring);
    EXPECT_FALSE(w.pickUps[c.taken]->IsPickedUp()) << "handed over, not picked up";
  }
}

TEST(PlayerAttacker, ShotsPlayTheirKindsAnimationSoundAndEffect) {
  struct Case {
    WeaponType type;
    const char* shootingState;
    bool firearm;
  };
  const Case cases[] = {
      {WeaponType::Pistol, "Pistol Shoot", true},
      {WeaponType::AssaultRifle, "Assault Rifle Shoot", true},
      {WeaponType::Smg3, "Assault Rifle Shoot", true},
      {WeaponType::Flamethrower, "Empty", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Kelvane::Weapons::WeaponTypeName(c.type));
    FighterOptions options;
    options.withAudio = true;
    AttackerWorld w(options);
    Weapon& weapon = w.Arm(c.type, 0.2f, 1, 10);
    engine::ParticleEffect* flash = w.attacker->ShootingVisualEffect();
    engine::GameObject* flame = w.attacker->FlamethrowEffect();
    // Having no parent, the flash does not follow the weapon by itself. It has to be moved to the
    // weapon's effect position for the shot, which is checked after the first frame.
    EXPECT_EQ(flash->GetTransform().Parent(), nullptr) << "the muzzle flash lives in world space";
    EXPECT_FALSE(flame->ActiveSelf());

    w.attacker->StartAttack();
    // Read before any frame has run: the flame follows StartAttack and StopAttack, not the single
    // shots as the muzzle flash does.
    EXPECT_EQ(flame->ActiveSelf(), !c.firearm) << "the flame burns while the flamethrower fires";
    w.world.app.RunFrames(1);
    // The flamethrower spends a round like the firearms, although it plays no shooting state,
    // flash or sound.
    EXPECT_EQ(weapon.CurrentAmoCount(), 9);
    EXPECT_EQ(w.ShootingState(), c.shootingState);
    EXPECT_EQ(flash->PlayCount(), c.firearm ? 1 : 0);
    if (c.firearm) { EXPECT_EQ(flash->GetTransform().Position(), weapon.ShootingEffectPosition()); }
    EXPECT_EQ(w.fighter->GetComponent<engine::AudioSource>()->OneShots().size(), c.firearm ? 1u : 0u);

    w.attacker->StopAttack();
    EXPECT_FALSE(flame->ActiveSelf());
  }
}

TEST(PlayerAttacker, TheFlamethrowerHitsEveryIntervalAndPutsOutItsFlameWhenEmpty) {
  AttackerWorld w;
  w.Arm(WeaponType::Flamethrower, 0.25f, 3, 3);
  w.attacker->SetDamageMultiplier(1);
  w.attacker->SetTarget(w.target.hitBox);
  w.attacker->StartAttack();
  // A delay of 0.25 s is exactly 16 frames, so the hits come 17 frames apart and three rounds are
  // gone after 35 frames, well within the 128 run here.
  w.world.app.RunSeconds(2);
  EXPECT_EQ(w.log,
            (Strings{"Player hits Target for 6", "Player hits Target for 6", "Player hits Target for 6", "throw"}));
  EXPECT_FALSE(w.attacker->FlamethrowEffect()->ActiveSelf());
}

TEST(PlayerAttacker, BotsHitTheirEnemyDirectlyAndTheirShotsAddNothing) {
  FighterOptions bot;
  bot.isMain = false;
  AttackerWorld w(bot);
  // This path takes the victim's health directly and needs no aimed hit box; the test sets no
  // target at all.
  w.attacker->ForceTryTakeDamage(w.target.health);
  EXPECT_TRUE(w.log.empty()) << "nothing without a weapon";
  w.Arm(WeaponType::Smg1, 0.1f, 4, 10);
  w.attacker->ForceTryTakeDamage(w.target.health);
  w.attacker->Shoot();
  EXPECT_EQ(w.log, Strings{"Player hits Target for 4"}) << "the bot's multiplier stays 1";
  // Two calls were made but one round is gone, so a direct hit and a shot do not both draw on the
  // magazine.
  EXPECT_EQ(w.attacker->CurrentWeaponAmoCount(), 9);
}

TEST(PlayerAttacker, AForcedThrowIsQuietAndKeepsTheTarget) {
  AttackerWorld w;
  w.attacker->TryForceThrowWeapon();
  EXPECT_TRUE(w.log.empty()) << "with nothing in hand, nothing happens";

  Weapon& rifle = w.Arm(WeaponType::AssaultRifle, 0.1f, 1, 10);
  w.attacker->SetTarget(w.target.hitBox);
  w.attacker->StartAttack();
  // Unlike the throw of an empty weapon, this raises no event and leaves the aimed target set;
  // both end the attack and hide the model.
  w.attacker->TryForceThrowWeapon();
  EXPECT_TRUE(w.log.empty()) << "no OnThrowWeapon";
  EXPECT_FALSE(w.attacker->IsHasWeapon());
  EXPECT_FALSE(w.attacker->IsAttacking());
  EXPECT_EQ(w.attacker->CurrentTarget(), w.target.hitBox);
  EXPECT_FALSE(rifle.GetTransform().Find("Body")->Object().GetComponent<engine::Renderer>()->IsEnabled());
  w.attacker->StartAttack();
  EXPECT_FALSE(w.attacker->IsAttacking()) << "no weapon, not unarmed: no attack";
}

TEST(PlayerAttacker, AtThirtyAndSixtyFramesASecondThePistolWaitsMoreThanItsDelay) {
  for (int fps : {30, 60}) {
    SCOPED_TRACE(fps);
    AttackerWorld w;
    w.world.app.GetTime().SetTargetFrameRate(fps);
    Weapon& pistol = w.Arm(WeaponType::Pistol, 0.5f, 2, 100);
    std::vector<int> shotFrames;
    int frame = 0;
    pistol.OnShoot.AddListener([&] { shotFrames.push_back(frame); });
    w.attacker->SetTarget(w.target.hitBox);
    w.attacker->StartAttack();
    for (frame = 1; frame <= 2 * fps; ++frame) w.world.app.RunFrames(1);
    // Half a second of frames is exactly the delay, not more: the next shot is one frame later.
    const int interval = fps / 2 + 1;
    std::vector<int> expected;
    // At 30 frames a second the interval is 16, giving frames 1, 17, 33 and 49 of 60. At 60 it is
    // 31, giving 1, 32, 63 and 94 of 120.
    for (int f = 1; f <= 2 * fps; f += interval) expected.push_back(f);
    EXPECT_EQ(shotFrames, expected);
  }
}

}  // namespace
}  // namespace attacker_test
