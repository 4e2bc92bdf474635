/*
 * Hits the fighters of a CombatLevel, or a bare Health, and checks which events follow, in what
 * order, and what the player earns. Listeners write into one shared log, so pop-ups, damage,
 * payment and death can be compared as one sequence. A player's hit shows its pop-up before the
 * damage is announced; at 0 or below the kill is credited next and the death announced last. A
 * health at 0 or below ignores hits until it is reset. The last test covers the registry of
 * healths, which keeps the scene's order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "combat_scene.h"
#include "game/combat/kill_credit.h"
#include "game/core/save_data.h"
#include "game/economy/wallet.h"

namespace {

using combat_test::CombatLevel;
using Kelvane::CharacterInfo;
using Kelvane::Wallet;

// Logs one health's events, each with what the wallet held at that moment.
void Watch(CombatLevel& level, Health& health) {
  // The listeners hold a reference to the level's log, which also collects the pop-ups, so the
  // level has to outlive their calls.
  auto& log = level.log;
  health.OnTakeDamage.AddListener([&log] { log.push_back("take damage"); });
  health.OnLastHit.AddListener([&log](const CharacterInfo& killer, const CharacterInfo& victim) {
    log.push_back("last hit " + killer.CharacterName() + " > " + victim.CharacterName() + " paid " +
                  std::to_string(Wallet::CurrentMoney()));
  });
  health.OnDead.AddListener([&log] { log.push_back("dead"); });
  // The dying health is compared by address with the one being watched, so an event sent for
  // another health shows in the log.
  health.OnDeadSendSelf.AddListener([&log, &health](Health& dying) {
    log.push_back(&dying == &health ? "dead send self" : "dead send self: another health");
  });
  Kelvane::KillCredit::OnTimerLevelKill().AddListener(
      [&log] { log.push_back("leaderboard kill paid " + std::to_string(Wallet::CurrentMoney())); });
}

// One blow on the target: byPlayer picks the level's "Player" as the dealer, otherwise "Bot".
struct Hit {
  bool byPlayer;
  float damage;
};

TEST(Health, HitsRunCreditDamageAndDeathInOrder) {
  struct Case {
    const char* name;
    int scene;
    std::vector<Hit> hits;
    float health;
    std::vector<std::string> log;
  };
  // A player's hit shows four times its damage, cut to a whole number before multiplying: 7.9
  // gives 7 × 4 = 28, not 31. A kill by the player pays 500 in the arena (index 1) and 1000 in the
  // other two levels. Health is not held at 0, so a hit of 250 leaves -150. The NaN hit is
  // followed by a plain one of 30, whose result of 70 shows that the first left the health intact.
  const Case cases[] = {
      {"a player's hit of 30 shows its pop-up and only damages",
       2,
       {{true, 30}},
       70,
       {"damage pop-up 120", "take damage"}},
      {"a fraction of damage is truncated for the pop-up",
       2,
       {{true, 7.9f}},
       100 - 7.9f,
       {"damage pop-up 28", "take damage"}},
      {"a bot's hit earns nothing", 2, {{false, 30}}, 70, {"take damage"}},
      {"the arena's killing hit: hit credit, kill credit, last hit, dead, dead send self",
       1,
       {{true, 100}},
       0,
       {"damage pop-up 400", "take damage", "money pop-up 500", "last hit Player > Target paid 500", "dead",
        "dead send self"}},
      {"the deathmatch pays 1000 and scores no leaderboard kill",
       2,
       {{true, 100}},
       0,
       {"damage pop-up 400", "take damage", "money pop-up 1000", "last hit Player > Target paid 1000", "dead",
        "dead send self"}},
      {"the timed level scores the leaderboard kill after the payment",
       3,
       {{true, 60}, {true, 40}},
       0,
       {"damage pop-up 240", "take damage", "damage pop-up 160", "take damage", "money pop-up 1000",
        "leaderboard kill paid 1000", "last hit Player > Target paid 1000", "dead", "dead send self"}},
      {"a hit leaving exactly 0 kills",
       2,
       {{false, 60}, {false, 40}},
       0,
       {"take damage", "take damage", "last hit Bot > Target paid 0", "dead", "dead send self"}},
      {"a bot's kill names the bot and pays nothing",
       3,
       {{false, 250}},
       -150,
       {"take damage", "last hit Bot > Target paid 0", "dead", "dead send self"}},
      {"a dead health ignores every later hit, the player's too",
       2,
       {{false, 100}, {true, 30}, {false, 30}},
       0,
       {"take damage", "last hit Bot > Target paid 0", "dead", "dead send self"}},
      {"a hit of no number changes nothing and earns nothing",
       2,
       {{true, std::numeric_limits<float>::quiet_NaN()}, {false, 30}},
       70,
       {"take damage"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CombatLevel level(c.scene);
    Watch(level, *level.target);
    for (const Hit& hit : c.hits) level.target->TryTakeDamage(hit.byPlayer ? *level.player : *level.bot, hit.damage);
    EXPECT_FLOAT_EQ(level.target->CurrentHealth(), c.health);
    // Comparing the whole log catches an extra, missing or misplaced event, not just a wrong one.
    EXPECT_EQ(level.log, c.log);
    EXPECT_EQ(Kelvane::Core::SaveData::CurrentMoney(), Wallet::CurrentMoney()) << "each kill is stored at once";
  }
}

TEST(Health, TwoKillingHitsInOneFrameMakeOneDeathCreditedToTheFirst) {
  struct Case {
    const char* name;
    bool firstByPlayer;
    int money;
    const char* killer;
  };
  const Case cases[] = {{"the bot first", false, 0, "Bot"}, {"the player first", true, 1000, "Player"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CombatLevel level(2);
    int deaths = 0;
    std::string killer;
    level.target->OnDead.AddListener([&deaths] { ++deaths; });
    level.target->OnLastHit.AddListener(
        [&killer](const CharacterInfo& k, const CharacterInfo&) { killer = k.CharacterName(); });
    level.app.RunFrames(1);
    level.target->TryTakeDamage(c.firstByPlayer ? *level.player : *level.bot, 100);
    // The first hit has already brought the health to 0, so this one is ignored: it changes
    // neither the killer nor the money, even when the player deals it.
    level.target->TryTakeDamage(c.firstByPlayer ? *level.bot : *level.player, 100);
    level.app.RunFrames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killer, c.killer);
    EXPECT_EQ(Wallet::CurrentMoney(), c.money);
  }
}

TEST(Health, DeathHidesTheBarAndResetBringsItBackFull) {
  CombatLevel level(2);
  Health& target = *level.target;
  EXPECT_TRUE(CombatLevel::BarShown(target));
  EXPECT_FLOAT_EQ(target.View()->Slider()->MaxValue(), 100);
  target.TryTakeDamage(*level.bot, 30);
  EXPECT_FLOAT_EQ(CombatLevel::BarValue(target), 70);
  // 70 - 80 leaves -10, which counts as dead as well and hides the bar.
  target.TryTakeDamage(*level.bot, 80);
  EXPECT_FALSE(CombatLevel::BarShown(target));

  target.SetStartHealth(150);
  // Reset fills up to the start health as it is now, so both the current value and the slider's
  // maximum become 150.
  target.Reset();
  EXPECT_FLOAT_EQ(target.CurrentHealth(), 150);
  EXPECT_TRUE(CombatLevel::BarShown(target));
  EXPECT_FLOAT_EQ(target.View()->Slider()->MaxValue(), 150);
  EXPECT_FLOAT_EQ(CombatLevel::BarValue(target), 150);

  int deaths = 0;
  target.OnDead.AddListener([&deaths] { ++deaths; });
  target.TryTakeDamage(*level.bot, 150);
  EXPECT_EQ(deaths, 1) << "a reset health can die again";
}

TEST(Health, StartsDeadUntilItsOwnerIntroducesItself) {
  engine::Application app;
  engine::GameObject& object = app.ActiveScene().CreateObject("Fighter");
  auto& info = object.AddComponent<CharacterInfo>();
  auto& health = object.AddComponent<Health>();
  auto& enemy = object.AddComponent<Kelvane::EnemyHealth>();
  EXPECT_FLOAT_EQ(health.StartHealth(), 100);
  EXPECT_FLOAT_EQ(health.CurrentHealth(), 0);
  int hits = 0;
  health.OnTakeDamage.AddListener([&hits] { ++hits; });
  health.TryTakeDamage(info, 10);
  EXPECT_EQ(hits, 0) << "a health at 0 is dead and ignores hits";

  health.Initialize(info);
  EXPECT_FLOAT_EQ(health.CurrentHealth(), 100) << "Initialize resets a plain health";
  EXPECT_EQ(health.CharacterInfo(), &info);
  // An EnemyHealth takes the identity but does not fill up on Initialize; it needs a Reset as
  // well, and CombatLevel calls both for its enemy.
  enemy.Initialize(info);
  EXPECT_FLOAT_EQ(enemy.CurrentHealth(), 0) << "an enemy stays dead until it is spawned";
  EXPECT_EQ(enemy.CharacterInfo(), &info);
}

TEST(Health, EveryHitIsReportedToTheWholeApplication) {
  CombatLevel level(2);
  std::vector<std::string> reports;
  Health::OnAnyHit().AddListener([&reports](const CharacterInfo& dealer, Health& health, float damage, bool killed) {
    // The cast drops the decimals that to_string would add to a float.
    reports.push_back(dealer.CharacterName() + " " + health.Object().Name() + " " +
                      std::to_string(static_cast<int>(damage)) + (killed ? " killed" : ""));
  });
  level.target->TryTakeDamage(*level.player, 30);
  level.enemy->TryTakeDamage(*level.bot, 100);
  // This hit finds the enemy dead, and the next one meets god mode; neither may appear in the
  // reports.
  level.enemy->TryTakeDamage(*level.bot, 100);
  level.hero->EnableGodMod();
  level.hero->TryTakeDamage(*level.bot, 30);
  EXPECT_EQ(reports, (std::vector<std::string>{"Player Target 30", "Bot Enemy 100 killed"}))
      << "hits on a dead health or under god mode are not hits";
}

TEST(Health, AHealthWhoseOwnerNeverIntroducedItselfDiesWithoutNamingAVictim) {
  engine::Application app;
  engine::GameObject& object = app.ActiveScene().CreateObject("Fighter");
  auto& dealer = object.AddComponent<CharacterInfo>();
  auto& health = object.AddComponent<Health>();
  // Reset alone brings the health to life, with no CharacterInfo given as its owner. OnLastHit
  // passes its victim by reference and so has nothing to pass here, while OnDead needs no victim
  // and is still raised.
  health.Reset();
  int lastHits = 0, deaths = 0;
  health.OnLastHit.AddListener([&lastHits](const CharacterInfo&, const CharacterInfo&) { ++lastHits; });
  health.OnDead.AddListener([&deaths] { ++deaths; });
  health.TryTakeDamage(dealer, 100);
  EXPECT_EQ(lastHits, 0);
  EXPECT_EQ(deaths, 1);
}

}  // namespace

TEST(Health, TheRegistryListsTheHealthsOfActiveObjectsInTheScenesOrder) {
  engine::Application app;
  engine::Scene& scene = app.ActiveScene();
  engine::GameObject& first = scene.CreateObject("First");
  engine::GameObject& pooled = scene.CreateObject("Pooled");
  // Made inactive before its health is added, so the health joins the registry when the object is
  // first activated.
  pooled.SetActive(false);
  engine::GameObject& last = scene.CreateObject("Last");
  Health& lastHealth = last.AddComponent<Health>();
  Health& pooledHealth = pooled.AddComponent<Health>();
  // Added after the others, to the oldest object: a scene lists it first.
  Health& firstHealth = first.AddComponent<Health>();
  using List = std::vector<Health*>;
  EXPECT_EQ(Health::Registered(app), (List{&firstHealth, &lastHealth})) << "an inactive object's health waits";
  pooled.SetActive(true);
  List listed;
  scene.FindComponents(listed);
  EXPECT_EQ(listed, (List{&firstHealth, &pooledHealth, &lastHealth}));
  EXPECT_EQ(Health::Registered(app), listed);
  pooled.SetActive(false);
  EXPECT_EQ(Health::Registered(app), listed) << "deactivating keeps it listed";
  // One health goes alone and one with its whole object. Both leave the list at the end of the
  // frame, so a frame has to run before it is read again.
  firstHealth.Destroy();
  last.Destroy();
  app.RunFrames(1);
  EXPECT_EQ(Health::Registered(app), (List{&pooledHealth})) << "destroyed healths leave at the end of the frame";
}
