/*
 * Sets the application's time scale to 0 or 1; one Unpause undoes any number of Pauses.
 */
#include "game/core/game_pause.h"

#include "engine/core/application.h"

namespace Kelvane::Core {

void GamePause::Pause() { engine::Application::Current().GetTime().SetTimeScale(0); }
void GamePause::Unpause() { engine::Application::Current().GetTime().SetTimeScale(1); }

}  // namespace Kelvane::Core
