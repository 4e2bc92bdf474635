/*
 * Runs the real player in a small level with its feedback pieces attached and checks what appears
 * around a hit, a death and a respawn. The fixture registers a scene whose builder fills in the
 * rig, the interface and the enemy, then loads it and lets some frames pass. The tests hurt the
 * player through its health component and read the colours of the image and the text back from the
 * interface.
 */
#include <gtest/gtest.h>

#include "content/feedback/player_feedback.h"
#include "content/layers.h"
#include "content/player/player_template.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/fail_screen.h"
#include "game/player/player.h"
#include "game/player/player_damage_view.h"
#include "game/player/player_invisibility.h"
#include "game/ui/image_timer_view.h"

namespace feedback_test {
namespace {

// The real player on a walled floor, with the feedback pieces added as a level adds them, and an
// enemy identity to hit it with.
class PlayerFeedbackWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    content::Layers::Install(app);
    // Runs during the load below; until then the rig, the interface and the enemy pointer are
    // empty. The interface needs the canvas of the player's rig and the feedback needs both, which
    // fixes the order of the calls.
    app.Scenes().Register(1, "Feedback", [this](engine::Scene& s) {
      content::BuildWalledFloor(s, 40, 3);
      auto& camera = content::BuildMainCamera(s, {0, 3, -16}, {0, 1, -10});
      content::BuildSceneServices(s);
      rig = content::BuildPlayer(s, camera.GetComponent<engine::Camera>(), {0, 0, -10}, 0);
      ui = content::BuildFeedbackInterface(s, *rig.ui.canvas);
      content::AddPlayerFeedback(*rig.player, ui);
      engine::GameObject& enemyObject = s.CreateObject("Enemy");
      // Six units from the player along x, with the same y and z, so the direction to the enemy is
      // purely +x.
      enemyObject.GetTransform().SetPosition({6, 0, -10});
      enemy = &enemyObject.AddComponent<Kelvane::CharacterInfo>();
    });
    app.LoadSceneNow(1);
    app.RunFrames(10);
  }
  PlayerHealth& Health() { return *rig.player->GetComponent<PlayerHealth>(); }
  void Kill() { Health().TryTakeDamage(*enemy, Health().CurrentHealth() + 1); }
  float TextAlpha() const { return ui.failText->GetColor().a; }

  engine::Application app;
  content::PlayerRig rig;
  content::FeedbackInterface ui;
  // Belongs to an object of the loaded scene, so it is valid only as long as that scene is.
  Kelvane::CharacterInfo* enemy = nullptr;
};

TEST_F(PlayerFeedbackWorld, TheInterfaceStartsClearAndThePlayerCarriesItsFeedback) {
  ASSERT_NE(ui.damageImage, nullptr);
  ASSERT_NE(ui.invisibilityTimer, nullptr);
  EXPECT_FLOAT_EQ(ui.damageImage->GetColor().a, 0.0f) << "no flash before a hit";
  EXPECT_FLOAT_EQ(TextAlpha(), 0.0f) << "no fail text while alive";
  EXPECT_EQ(ui.failText->GetText(), content::FAIL_TEXT);
  EXPECT_FALSE(ui.invisibilityTimer->InvisibilityTimerImage()->IsEnabled());
  EXPECT_NE(rig.player->GetComponent<Kelvane::Player::PlayerInvisibility>(), nullptr);
  EXPECT_NE(rig.player->GetComponent<Kelvane::Player::PlayerDamageView>(), nullptr);
  EXPECT_NE(ui.failText->GetComponent<Kelvane::FailScreen>(), nullptr);

  engine::Transform* effect = rig.player->GetTransform().Find("HitEffect");
  ASSERT_NE(effect, nullptr);
  // The enemy stands at +x, so the effect is expected 0.5 towards it and 1 above the player's
  // origin.
  Health().TryTakeDamage(*enemy, 5);
  EXPECT_GT(ui.damageImage->GetColor().a, 0.0f) << "a real hit flashes";
  EXPECT_EQ(effect->Object().GetComponent<engine::ParticleEffect>()->PlayCount(), 1);
  const engine::Vector3 toEffect = effect->Position() - rig.player->GetTransform().Position();
  EXPECT_NEAR(toEffect.x, 0.5f, 0.01f) << "on the enemy's side";
  EXPECT_NEAR(toEffect.y, 1.0f, 0.01f);
}

TEST_F(PlayerFeedbackWorld, TheFailTextFadesInAtDeathAndIsGoneFromTheRespawnOn) {
  // A second round shows that hiding the text at the first respawn does not keep it from fading in
  // at the next death.
  for (int death = 1; death <= 2; ++death) {
    SCOPED_TRACE(death);
    int respawns = 0;
    const auto id = rig.player->OnRespawn.AddListener([&] { ++respawns; });
    Kill();
    ASSERT_TRUE(rig.player->IsDead());
    float highest = 0;
    int frames = 0;
    // The limit keeps a missing respawn from looping forever; the assertion after the loop reports
    // it.
    while (respawns == 0 && frames < 120) {
      app.RunFrames(1);
      ++frames;
      // The frame in which the respawn comes is left out, as the text is already hidden by its
      // end.
      if (respawns == 0) highest = std::max(highest, TextAlpha());
    }
    // The handler refers to a counter local to this round, so it has to go before the counter
    // does; the next round adds its own.
    rig.player->OnRespawn.RemoveListener(id);
    ASSERT_EQ(respawns, 1);
    EXPECT_GT(highest, 0.9f) << "faded in over the second before the respawn";
    EXPECT_FLOAT_EQ(TextAlpha(), 0.0f) << "hidden at once when the respawn begins";
    // The fade-in ends about when the respawn comes; what is left of it must not bring the text back.
    for (int i = 0; i < 30; ++i) {
      app.RunFrames(1);
      ASSERT_FLOAT_EQ(TextAlpha(), 0.0f) << "frame " << i << " after the respawn";
    }
    // More time for the player to recover, so that the next round can kill it again.
    app.RunFrames(30);
  }
}

}  // namespace
}  // namespace feedback_test
