#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/time.h"

namespace Kelvane::Core {

class LevelTimerView;

// The timed level's countdown, in game time (it stands still at time scale 0). It starts at the
// first frame, shows the time left on the LevelTimerView beside it every frame and, on the frame
// the time runs out, hides the label and raises OnTimerEnd, once. A level time of 0 or less never
// counts and never ends.
class LevelTimer : public engine::Component {
 public:
  static constexpr float DEFAULT_LEVEL_TIME = 300.0f;

  // Scene setting: length of the level, seconds.
  void SetLevelTime(float seconds) { _levelTime = seconds; }
  float LevelTime() const { return _levelTime; }

  // Seconds left; 0 until the first frame.
  float TimeLeft() const { return static_cast<float>(_timer); }
  // Time is left.
  bool IsActive() const { return engine::Time::IsLater(_timer, 0); }
  LevelTimerView* View() const { return _view.Get(); }

  // Raised once, on the frame the time runs out.
  engine::Event<> OnTimerEnd;

 protected:
  void Created() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  engine::Handle<LevelTimerView> _view;
  float _levelTime = DEFAULT_LEVEL_TIME;
  // Kept in double so five minutes of 1/60 s frames end on the frame that makes them whole.
  double _timer = 0;
};

}  // namespace Kelvane::Core
