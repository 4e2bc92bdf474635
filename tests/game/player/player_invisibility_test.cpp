/*
 * Checks the player's temporary invisibility: who gets it, how long it lasts and what it changes.
 * A small world wires hero, costume, health, countdown image and enemy together over a simulated
 * ad service. The tests request invisibility, run frames and then read the flag, the damage
 * protection, the costume materials and the image, which must switch together. The first request
 * is free; later ones are decided by the outcome of an advertisement, during which game time
 * stands still, so ends are measured in level time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/player/costumes.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/services/simulated_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/costume.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_invisibility.h"
#include "game/services/ad_manager.h"
#include "game/ui/image_timer_view.h"
#include "tests/support/quick_ads.h"

namespace feedback_test {
namespace {

using engine::AdViewer;
using Kelvane::Player::Costume;
using Kelvane::Player::PlayerInvisibility;

// Mixed reveals a costume on which only some material slots were switched.
enum class Look { Opaque, Transparent, Mixed };

// Every material slot of every renderer of the costume.
Look LookOf(const Costume& costume) {
  std::vector<engine::Renderer*> renderers;
  costume.Object().GetComponentsInChildren(renderers, true);
  int transparent = 0, all = 0;
  for (engine::Renderer* r : renderers)
    for (const auto& m : r->SharedMaterials()) {
      // An empty slot is counted too, so a costume with one missing material and the rest
      // transparent comes out as Mixed.
      ++all;
      if (m && m->IsTransparent()) ++transparent;
    }
  // Without the check for zero slots, a costume that has no materials would satisfy 0 == 0 and
  // pass as transparent.
  if (all > 0 && transparent == all) return Look::Transparent;
  return transparent == 0 ? Look::Opaque : Look::Mixed;
}

// A level with the ad front on the simulated ad service (loaded as start-up leaves it), a hero
// wearing the default costume with its health and invisibility wired as the player controller
// wires them, the invisibility countdown image, and an enemy identity to hit with.
class InvisibilityWorld {
 public:
  // The order matters: the ad services are in place before the level loads, and the costume is
  // spawned before its materials changer is handed to the invisibility.
  explicit InvisibilityWorld(double rewardedFill = 1, double interstitialFill = 1, AdViewer viewer = AdViewer::Watch) {
    services = engine::SimulatedServices::Install(app, test_support::QuickAds(rewardedFill, interstitialFill, viewer));
    test_support::StartAdFront(app, services);

    // The callback keeps a pointer to this object, so the world must stay where it was
    // constructed. Build runs during the load on the next line and fills the component pointers
    // used right after it.
    app.Scenes().Register(1, "Invisibility", [this](engine::Scene& s) { Build(s); });
    app.LoadSceneNow(1);
    holder->SpawnDefaultCostume();
    health->Initialize(*heroInfo);
    invisibility->Initialize(health);
    invisibility->SetMaterialsChanger(Worn().MaterialsChanger());
    app.RunFrames(1);
  }

  // Asks the holder each time, so after a costume change it gives the new one. It needs a spawned
  // costume, because the pointer is not checked.
  Costume& Worn() { return *holder->CurrentCostume(); }
  double Now() { return app.GetTime().LevelTime(); }
  // A hit of 10 from the enemy; true when it landed.
  bool Hit() {
    // Whether the hit landed is read from the health itself, so a hit swallowed by the protection
    // gives false.
    const float before = health->CurrentHealth();
    health->TryTakeDamage(*enemyInfo, 10);
    return health->CurrentHealth() < before;
  }
  // "event placement" for every advertisement event analytics received.
  std::vector<std::string> AdEvents() const { return test_support::AdEvents(services); }
  // Runs frames while the game is frozen by an advertisement, then one more.
  void RunThroughAdvertisement() { test_support::RunThroughAdvertisement(app); }
  // Runs frames until the invisibility ends (at most `limit` seconds); the level time of the last
  // invisible frame and of the first visible one.
  std::pair<double, double> RunUntilVisible(double limit) {
    double last = Now();
    const double end = Now() + limit;
    // If the limit runs out first, the loop stops with the player still invisible and the second
    // time is then not a visible frame. Callers therefore choose a limit longer than the time
    // left.
    while (invisibility->IsInvisibility() && Now() < end) {
      last = Now();
      app.RunFrames(1);
    }
    return {last, Now()};
  }

  // Declared before the services installed into it, so it is destroyed after them.
  engine::Application app;
  engine::SimulatedServices services;
  // Build sets these pointers to components of the loaded level; this class does not delete them.
  Kelvane::CharacterInfo* heroInfo = nullptr;
  Kelvane::CharacterInfo* enemyInfo = nullptr;
  PlayerHealth* health = nullptr;
  Kelvane::Player::PlayerCostumeHolder* holder = nullptr;
  PlayerInvisibility* invisibility = nullptr;
  engine::Image* timerImage = nullptr;

 private:
  void Build(engine::Scene& s) {
    engine::GameObject& ui = s.CreateObject("Interface");
    ui.AddComponent<engine::Canvas>();
    engine::GameObject& timer = s.CreateObject("InvisibilityTimer", &ui.GetTransform());
    timerImage = &timer.AddComponent<engine::Image>();
    // Starts switched off, so a test that finds it enabled knows the invisibility turned it on.
    timerImage->SetEnabled(false);
    auto& view = timer.AddComponent<Kelvane::UI::ImageTimerView>();
    view.SetInvisibilityTimerImage(timerImage);

    engine::GameObject& hero = s.CreateObject("Hero");
    heroInfo = &hero.AddComponent<Kelvane::CharacterInfo>();
    heroInfo->SetIsMain(true);
    health = &hero.AddComponent<PlayerHealth>();
    holder = &hero.AddComponent<Kelvane::Player::PlayerCostumeHolder>();
    holder->SetDefaultCostume(&content::DefaultCostume());
    invisibility = &hero.AddComponent<PlayerInvisibility>();
    invisibility->SetTimerView(&view);

    engine::GameObject& enemy = s.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0, 0, 5});
    enemyInfo = &enemy.AddComponent<Kelvane::CharacterInfo>();
  }
};

TEST(PlayerInvisibility, FirstIsFreeAndLaterOnesAskForAnInvisibilityAdvertisement) {
  for (const test_support::PaidGrantCase& c : test_support::PaidGrantCases("invisibility")) {
    SCOPED_TRACE(c.name);
    InvisibilityWorld w(c.rewardedFill, c.interstitialFill, c.viewer);
    // Two seconds instead of thirty lets the first invisibility run out within the three second
    // limit below.
    w.invisibility->SetInvisibilityTime(2);
    ASSERT_EQ(LookOf(w.Worn()), Look::Opaque);

    w.invisibility->TryEnableInvisibility();
    EXPECT_TRUE(w.invisibility->IsInvisibility()) << "the first invisibility comes at once";
    EXPECT_TRUE(w.health->IsGodMod());
    EXPECT_EQ(LookOf(w.Worn()), Look::Transparent);
    EXPECT_TRUE(w.timerImage->IsEnabled());
    EXPECT_FLOAT_EQ(w.timerImage->FillAmount(), 1.0f) << "shown full";
    EXPECT_TRUE(w.AdEvents().empty()) << "and shows no advertisement";
    // A time scale of 1 shows that the game was not frozen, as it would be for an advertisement.
    EXPECT_EQ(w.app.GetTime().TimeScale(), 1.0f);
    w.RunUntilVisible(3);
    ASSERT_FALSE(w.invisibility->IsInvisibility());

    w.invisibility->TryEnableInvisibility();
    EXPECT_FALSE(w.invisibility->IsInvisibility()) << "the second one waits for the reward";
    EXPECT_EQ(LookOf(w.Worn()), Look::Opaque);
    w.RunThroughAdvertisement();
    // From here the case decides: granted or not, the flag, protection, materials and image have
    // to agree.
    EXPECT_EQ(w.invisibility->IsInvisibility(), c.expectGranted);
    EXPECT_EQ(w.health->IsGodMod(), c.expectGranted);
    EXPECT_EQ(LookOf(w.Worn()), c.expectGranted ? Look::Transparent : Look::Opaque);
    EXPECT_EQ(w.timerImage->IsEnabled(), c.expectGranted);
    EXPECT_EQ(w.AdEvents(), c.expectedEvents);
  }
}

TEST(PlayerInvisibility, LastsThirtySecondsIgnoringHitsAndEndsOnTheFirstFramePastItsEnd) {
  InvisibilityWorld w;
  EXPECT_FLOAT_EQ(w.invisibility->InvisibilityTime(), 30.0f) << "the default length";
  int shownHits = 0;
  w.health->OnTakeDamage.AddListener([&](engine::Vector3) { ++shownHits; });

  const double start = w.Now();
  w.invisibility->TryEnableInvisibility();
  EXPECT_FALSE(w.Hit()) << "no damage while invisible";
  EXPECT_EQ(shownHits, 0) << "and no hit announced";

  float lastFill = 1;
  // The small margin keeps rounding in the summed frame times from adding one more frame at the 15
  // second mark.
  while (w.Now() < start + 15 - 1e-6) {
    w.app.RunFrames(1);
    EXPECT_LE(w.timerImage->FillAmount(), lastFill) << "the countdown only empties, at " << w.Now();
    lastFill = w.timerImage->FillAmount();
  }
  // One frame empties 1/1800 of the image, about 0.00056, so the tolerance allows for roughly
  // three frames.
  EXPECT_NEAR(w.timerImage->FillAmount(), 0.5f, 0.002f) << "half the time left at 15 s";
  EXPECT_TRUE(w.invisibility->IsInvisibility());

  const auto [lastInvisible, firstVisible] = w.RunUntilVisible(16);
  EXPECT_LE(lastInvisible, start + 30) << "still invisible on the frame that reaches its end";
  EXPECT_GT(firstVisible, start + 30) << "visible from the first frame past it";
  // The end may be noticed at most one and a half frames late, which is 25 ms.
  EXPECT_LT(firstVisible, start + 30 + 1.5 / 60);
  EXPECT_EQ(LookOf(w.Worn()), Look::Opaque) << "default materials back";
  EXPECT_FALSE(w.timerImage->IsEnabled()) << "countdown hidden";
  EXPECT_FALSE(w.health->IsGodMod());
  EXPECT_TRUE(w.Hit()) << "hits land again";
  EXPECT_EQ(shownHits, 1);
}

TEST(PlayerInvisibility, AGrantWhileInvisibleRestartsTheFullTime) {
  InvisibilityWorld w;
  w.invisibility->TryEnableInvisibility();
  w.app.RunSeconds(20);
  // After 20 of 30 seconds a third is left, far enough from full for the restart to show.
  ASSERT_NEAR(w.timerImage->FillAmount(), 1.0f / 3, 0.01f);

  w.invisibility->TryEnableInvisibility();
  w.RunThroughAdvertisement();
  ASSERT_TRUE(w.invisibility->IsInvisibility());
  // Game time stood still while the advertisement was shown: the grant came at about 20 s.
  const double restart = w.Now() - (1.0 - w.timerImage->FillAmount()) * 30;
  EXPECT_GT(w.timerImage->FillAmount(), 0.99f) << "the countdown starts again from full";

  // The moment of the grant is worked back from the image: a fill of 0.999 means 0.03 s have
  // passed since. Running to 29.9 s after it ends near level time 50, well past the 30 s at which
  // the first invisibility would have stopped.
  w.app.RunSeconds(restart + 29.9 - w.Now());
  EXPECT_TRUE(w.invisibility->IsInvisibility()) << "past the end of the first invisibility";
  EXPECT_EQ(LookOf(w.Worn()), Look::Transparent);
  // Moves from 29.9 to 30.1 s after the grant, just across the new end.
  w.app.RunSeconds(0.2);
  EXPECT_FALSE(w.invisibility->IsInvisibility());
}

TEST(PlayerInvisibility, ACostumeChangedWhileInvisibleStaysTransparentAndTheCountdownRunsOn) {
  InvisibilityWorld w;
  w.invisibility->TryEnableInvisibility();
  w.app.RunSeconds(10);
  const float fillBefore = w.timerImage->FillAmount();
  ASSERT_NEAR(fillBefore, 2.0f / 3, 0.01f);

  // As the player controller does on a costume change.
  w.holder->SpawnCostume(content::FindCostume("Costume_Ninja"));
  Costume& ninja = w.Worn();
  ASSERT_EQ(LookOf(ninja), Look::Opaque) << "a new costume comes with its own materials";
  // The new changer has to be handed over before the update below, which applies the transparent
  // look to the costume now worn.
  w.invisibility->SetMaterialsChanger(ninja.MaterialsChanger());
  ASSERT_TRUE(w.invisibility->IsInvisibility());
  w.invisibility->UpdateInvisibility();
  EXPECT_EQ(LookOf(ninja), Look::Transparent);

  w.app.RunFrames(2);  // the old costume is gone now
  // Two frames have passed, so the fill must be strictly lower; a restart would have put it back
  // near 1.
  EXPECT_LT(w.timerImage->FillAmount(), fillBefore) << "the countdown was not restarted";
  EXPECT_TRUE(w.timerImage->IsEnabled());
  EXPECT_TRUE(w.health->IsGodMod());
  // Brings the total to about 30.1 s since the start. Had the costume change restarted the time at
  // 10 s, the player would stay invisible until 40 s.
  w.app.RunSeconds(20.1);
  EXPECT_FALSE(w.invisibility->IsInvisibility()) << "it ends when the first costume's would have";
  EXPECT_EQ(LookOf(ninja), Look::Opaque) << "the new costume gets its default materials back";
}

}  // namespace
}  // namespace feedback_test
