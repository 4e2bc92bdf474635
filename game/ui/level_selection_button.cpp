#include "game/ui/level_selection_button.h"

namespace Kelvane::UI {

void LevelSelectionButton::FrameStep() {
  // The flags stay set: the load replaces the scene, and with it this button.
  if (_isWaitingForLoading && _isLoadRequested) OnLevelSelection.Raise();
}

}  // namespace Kelvane::UI
