/*
 * Checks a bomb that kills the living enemies of a list once a rewarded advertisement has paid,
 * and the flash shown with it. BombWorld builds the player, the bomb and four targets, and writes
 * hits and kills to a log in the order they happen. A test puts the player into the bomb, which
 * asks for an advertisement at once or after a stay, lets the advertisement run, and then compares
 * the log and the bomb's state. The flash view is also tested by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/weapons/bomb_pick_up.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/image.h"
#include "game/enemies/enemies_holder.h"
#include "game/weapons/bomb.h"
#include "game/weapons/bomb_view.h"
#include "weapons_world.h"

namespace weapons_test {
namespace {

using Kelvane::Weapons::Bomb;
using Kelvane::Weapons::BombView;

// The bomb is built at the origin, so this spot is 20 units from it and outside its reach.
const engine::Vector3 AWAY{0, 0, -20};

// The player away from a bomb in the middle; three enemies listed in the holder ("Alive1",
// "Alive2" and "Dead", which never came to life) and one living fighter that is not ("Outsider").
struct BombWorld {
  explicit BombWorld(bool isFree, engine::AdViewer viewer = engine::AdViewer::Watch)
      : world([this, isFree](engine::Scene& scene) {
          FighterOptions options;
          options.withStayTimer = true;
          player = &BuildFighter(scene, "Player", AWAY, options);
          // The tests use these by index: 0 and 1 are listed and alive, 2 is listed but not alive,
          // 3 is alive but not listed.
          targets = {BuildTarget(scene, "Alive1", {10, 0, 10}), BuildTarget(scene, "Alive2", {-10, 0, 10}),
                     BuildTarget(scene, "Dead", {10, 0, -10}), BuildTarget(scene, "Outsider", {-10, 0, -10})};
          auto& holder = scene.CreateObject("EnemiesHolder").AddComponent<Kelvane::Enemies::EnemiesHolder>();
          holder.SetEnemies({targets[0].health, targets[1].health, targets[2].health});
          bomb =
              &content::BuildBomb(scene, {0, 0, 0}, {isFree, player->GetComponent<Kelvane::CharacterInfo>(), &holder});
        }) {
    Revive(targets[0]);
    Revive(targets[1]);
    // Gets its identity but no Revive, which is what sets it apart from the other three.
    targets[2].health->Initialize(*targets[2].info);
    Revive(targets[3]);
    for (const Target& t : targets) {
      // The hit handler takes no argument that tells who was hit, so each one carries its own copy
      // of the name.
      const std::string name = t.info->CharacterName();
      t.health->OnTakeDamage.AddListener([this, name] { log.push_back("hit " + name); });
      t.health->OnLastHit.AddListener(
          [this](const Kelvane::CharacterInfo& killer, const Kelvane::CharacterInfo& victim) {
            log.push_back(killer.CharacterName() + " killed " + victim.CharacterName());
            // Read inside the kill event, because the flash may have begun to fade by the time the
            // test gets control back.
            flashAlphaAtKill = Flash().GetColor().a;
          });
    }
    world.InstallAds(1, 0, viewer);
  }
  engine::Image& Flash() { return *bomb->View()->GetImage(); }
  // Sets the position in one step; entering or leaving the bomb is noticed in the frames run
  // afterwards.
  void Walk(engine::Vector3 to, double seconds) {
    player->GetTransform().SetPosition(to);
    world.app.RunSeconds(seconds);
  }

  TestOwner* player = nullptr;
  std::vector<Target> targets;
  Bomb* bomb = nullptr;
  std::vector<std::string> log;
  // No colour has an alpha of -1, so a kill that never came cannot pass for a flash at 0.
  float flashAlphaAtKill = -1;
  // Has to stay the last member: its constructor runs the builder, which assigns the player,
  // targets and bomb above. Declared earlier, it would run before their initialisers, which would
  // then reset them.
  WeaponsWorld world;
};

TEST(Bomb, KillsEveryLivingListedEnemyAsThePlayersKillOnceItsAdvertisementPays) {
  struct Case {
    const char* name;
    bool isFree;
    double secondsBeforeAd;  // inside the bomb before its advertisement is asked for
  };
  const Case cases[] = {{"free: asks at entry", true, 0.1}, {"paid: asks after the 5 s stay", false, 5.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BombWorld w(c.isFree);
    if (!c.isFree) {
      w.Walk({0, 0, 0}, 4.9);
      EXPECT_TRUE(w.world.RewardedPlacements().empty()) << "no advertisement during the stay";
      // Brings the stay from 4.9 to 5.2 seconds, across the 5 second mark.
      w.world.app.RunSeconds(c.secondsBeforeAd - 4.9);
    } else {
      w.Walk({0, 0, 0}, c.secondsBeforeAd);
    }
    EXPECT_EQ(w.world.RewardedPlacements(), std::vector<std::string>{content::BOMB_NAME})
        << "placed as the bomb's name";
    EXPECT_TRUE(w.log.empty()) << "nothing before the reward";
    EXPECT_FALSE(w.bomb->IsPickedUp());
    // While the advertisement is pending the bomb is neither taken nor ready, so it cannot be
    // asked for a second time.
    EXPECT_FALSE(w.bomb->IsReadyForPickUp());

    w.world.RunThroughAdvertisement();
    // The order is that of the holder's list, with each hit logged before its kill. "Dead" is
    // listed yet missing here, since it was not alive.
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"hit Alive1", "Player killed Alive1", "hit Alive2", "Player killed Alive2"}));
    EXPECT_LE(w.targets[0].health->CurrentHealth(), 0);
    EXPECT_LE(w.targets[1].health->CurrentHealth(), 0);
    EXPECT_FLOAT_EQ(w.targets[3].health->CurrentHealth(), 100) << "not listed, not hit";
    EXPECT_TRUE(w.bomb->IsPickedUp());
    EXPECT_FALSE(w.bomb->Trigger()->IsEnabled());
    // Only the model is switched off; the bomb's own object is still there to be asked about its
    // state.
    EXPECT_FALSE(w.bomb->GetTransform().Find("BombModel")->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(w.flashAlphaAtKill, 1.0f) << "the flash is up when the enemies die";
    w.world.app.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(w.Flash().GetColor().a, 0.0f) << "and gone a quarter second later";
    EXPECT_EQ(w.world.RewardedPlacements().size(), 1u) << "standing in the taken bomb asks no more";
  }
}

TEST(Bomb, AnAdvertisementThatDoesNotPayLeavesItWhereItIsUntilEnteredAgain) {
  BombWorld w(true, engine::AdViewer::CloseEarly);
  w.Walk({0, 0, 0}, 0.1);
  w.world.RunThroughAdvertisement();
  EXPECT_TRUE(w.log.empty());
  EXPECT_FALSE(w.bomb->IsPickedUp());
  EXPECT_FALSE(w.bomb->IsReadyForPickUp());
  EXPECT_TRUE(w.bomb->Trigger()->IsEnabled());
  // Longer than the 5 second stay, so a repeat that was merely delayed would show up.
  w.world.app.RunSeconds(6);
  EXPECT_EQ(w.world.RewardedPlacements().size(), 1u) << "staying on does not ask again";

  // The half second away lets the bomb notice that the player has left; without leaving there is
  // no new entry.
  w.Walk(AWAY, 0.5);
  w.Walk({0, 0, 0}, 0.1);
  EXPECT_EQ(w.world.RewardedPlacements().size(), 2u) << "entering again does";
}

TEST(Bomb, ARewardForABombWhoseSceneIsGoneDoesNothing) {
  BombWorld w(true);
  w.world.app.Scenes().Register(2, "Elsewhere", [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
  w.Walk({0, 0, 0}, 0.1);
  ASSERT_EQ(w.world.RewardedPlacements().size(), 1u);
  // The advertisement is still pending when the bomb's scene goes away. From here on only the log,
  // which the test's own world holds, may be read; the pointers to the bomb, player and targets
  // are stale.
  w.world.app.LoadSceneNow(2);
  w.world.RunThroughAdvertisement();
  EXPECT_TRUE(w.log.empty());
}

TEST(Bomb, ARewardThatComesTwiceGoesOffOnce) {
  BombWorld w(true);
  w.bomb->PickUp();
  const double respawn = w.bomb->ReSpawnTime();
  // Moves the clock on, so that a respawn time set anew by the second reward could differ from the
  // stored one.
  w.world.app.RunSeconds(1);
  w.bomb->GetReward();
  w.world.app.RunFrames(1);
  w.world.RunThroughAdvertisement();
  EXPECT_DOUBLE_EQ(w.bomb->ReSpawnTime(), respawn) << "a bomb already gone off is not taken again";
}

TEST(BombView, FlashesInTheImagesOwnColourFullyOpaqueThenFadesOut) {
  BombView* view = nullptr;
  engine::Image* image = nullptr;
  WeaponsWorld world([&](engine::Scene& scene) {
    engine::GameObject& o = scene.CreateObject("Flash");
    image = &o.AddComponent<engine::Image>();
    // Set before the view is given the image, because the view takes its default colour from it.
    // As bytes, 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, while the alpha of 0.3 is replaced
    // by 255.
    image->SetColor({0.2f, 0.4f, 0.6f, 0.3f});
    view = &o.AddComponent<BombView>();
    view->SetImage(image);
  });
  EXPECT_EQ(view->DefaultColor(), (engine::Color32{51, 102, 153, 255})) << "taken at creation, alpha forced opaque";
  view->Show();
  EXPECT_EQ(engine::Color32(image->GetColor()), (engine::Color32{51, 102, 153, 255}));
  world.app.RunSeconds(0.1);
  const float partway = image->GetColor().a;
  EXPECT_GT(partway, 0.0f);
  EXPECT_LT(partway, 1.0f);
  // Called in the middle of the fade, so what is left of the first one must not pull the alpha
  // down again.
  view->Show();
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f) << "a second flash starts over";
  world.app.RunSeconds(BombView::SHOW_DURATION + 0.05);
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
  // The fade changes the alpha alone: with that set back to 1, the original colour is still there.
  EXPECT_EQ(engine::Color32(image->GetColor().WithAlpha(1)), (engine::Color32{51, 102, 153, 255}));
}

}  // namespace
}  // namespace weapons_test
