/*
 * Builds a level-like scene around the real player and lets it settle before a test body starts.
 * Loading the scene runs the registered builder, which fills `rig` and `enemy`, so the accessors
 * work only after SetUp. The application owns the scene those pointers lead into.
 */
#pragma once
#include <gtest/gtest.h>

#include "content/layers.h"
#include "content/player/player_template.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/player.h"

// A walled floor with the real player, its interface and cameras, as a level has them.
struct PlayerFixture : ::testing::Test {
  engine::Application app;
  content::PlayerRig rig;
  Kelvane::CharacterInfo* enemy = nullptr;

  void SetUp() override {
    content::Layers::Install(app);
    app.Scenes().Register(1, "PlayerTest", [this](engine::Scene& s) {
      content::BuildWalledFloor(s, 40, 3);
      auto& camera = content::BuildMainCamera(s, {0, 3, -16}, {0, 1, -10});
      content::BuildSceneServices(s);
      rig = content::BuildPlayer(s, camera.GetComponent<engine::Camera>(), {0, 0, -10}, 0);
      enemy = &s.CreateObject("Enemy").AddComponent<Kelvane::CharacterInfo>();
      enemy->SetCharacterName("Enemy");
    });
    app.LoadSceneNow(1);
    app.RunFrames(10);  // settle on the ground
  }
  Kelvane::Player::Player& Player() { return *rig.player; }
  engine::Transform& Body() { return rig.player->GetTransform(); }
  // Takes the ordinary damage route with one point more than the current health, so the usual
  // reactions to a death follow. A hit that the health ignores, as in god mode, leaves the player
  // alive.
  void Kill() {
    auto* health = Player().GetComponent<PlayerHealth>();
    health->TryTakeDamage(*enemy, health->CurrentHealth() + 1);
  }
};
