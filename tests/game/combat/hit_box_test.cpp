/*
 * Drives damage through hit boxes into the health that owns them, first in a ready-made combat
 * level and then on the arena's dummy found by aim rays. A blow lands on a hit box, the enemy's
 * health hears of it, lowers itself, raises its events and switches the boxes' colliders with
 * death and reset. The tests at the end run the same path from the outside: a ray picks the box,
 * the box takes the blow, and running frames brings the dummy back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat_scene.h"
#include "content/combat/dummy_target.h"
#include "content/combat/training_dummy.h"
#include "content/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/text.h"

namespace {

using combat_test::CombatLevel;
using Kelvane::Damageable;

// Reads the collider rather than the box, since it is the collider's state that these tests follow
// through death, reset, `Disable` and `Enable`.
bool On(const Damageable& box) { return box.HitCollider()->IsEnabled(); }

TEST(EnemyHealth, EachHitBoxForwardsAsADirectHitWould) {
  struct Case {
    const char* name;
    bool onHead;
    bool byPlayer;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"a player's blow of 10 on the body", false, true, {"damage pop-up 40"}},
      {"a player's blow of 10 on the head", true, true, {"damage pop-up 40"}},
      {"a bot's blow of 10", false, false, {}},
  };
  // A new level per case keeps health, hit count and log from carrying over, so each blow starts
  // from 100 and must leave 90.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CombatLevel level(2);
    int hits = 0;
    level.enemy->OnTakeDamage.AddListener([&hits] { ++hits; });
    (c.onHead ? level.head : level.body)->TakeDamage(c.byPlayer ? *level.player : *level.bot, 10);
    EXPECT_FLOAT_EQ(level.enemy->CurrentHealth(), 90);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(level.log, c.log);
  }
}

// One blow of 100 on the head takes the whole 100 health, and both boxes must go off, including
// the body that was not hit.
TEST(EnemyHealth, DeathSwitchesTheHitBoxesOffAndResetOn) {
  CombatLevel level(2);
  ASSERT_TRUE(On(*level.body) && On(*level.head));
  std::string killer;
  level.enemy->OnLastHit.AddListener(
      [&killer](const Kelvane::CharacterInfo& k, const Kelvane::CharacterInfo&) { killer = k.CharacterName(); });
  level.head->TakeDamage(*level.player, 100);
  EXPECT_EQ(killer, "Player");
  EXPECT_FALSE(On(*level.body));
  EXPECT_FALSE(On(*level.head));
  EXPECT_FALSE(CombatLevel::BarShown(*level.enemy));

  level.enemy->Reset();
  EXPECT_TRUE(On(*level.body) && On(*level.head));
  EXPECT_TRUE(CombatLevel::BarShown(*level.enemy));
  EXPECT_FLOAT_EQ(level.enemy->CurrentHealth(), 100);
}

TEST(EnemyHealth, ListensToItsHitBoxesOnlyWhileEnabled) {
  CombatLevel level(2);
  // While the health is disabled the box still takes the blow, but nobody passes it on: health
  // stays at 100 and the log stays empty.
  level.enemy->SetEnabled(false);
  level.body->TakeDamage(*level.player, 10);
  EXPECT_FLOAT_EQ(level.enemy->CurrentHealth(), 100);
  EXPECT_TRUE(level.log.empty());
  level.enemy->SetEnabled(true);
  level.body->TakeDamage(*level.player, 10);
  // A second subscription left over from re-enabling would count the blow twice and give 80 here.
  EXPECT_FLOAT_EQ(level.enemy->CurrentHealth(), 90) << "listened to once again, not twice";

  // Hit boxes handed over while enabled are listened to from then on, the old ones no longer.
  level.enemy->SetDamageables({level.head});
  level.body->TakeDamage(*level.player, 10);
  level.head->TakeDamage(*level.player, 10);
  // Only the head's blow counts, 90 - 10 = 80; were the body still listened to, this would read
  // 70.
  EXPECT_FLOAT_EQ(level.enemy->CurrentHealth(), 80);
}

TEST(Damageable, AHitBoxWithoutListenersTakesHitsHarmlessly) {
  engine::Application app;
  engine::GameObject& object = app.ActiveScene().CreateObject("Box");
  auto& box = content::BuildHitBox(object, "Lone", {0, 0, 0}, {1, 1, 1});
  auto& dealer = object.AddComponent<Kelvane::CharacterInfo>();
  // No health has subscribed to this box, so the call has to cope with an empty listener list.
  box.TakeDamage(dealer, 10);
  EXPECT_EQ(box.Object().Layer(), content::Layers::HIT_BOX);
  box.Disable();
  EXPECT_FALSE(On(box));
  box.Enable();
  EXPECT_TRUE(On(box));
}

// The arena's dummy fighter, as the aim ray meets it.
class DummyTarget : public ::testing::Test {
 protected:
  // The scene is registered, loaded and run for one frame before anything is looked up, because
  // `dummy` and `health` point into the loaded scene. The shooter is added afterwards and belongs
  // to that scene too.
  DummyTarget() {
    app.Scenes().Register(1, "Arena", [](engine::Scene& scene) {
      content::BuildMainCamera(scene, {0, 3, -12}, {0, 1, 0});
      content::BuildDummyTarget(scene, "Dummy", {0, 0, 5});
    });
    content::Layers::Install(app);
    app.LoadSceneNow(1);
    app.RunFrames(1);
    dummy = app.ActiveScene().Find("Dummy");
    health = dummy->GetComponent<Kelvane::EnemyHealth>();
    shooter = &app.ActiveScene().CreateObject("Shooter").AddComponent<Kelvane::CharacterInfo>();
    shooter->SetIsMain(true);
  }
  // What the player's aim ray from in front of the dummy meets at `height`.
  Damageable* Aimed(float height) {
    engine::RaycastHit hit;
    auto& world = app.GetSystem<engine::PhysicsWorld>();
    // The ray starts at z = -5 and runs along +z, so the dummy at z = 5 lies about 10 units ahead,
    // well within the reach of 100. A miss gives null, which callers must check before using the
    // result.
    if (!world.Raycast({0, height, -5}, {0, 0, 1}, hit, 100, content::Layers::AIM_MASK)) return nullptr;
    return hit.collider->GetComponent<Damageable>();
  }
  engine::Application app;
  engine::GameObject* dummy = nullptr;
  Kelvane::EnemyHealth* health = nullptr;
  Kelvane::CharacterInfo* shooter = nullptr;
};

TEST_F(DummyTarget, StandsNamedAndFullAndItsHitBoxesMeetTheAimRay) {
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 100);
  EXPECT_TRUE(CombatLevel::BarShown(*health));
  auto* label = dummy->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), "Dummy");
  // Three heights sort out the shape: 0.8 meets the body, 1.65 the head, and 3.0 passes over both.
  ASSERT_NE(Aimed(0.8f), nullptr);
  EXPECT_EQ(Aimed(0.8f)->Object().Name(), "DummyBody");
  ASSERT_NE(Aimed(1.65f), nullptr);
  EXPECT_EQ(Aimed(1.65f)->Object().Name(), "DummyHead");
  EXPECT_EQ(Aimed(3.0f), nullptr);
}

TEST_F(DummyTarget, ADeadDummyCannotBeAimedAtAndComesBackAfterItsDelay) {
  // Four blows of 25 use up exactly 100. The ray is cast anew for each blow and its result used
  // unchecked, so the body has to stay hittable until the fourth has landed.
  for (int i = 0; i < 4; ++i) Aimed(0.8f)->TakeDamage(*shooter, 25);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 0);
  app.RunFrames(1);
  EXPECT_EQ(Aimed(0.8f), nullptr);
  EXPECT_EQ(Aimed(1.65f), nullptr);
  // The wait stops 0.1 s short of the delay, and the one frame already run is too short to make up
  // the difference. The next 0.2 s then crosses it, which pins the return from both sides.
  app.RunSeconds(content::TrainingDummy::DEFAULT_RE_SPAWN_DELAY - 0.1);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 0);
  app.RunSeconds(0.2);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 100);
  EXPECT_TRUE(CombatLevel::BarShown(*health));
  EXPECT_NE(Aimed(0.8f), nullptr);
}

}  // namespace
