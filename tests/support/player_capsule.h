#pragma once
// The moving body of a stand-in player in game tests: the capsule the player template gives it.
#include "content/layers.h"
#include "content/player/player_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_mover.h"

namespace test_support {

inline engine::CharacterMover& AddPlayerCapsule(engine::GameObject& player, engine::Vector3 position) {
  player.SetLayer(content::Layers::PLAYER);
  player.GetTransform().SetPosition(position);
  auto& mover = player.AddComponent<engine::CharacterMover>();
  mover.SetRadius(content::PLAYER_RADIUS);
  mover.SetHeight(content::PLAYER_HEIGHT);
  mover.SetCenter({0, content::PLAYER_HEIGHT * 0.5f, 0});
  return mover;
}

}  // namespace test_support
