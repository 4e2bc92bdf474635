#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Kelvane::UI {

// A main-menu level button that loads its level only once start-up allows it: a tap made
// before is remembered and acted upon as soon as loading is allowed, without another tap.
class LevelSelectionButton : public engine::Component {
 public:
  // Bound in the scene to the button's tap.
  void StartWaitingForLoad() { _isWaitingForLoading = true; }
  // Called by start-up once levels may load.
  void RequestLoad() { _isLoadRequested = true; }
  bool IsWaitingForLoading() const { return _isWaitingForLoading; }
  bool IsLoadRequested() const { return _isLoadRequested; }

  // Bound in the scene to the load operation of the button's level.
  engine::Event<> OnLevelSelection;

 protected:
  void FrameStep() override;

 private:
  bool _isWaitingForLoading = false;
  bool _isLoadRequested = false;
};

}  // namespace Kelvane::UI
