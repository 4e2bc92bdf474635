/*
 * Checks the feedback a hero gives when hit: a screen flash that fades out and an effect placed
 * toward the attacker. A hit enters through the health component, and the damage view, which
 * listens to it, sets the image's alpha and plays the effect within the same call. Frames are
 * needed only for the fade. The tests therefore read the state right after a hit for the start of
 * the flash, and after running frames for its course.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/player_damage_view.h"

namespace feedback_test {
namespace {

using engine::Vector3;

constexpr Vector3 HERO_POSITION{2, 0, -3};
// The alpha is below 1, so a flash that went to full opacity instead of the image's own alpha
// would be noticed.
constexpr engine::Color FLASH{0.9f, 0.1f, 0.1f, 0.6f};
constexpr float FRAME = 1.0f / 60;

// A hero with its health and damage view (flash image on a screen canvas, hit effect under the
// hero), and an attacker identity the tests move around before each hit.
class DamageViewWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Scenes().Register(1, "DamageView", [this](engine::Scene& s) {
      engine::GameObject& ui = s.CreateObject("Interface");
      ui.AddComponent<engine::Canvas>();
      image = &s.CreateObject("DamageFlash", &ui.GetTransform()).AddComponent<engine::Image>();
      image->SetColor(FLASH);

      engine::GameObject& hero = s.CreateObject("Hero");
      hero.GetTransform().SetPosition(HERO_POSITION);
      heroInfo = &hero.AddComponent<Kelvane::CharacterInfo>();
      health = &hero.AddComponent<PlayerHealth>();
      effect = &s.CreateObject("HitEffect", &hero.GetTransform()).AddComponent<engine::ParticleEffect>();
      view = &hero.AddComponent<Kelvane::Player::PlayerDamageView>();
      view->SetDamageImage(image);
      view->SetHitEffect(effect);
      view->SetAnimEase(engine::Ease::Linear);

      attacker = &s.CreateObject("Attacker").AddComponent<Kelvane::CharacterInfo>();
    });
    app.LoadSceneNow(1);
    // Hits here cost 1 point, so with this much health the hero outlives every test.
    health->SetStartHealth(10000);
    health->Initialize(*heroInfo);
    app.RunFrames(1);
  }

  // The attacker must be moved before the hit, since the effect's direction is worked out from its
  // position at that moment.
  void HitFrom(Vector3 attackerPosition) {
    attacker->GetTransform().SetPosition(attackerPosition);
    health->TryTakeDamage(*attacker, 1);
  }
  float Alpha() const { return image->GetColor().a; }
  Vector3 EffectPosition() const { return effect->GetTransform().Position(); }

  engine::Application app;
  engine::Image* image = nullptr;
  engine::ParticleEffect* effect = nullptr;
  Kelvane::CharacterInfo* heroInfo = nullptr;
  Kelvane::CharacterInfo* attacker = nullptr;
  PlayerHealth* health = nullptr;
  Kelvane::Player::PlayerDamageView* view = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(DamageViewWorld, TheFlashIsClearUntilAHitAndKeepsItsColour) {
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  // Puts the alpha back before comparing, which shows that the view cleared the alpha alone and
  // left red, green and blue as set.
  EXPECT_EQ(image->GetColor().WithAlpha(FLASH.a), FLASH);
  HitFrom(HERO_POSITION + Vector3{3, 0, 0});
  EXPECT_EQ(image->GetColor(), FLASH) << "a hit shows the flash at full strength at once";
  EXPECT_EQ(effect->PlayCount(), 1);
}

// The effect goes 1 above the hero plus 0.5 along the unit direction to the attacker. For an
// offset of (3, 4, 0), of length 5, that is (0.3, 0.4, 0) plus 1 up, or (0.3, 1.4, 0). An offset
// too short to give a direction adds nothing.
TEST_F(DamageViewWorld, TheHitEffectPlaysAboveThePlayerTowardTheAttacker) {
  struct Case {
    const char* name;
    Vector3 attackerOffset;
    Vector3 expectedOffset;  // from the hero's position
  };
  const Case cases[] = {
      {"attacker to the right", {4, 0, 0}, {0.5f, 1, 0}},
      {"attacker behind", {0, 0, -7}, {0, 1, -0.5f}},
      {"attacker high up to the side: the direction keeps its height", {3, 4, 0}, {0.3f, 1.4f, 0}},
      {"attacker on the player's position", {0, 0, 0}, {0, 1, 0}},
      {"attacker within 0.00001 of it", {0.000005f, 0, 0}, {0, 1, 0}},
  };
  int plays = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitFrom(HERO_POSITION + c.attackerOffset);
    ExpectNear(EffectPosition(), HERO_POSITION + c.expectedOffset);
    EXPECT_EQ(effect->PlayCount(), ++plays);
    // Half a second is twice the fade time, so the next case starts with a clear image.
    app.RunFrames(30);
  }
}

TEST_F(DamageViewWorld, ASecondHitWithinTheFadeRestartsTheFlashAndMovesTheEffect) {
  HitFrom(HERO_POSITION + Vector3{5, 0, 0});
  app.RunFrames(7);  // about 0.1 s
  const float faded = Alpha();
  EXPECT_GT(faded, 0.0f);
  // Seven frames of a linear 0.25 s fade leave about 53% of the alpha, well below the 80% limit.
  EXPECT_LT(faded, FLASH.a * 0.8f);

  HitFrom(HERO_POSITION + Vector3{0, 0, 5});
  EXPECT_FLOAT_EQ(Alpha(), FLASH.a) << "back to full strength at once";
  ExpectNear(EffectPosition(), HERO_POSITION + Vector3{0, 1, 0.5f});

  // The first fade would have ended 0.25 s after the first hit; the restarted one runs its own
  // 0.25 s from the second, falling all the way.
  float last = Alpha();
  int frames = 0;
  // The frame limit keeps a flash that never clears from hanging the test.
  while (Alpha() > 0 && frames < 60) {
    app.RunFrames(1);
    ++frames;
    // Two fades writing to the same image could make the alpha jump back up, so it may not rise
    // from one frame to the next.
    EXPECT_LE(Alpha(), last) << "frame " << frames;
    last = Alpha();
  }
  // A full fade takes 15 frames. Had the first one gone on, it would have ended about 8 frames
  // after the second hit, outside the tolerance of 1.5.
  EXPECT_NEAR(frames * FRAME, 0.25f, 1.5f * FRAME) << "the flash fades out over 0.25 s from the second hit";
  app.RunFrames(10);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the first fade left nothing behind";
}

TEST_F(DamageViewWorld, HitsThatAreNotTakenOrNotWatchedShowNothing) {
  struct Case {
    const char* name;
    bool godMode;
    bool viewEnabled;
  };
  const Case cases[] = {
      {"god mode: the health ignores the hit", true, true},
      {"damage view disabled: it no longer listens", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.godMode) health->EnableGodMod();
    view->SetEnabled(c.viewEnabled);
    // The play count runs on through the test, so it is compared with its value just before the
    // hit.
    const int64_t plays = effect->PlayCount();
    HitFrom(HERO_POSITION + Vector3{2, 0, 0});
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(effect->PlayCount(), plays);
    // Both switches are put back so that a case tests only its own: in the second the health does
    // take the hit, and only the view is off.
    health->DisableGodMod();
    view->SetEnabled(true);
  }
  HitFrom(HERO_POSITION + Vector3{2, 0, 0});
  EXPECT_FLOAT_EQ(Alpha(), FLASH.a) << "enabled again, it shows the next hit";
}

}  // namespace
}  // namespace feedback_test
