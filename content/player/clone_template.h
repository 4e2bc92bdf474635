#pragma once

namespace engine {
class Template;
}

namespace content {

// Life-timer height above a clone's feet (world units): over its head.
inline constexpr float CLONE_TIMER_HEIGHT = 2.3f;

// A clone of the player ("Clone", on the player-group layer): a navigation agent of the player's
// size, its life timer, its identity, a costume holder that puts on the player's default costume,
// an attacker without finder or sounds carrying its own hidden model of every weapon kind, a
// jump holding its animator, and the PlayerClone. The clones controller dresses and arms it.
const engine::Template& CloneTemplate();

}  // namespace content
