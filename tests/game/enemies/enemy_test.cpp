/*
 * Follows an enemy through its life: created, spawned, hit, killed and disabled. LookAt gathers
 * its visible and physical state into one Looks value, which is compared whole with UNSPAWNED or
 * Alive, so a single part left on or off fails the check. Levels are filled by a callback while
 * they load, and frames must run before the spawner brings its enemy to life. Hits are dealt
 * directly by the tests, and their effects are read straight afterwards, without a frame in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies_fixture.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/damageable.h"
#include "game/combat/health_view.h"

namespace {

using enemies_test::EnemyLevel;
using enemies_test::Fighter;
using Kelvane::Enemies::Enemy;

// What a look at an enemy tells of its state.
struct Looks {
  bool dead;
  float health;
  std::string label;
  bool bodyShown;
  bool barShown;
  bool hitBoxesOn;
  bool solid;
  bool volumeOn;
  bool agentOn;

  // Compares every field, so a new one is checked automatically; LookAt, the printer and the two
  // expected values below still have to be extended by hand. Health is compared exactly, which
  // works because the tests use whole numbers.
  bool operator==(const Looks&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows the state in words
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Looks& l) {
  return os << "{dead " << l.dead << ", health " << l.health << ", label '" << l.label << "', body " << l.bodyShown
            << ", bar " << l.barShown << ", hit boxes " << l.hitBoxesOn << ", solid " << l.solid << ", volume "
            << l.volumeOn << ", agent " << l.agentOn << "}";
}

Looks LookAt(Enemy& enemy) {
  Looks l{};
  l.dead = enemy.IsDead();
  l.health = enemy.GetHealth()->CurrentHealth();
  l.label = enemy.GetCharacterInfo()->View()->GetText();
  l.bodyShown = enemy.Body()->ActiveInHierarchy();
  // Asked of the hierarchy, so a bar whose parent is switched off counts as hidden even if its own
  // flag is on.
  l.barShown = enemy.GetHealth()->View()->Slider()->Object().ActiveInHierarchy();
  // Starts true and is and-ed with each box, so one unregistered box is enough to make it false.
  l.hitBoxesOn = true;
  for (Kelvane::Damageable* box : enemy.GetHealth()->Damageables()) l.hitBoxesOn &= box->HitCollider()->IsRegistered();
  l.solid = enemy.Object().GetComponent<engine::CapsuleCollider>()->IsRegistered();
  l.volumeOn = enemy.GetAttacker()->TargetFinder()->GetComponent<engine::SphereCollider>()->IsRegistered();
  l.agentOn = enemy.Object().GetComponent<engine::NavMeshAgent>()->IsActiveAndEnabled();
  return l;
}

// Filled by position, so the values must stay in the order of the fields of Looks. The death test
// takes this as its base too and changes only the health.
const Looks UNSPAWNED{true, 0, "", false, false, false, false, false, false};
Looks Alive(const std::string& name) { return {false, 100, name, true, true, true, true, true, true}; }

struct OneEnemyLevel {
  content::EnemiesRig rig;
  Kelvane::CharacterInfo* killer = nullptr;
  Fighter hero;
  Enemy* loner = nullptr;
  // Last: it fills the members above while it loads.
  EnemyLevel level{[this](engine::Scene& scene, EnemyLevel& l) {
    killer = &EnemyLevel::AddDealer(scene, "Killer");
    hero = l.AddFighter(scene, "Hero", {0, 0, -1});
    rig = EnemyLevel::AddSpawner(scene, {{0, 0, 4}}, {0, 0, 4}, 3);
    // A second enemy no spawner lists, so it stays as created.
    loner = &content::BuildEnemy(scene, nullptr, {"Loner", {8, 0, 8}, {8, 0, 8}, 3});
  }};
  // Valid once the level member is constructed, since that is what fills rig.
  Enemy& enemy() { return *rig.enemies[0]; }
};

TEST(Enemy, IsDeadAndHiddenUntilSpawnedThenFullyAlive) {
  OneEnemyLevel l;
  const std::string name = "Spawner Eye 1";
  Looks loaded = UNSPAWNED;
  loaded.label = name;  // hidden before the first frame
  EXPECT_EQ(LookAt(l.enemy()), loaded) << "after the load";
  l.level.app.RunFrames(1);
  EXPECT_EQ(LookAt(l.enemy()), Alive(name)) << "spawned by its spawner in the first frame";
  EXPECT_EQ(LookAt(*l.loner), UNSPAWNED) << "an enemy no spawner lists stays unspawned";
  l.level.app.RunSeconds(2);
  EXPECT_EQ(LookAt(*l.loner), UNSPAWNED);
}

TEST(Enemy, DeathHidesItSendsItHomeAndPlaysTheEffectOnTheGroundBelow) {
  struct Case {
    const char* name;
    engine::Vector3 diedAt;
  };
  const Case cases[] = {
      {"on the floor", {1.5f, 0, 5}},
      {"on a ledge: the effect plays at height 0 below it", {-2, 2.5f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content::EnemiesRig rig;
    Kelvane::CharacterInfo* killer = nullptr;
    EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) {
      killer = &EnemyLevel::AddDealer(scene, "Killer");
      // Two enemies, so the dead one stays dead while the other takes its turn.
      rig = EnemyLevel::AddSpawner(scene, {{0, 0, 4}, {6, 0, 4}}, {3, 0, 4}, 3);
    });
    level.app.RunSeconds(1);
    // Asks the spawner whose turn it is instead of assuming the first of the two; the other one
    // may still be unspawned.
    Enemy& enemy = *rig.enemies[static_cast<size_t>(rig.spawners[0]->CurrentEnemyIndex())];
    // Read before the enemy is moved to where it dies, to compare with its position after death.
    const engine::Vector3 home = enemy.GetMover()->DefaultPosition();
    engine::ParticleEffect* effect = enemy.DeathVisualEffect();
    ASSERT_NE(effect, nullptr);
    ASSERT_FALSE(effect->IsPlaying());

    // Both listeners write to one log, so it shows the order as well as the number of events: the
    // last hit must be reported before the death.
    std::vector<std::string> log;
    enemy.OnDead.AddListener([&](Enemy& dead) {
      log.push_back(&dead == &enemy ? "dead" : "another dead");
      EXPECT_TRUE(effect->IsPlaying()) << "the effect plays before the spawner hears of it";
    });
    enemy.GetHealth()->OnLastHit.AddListener([&](const Kelvane::CharacterInfo& k, const Kelvane::CharacterInfo& v) {
      log.push_back("last hit " + k.CharacterName() + " > " + v.CharacterName());
    });
    // Where it stands when the killing hit lands (the agent brings it back to the mesh only later).
    enemy.GetTransform().SetPosition(c.diedAt);
    // The place of death differs from home in both cases, so the checks below can tell the
    // effect's position from the enemy's, which goes home at once.
    enemy.TakeDamage(*killer, 60);
    // The first hit leaves 100 - 60 = 40, the second 40 - 60 = -20. Only the second kills, so one
    // last hit is logged, and health is not clamped at zero.
    enemy.TakeDamage(*killer, 60);

    EXPECT_EQ(log,
              (std::vector<std::string>{"last hit Killer > " + enemy.GetCharacterInfo()->CharacterName(), "dead"}));
    Looks dead = UNSPAWNED;
    dead.health = -20;
    EXPECT_EQ(LookAt(enemy), dead);
    EXPECT_TRUE(enemy.GetAttacker()->TargetFinder()->Targets().empty());
    EXPECT_EQ(enemy.GetAttacker()->Timer(), 0.0f);
    EXPECT_LT(engine::Vector3::Distance(enemy.GetTransform().LocalPosition(), home), 1e-4f)
        << "back where it was created";
    EXPECT_TRUE(effect->IsPlaying());
    const engine::Vector3 at = effect->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, c.diedAt.x);
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_FLOAT_EQ(at.z, c.diedAt.z);

    // Were this hit to count, health would fall from -20 to -80 and the final comparison with dead
    // would fail as well.
    enemy.TakeDamage(*killer, 60);
    EXPECT_EQ(log.size(), 2u) << "a dead enemy ignores hits";
    level.app.RunSeconds(1);
    EXPECT_LT(engine::Vector3::Distance(effect->GetTransform().Position(), at), 1e-4f)
        << "the effect stays where the enemy died";
    EXPECT_EQ(LookAt(enemy), dead) << "it stays dead while the other enemy lives";
  }
}

TEST(Enemy, HitsThroughItsHitBoxesFlinchIt) {
  OneEnemyLevel l;
  l.level.app.RunFrames(2);
  Enemy& enemy = l.enemy();
  auto* animator = enemy.Object().GetComponent<engine::Animator>();
  ASSERT_TRUE(animator->GetCurrentStateInfo(0).IsName("Move"));

  // The hit goes in through one of the boxes instead of the enemy itself. It arrives in full, 100
  // - 30 = 70, and the bar's slider uses the same scale as health.
  Kelvane::Damageable* head = enemy.GetHealth()->Damageables()[1];
  head->TakeDamage(*l.killer, 30);
  EXPECT_FLOAT_EQ(enemy.GetHealth()->CurrentHealth(), 70);
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Take Damage"));
  EXPECT_FLOAT_EQ(enemy.GetHealth()->View()->Slider()->Value(), 70);

  l.level.app.RunSeconds(1);
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Move")) << "back to moving once the flinch is over";
  enemy.TakeDamage(*l.killer, 10);
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Take Damage"));
  // No frame has run since the hit, so a flinch that started anywhere but at its beginning would
  // show a value other than 0 here.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0) << "from its start";
}

TEST(Enemy, ADisabledEnemyNoLongerHearsItsHealth) {
  OneEnemyLevel l;
  l.level.app.RunFrames(2);
  Enemy& enemy = l.enemy();
  enemy.SetEnabled(false);
  // Health falls to 0, but the enemy turns dead and hides its body only in its own handler, which
  // is unsubscribed while it is disabled.
  enemy.TakeDamage(*l.killer, 100);
  EXPECT_FALSE(enemy.IsDead()) << "its death handler is not subscribed";
  EXPECT_TRUE(enemy.Body()->ActiveSelf());
  enemy.SetEnabled(true);
  // Enabling has to balance disabling: a second subscription would run the death handling twice
  // for one death.
  EXPECT_EQ(enemy.GetHealth()->OnDead.Count(), 1u) << "subscribed once again, not twice";
}

}  // namespace
