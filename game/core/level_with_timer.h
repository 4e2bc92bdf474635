#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/core/i_move_input_switch.h"

namespace engine {
class Button;
}

namespace Kelvane::Core {

class LevelTimer;

// Stops the timed level when its timer ends: the main-menu button goes away and the player's
// movement input is switched off.
class LevelWithTimer : public engine::Component {
 public:
  // Scene settings.
  void SetTimer(LevelTimer* timer);
  void SetPlayerInput(IMoveInputSwitch* playerInput);
  void SetMainMenuButton(engine::Button* button);

  void StopGame();

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void Subscribe();
  void Unsubscribe();

  engine::Handle<LevelTimer> _timer;
  engine::Handle<IMoveInputSwitch> _playerInput;
  engine::Handle<engine::Button> _mainMenuButton;
  // The handler on the timer's OnTimerEnd, while enabled.
  engine::ScopedConnection _timerEnd;
};

}  // namespace Kelvane::Core
