/*
 * Ties a timer's end to StopGame for as long as the component is enabled. The tie is held in
 * _timerEnd, which Unsubscribe releases. StopGame skips a button or input that is not set.
 */
#include "game/core/level_with_timer.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/core/level_timer.h"

namespace Kelvane::Core {

void LevelWithTimer::SetTimer(LevelTimer* timer) {
  const bool listening = IsActiveAndEnabled();
  // The old timer's handler is released before the switch, so that only the new timer can stop the
  // level.
  Unsubscribe();
  _timer.Reset(timer);
  if (listening) Subscribe();
}

void LevelWithTimer::SetPlayerInput(IMoveInputSwitch* playerInput) { _playerInput.Reset(playerInput); }

void LevelWithTimer::SetMainMenuButton(engine::Button* button) { _mainMenuButton.Reset(button); }

void LevelWithTimer::Enabled() { Subscribe(); }

void LevelWithTimer::Disabled() { Unsubscribe(); }

void LevelWithTimer::Subscribe() {
  if (LevelTimer* timer = _timer.Get()) { _timerEnd = timer->OnTimerEnd.Connect(this, &LevelWithTimer::StopGame); }
}

void LevelWithTimer::Unsubscribe() { _timerEnd.Release(); }

void LevelWithTimer::StopGame() {
  if (engine::Button* button = _mainMenuButton.Get()) button->Object().SetActive(false);
  if (IMoveInputSwitch* input = _playerInput.Get()) input->DisableMoveInput();
}

}  // namespace Kelvane::Core
