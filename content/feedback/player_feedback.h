#pragma once

namespace engine {
class Canvas;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace Kelvane::Player {
class Player;
}
namespace Kelvane::UI {
class ImageTimerView;
}

namespace content {

// The feedback pieces of the in-level screen interface.
struct FeedbackInterface {
  // "DamageFlash": a full-screen red tint, faded out between hits.
  engine::Image* damageImage = nullptr;
  // "FailText": the centred text shown while the player is dead (alpha 0 until then).
  engine::Text* failText = nullptr;
  // "InvisibilityTimer": the invisibility countdown under the speed-up one (hidden until used).
  Kelvane::UI::ImageTimerView* invisibilityTimer = nullptr;
};

inline constexpr const char* FAIL_TEXT = "You died";

// Builds the damage flash, the fail text and the invisibility countdown on the player's interface
// canvas. The flash lies under the stick and the buttons.
FeedbackInterface BuildFeedbackInterface(engine::Scene& scene, engine::Canvas& canvas);

// Gives the player its invisibility (with the countdown) and its damage view (with a hit effect
// "HitEffect" under the player), and puts the fail screen on the fail text, following `player`.
void AddPlayerFeedback(Kelvane::Player::Player& player, const FeedbackInterface& ui);

}  // namespace content
