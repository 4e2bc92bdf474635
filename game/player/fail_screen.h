#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"
#include "engine/tween/tween.h"

namespace engine {
class Text;
}

namespace Kelvane {

namespace Player {
class Player;
}

// The text that fades in when the player dies and disappears when it respawns.
class FailScreen : public engine::Component {
 public:
  // Scene settings: the player followed, the text, and the fade-in's seconds and curve.
  void SetPlayer(Player::Player* player);
  void SetFailText(engine::Text* text);
  void SetShowDuration(float seconds) { _showDuration = seconds; }
  void SetShowEase(engine::Ease ease) { _showEase = ease; }

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void Show();
  void Hide();

  engine::Handle<Player::Player> _player;
  engine::Handle<engine::Text> _failText;
  float _showDuration = 1.0f;
  engine::Ease _showEase = engine::Ease::Flash;

  engine::Tween _fadeTween;
  // The handlers on the player's events, while enabled.
  engine::Connections _playerHandlers;
};

}  // namespace Kelvane
