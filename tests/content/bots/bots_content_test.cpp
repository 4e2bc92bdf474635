/*
 * Checks the bots that content::BuildBots puts into the deathmatch and the timed level, first as
 * they are laid out and then in a fight. BotsLevel builds a reduced level in an application of its
 * own and keeps what the builders return. The first test compares that with the placement tables
 * and then strikes the hit boxes; the second runs a simulated minute and counts costumes, weapons
 * and kills.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/bots/bots.h"
#include "content/flags/flags.h"
#include "content/layers.h"
#include "content/levels/levels.h"
#include "content/levels/scene_list.h"
#include "content/match/leaderboard_boards.h"
#include "content/player/player_template.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "content/weapons/weapon_pick_ups.h"
#include "content/zones/costume_zones.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/health.h"
#include "game/enemies/enemies_holder.h"
#include "game/match/flag_invader.h"
#include "game/player/fake/fake_player.h"
#include "game/player/fake/fake_player_mover.h"
#include "game/player/fake/player_costumes_givers_holder.h"
#include "game/player/player.h"
#include "game/player/player_attacker.h"
#include "game/weapons/weapons_holder.h"

namespace {

using Kelvane::Player::Fake::FakePlayer;

// A level laid out as the deathmatch or the timed level (build index 2 or 3): the floor and
// covers, the player, the costume zones, the weapons round the middle, the deathmatch's flags,
// and the bots of that level built after them all.
struct BotsLevel {
  explicit BotsLevel(int index) : app(engine::Application::Settings{7, 60}) {
    content::Layers::Install(app);
    // The callback fills the fields through this, and the load below runs it before the
    // constructor returns. The tests can therefore read rig, pickUps and entries straight away.
    app.Scenes().Register(index, "BotsLevel", [this, index](engine::Scene& scene) {
      content::BuildWalledFloor(scene, index == content::DEATHMATCH_SCENE ? 80.0f : 70.0f, 4.0f);
      engine::GameObject& camera = content::BuildMainCamera(scene, {0, 3, -36}, {0, 0, -30});
      content::BuildSceneServices(scene);
      player = content::BuildPlayer(scene, camera.GetComponent<engine::Camera>(), {0, 0, -30}, 0).player;
      content::BuildCostumeZones(scene);
      content::WeaponPickUpsPlacement weapons;
      // The pick-ups are given the player's CharacterInfo, so the player has to be built before
      // them.
      weapons.player = player->GetComponent<Kelvane::CharacterInfo>();
      pickUps = content::BuildWeaponPickUps(scene, weapons);
      if (index == content::DEATHMATCH_SCENE) content::BuildFlags(scene);
      // BuildBots gets nothing but the scene, so it is called once the player, zones and pick-ups
      // stand in it. The first test then expects each bot to hold that same zones holder and
      // weapons holder.
      rig = content::BuildBots(scene);
      // Comes last because the entries name both the player and the bots.
      entries = content::FighterEntries(scene);
    });
    app.LoadSceneNow(index);
  }

  engine::Application app;
  Kelvane::Player::Player* player = nullptr;
  content::WeaponPickUps pickUps;
  content::BotsRig rig;
  std::vector<content::LeaderboardEntry> entries;
};

// Sorted so that the order inside the enemies holder does not matter to the comparison. A vector
// and not a set, so an enemy listed twice would still make the test fail.
std::vector<std::string> EnemyNames(const FakePlayer& bot) {
  std::vector<std::string> names;
  for (Health* h : bot.GetEnemiesHolder()->Enemies()) names.push_back(h->Object().Name());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BotsContent, EachLevelPlacesNamedColouredBotsWiredToItsZonesWeaponsAndEnemies) {
  struct Case {
    const char* name;
    int index;
    std::vector<content::BotPlacement> placements;
    size_t flagInvaders;
  };
  const Case cases[] = {
      {"the deathmatch", content::DEATHMATCH_SCENE, content::DeathmatchBots(), 4},
      {"the timed level", content::TIMER_SCENE, content::TimedLevelBots(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotsLevel level(c.index);
    // The loop below pairs bot i with placement i, so a differing count has to stop the test
    // before anything is indexed.
    ASSERT_EQ(level.rig.bots.size(), c.placements.size());
    ASSERT_NE(level.rig.costumeZones, nullptr);
    EXPECT_EQ(level.rig.costumeZones->GetCostumesCount(), 4) << "every costume zone of the level";
    std::set<Kelvane::FlagColor> teams;
    size_t invaders = 0;
    for (size_t i = 0; i < level.rig.bots.size(); ++i) {
      const FakePlayer& bot = *level.rig.bots[i];
      const content::BotPlacement& p = c.placements[i];
      SCOPED_TRACE(p.name);
      const auto* info = bot.GetComponent<Kelvane::CharacterInfo>();
      EXPECT_EQ(bot.Object().Name(), p.name);
      EXPECT_EQ(info->CharacterName(), p.name);
      EXPECT_EQ(info->NameColor(), content::TeamNameColor(p.team));
      EXPECT_EQ(info->View()->GetText(), p.name);
      EXPECT_FALSE(info->IsMain());
      // healths runs parallel to bots: the same index means the same bot in both.
      EXPECT_EQ(level.rig.healths[i], bot.GetComponent<Health>());
      teams.insert(p.team);
      const auto* invader = bot.GetComponent<Kelvane::FlagInvader>();
      // The component has to be there exactly when the placement asks for an invader, and the
      // bot's own logic flag must agree with it.
      EXPECT_EQ(invader != nullptr, p.isFlagInvader);
      EXPECT_EQ(bot.IsFlagInvaderLogic(), p.isFlagInvader);
      if (invader) {
        ++invaders;
        EXPECT_EQ(invader->TeamColor(), p.team);
      }
      EXPECT_EQ(bot.GetCostumeGiver(), level.rig.costumeZones);
      EXPECT_EQ(bot.GetWeaponsHolder(), level.pickUps.holder);
      const auto* mover = bot.GetComponent<Kelvane::Player::Fake::FakePlayerMover>();
      EXPECT_EQ(mover->MovementCenter(), p.roamCenter);
      EXPECT_EQ(mover->MovementRadius(), p.roamRadius);

      // Its enemies: the player (unless it is of the player's yellow team) and every bot of another
      // team, never itself.
      std::vector<std::string> expected;
      if (p.team != Kelvane::FlagColor::Yellow) expected.push_back(content::PLAYER_NAME);
      // Gray is no team: two gray bots are enemies of each other, while two red ones are not. A
      // gray bot therefore expects the player and all the other bots, and a yellow one just the
      // bots of other colours.
      for (const content::BotPlacement& other : c.placements)
        if (other.name != p.name && (other.team != p.team || p.team == Kelvane::FlagColor::Gray))
          expected.push_back(other.name);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(EnemyNames(bot), expected);

      // What makes it a fighter: a moving body the zones see, hit boxes the aim finds.
      auto* body = bot.GetComponent<engine::CapsuleCollider>();
      ASSERT_NE(body, nullptr);
      // The body must be solid and movable, unlike the hit boxes, which sit on a layer of their
      // own.
      EXPECT_FALSE(body->IsTrigger());
      EXPECT_FALSE(body->IsStatic());
      EXPECT_EQ(bot.Object().Layer(), content::Layers::ENEMY);
      std::vector<Kelvane::Damageable*> boxes;
      bot.Object().GetComponentsInChildren(boxes, true);
      EXPECT_EQ(boxes.size(), 2u);
      for (const Kelvane::Damageable* box : boxes) {
        EXPECT_EQ(box->Object().Layer(), content::Layers::HIT_BOX);
        // A ray names the body a collider belongs to: each hit box is a body of its own.
        ASSERT_NE(box->HitCollider(), nullptr);
        EXPECT_EQ(box->HitCollider()->RigidBodyOrOwnObject().GetComponent<Kelvane::Damageable>(), box);
      }
      EXPECT_NE(bot.GetComponent<Kelvane::Player::PlayerAttacker>()->WeaponFinder(), nullptr);
    }
    EXPECT_EQ(invaders, c.flagInvaders);

    // Shots and blows on a bot's hit boxes reach its health, once it lives (its first frame).
    level.app.RunFrames(1);
    for (FakePlayer* bot : level.rig.bots) {
      std::vector<Kelvane::Damageable*> boxes;
      bot->Object().GetComponentsInChildren(boxes, true);
      Health* health = bot->GetComponent<Health>();
      ASSERT_EQ(health->CurrentHealth(), 100);
      // Two boxes hit for 10 each take 20 from the 100 checked above, which leaves 80. Both boxes
      // thus feed one health, and neither scales the damage.
      for (Kelvane::Damageable* box : boxes) box->TakeDamage(*level.player->GetComponent<Kelvane::CharacterInfo>(), 10);
      EXPECT_EQ(health->CurrentHealth(), 80);
    }
    EXPECT_GE(teams.size(), 3u) << "several team colours";

    // The leaderboard built after them lists the player and every bot.
    ASSERT_EQ(level.entries.size(), c.placements.size() + 1);
    EXPECT_TRUE(level.entries[0].isPlayer);
    // Entry 0 is the player, so the bot of placement i stands at i + 1. This checks the order as
    // well as the names.
    for (size_t i = 0; i < c.placements.size(); ++i) EXPECT_EQ(level.entries[i + 1].name, c.placements[i].name);
  }
}

TEST(BotsContent, FightersMeetFightAndDieWithinTheFirstMinute) {
  for (int index : {content::DEATHMATCH_SCENE, content::TIMER_SCENE}) {
    SCOPED_TRACE(index);
    BotsLevel level(index);
    std::map<std::string, int> kills;
    std::set<std::string> dressed, armed;
    // The event is reached through the class and not through one bot, so a single listener hears
    // hits whoever takes them. Kills are booked under the dealer's name.
    Health::OnAnyHit().AddListener([&](const Kelvane::CharacterInfo& dealer, Health&, float, bool killed) {
      if (killed) ++kills[dealer.CharacterName()];
    });
    for (FakePlayer* bot : level.rig.bots) {
      auto* attacker = bot->GetComponent<Kelvane::Player::PlayerAttacker>();
      // A set of names counts a bot once however many weapons it takes. The pointer bot is
      // captured by value because the loop variable is gone by the time the event is raised.
      attacker->OnPickUpWeapon.AddListener([&armed, bot] { armed.insert(bot->Object().Name()); });
    }
    for (int second = 0; second < 60; ++second) {
      level.app.RunSeconds(1);
      // Looked at once a second and remembered, so a bot that loses its costume later still
      // counts. A costume worn just between two looks would be missed.
      for (FakePlayer* bot : level.rig.bots)
        if (bot->IsCostumeSelected()) dressed.insert(bot->Object().Name());
    }
    EXPECT_EQ(dressed.size(), level.rig.bots.size()) << "every bot went through a costume zone";
    // The division is a whole-number one: with 7 bots, 3 armed ones are enough.
    EXPECT_GE(armed.size(), level.rig.bots.size() / 2) << "most took a weapon";
    int total = 0;
    // Summed over all dealers, so two kills by one fighter satisfy the check as well as one each
    // by two.
    for (const auto& [name, count] : kills) total += count;
    EXPECT_GE(total, 2) << "bots killed within a minute";
  }
}

}  // namespace
