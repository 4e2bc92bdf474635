/*
 * Counts _timer down by each frame's delta, passes the value to the view and raises OnTimerEnd
 * when it runs out.
 */
#include "game/core/level_timer.h"

#include "engine/core/application.h"
#include "game/core/level_timer_view.h"

namespace Kelvane::Core {

void LevelTimer::Created() { _view.Reset(GetComponent<LevelTimerView>()); }

void LevelTimer::BeforeFirstFrame() {
  _timer = _levelTime;
  if (LevelTimerView* view = _view.Get()) view->UpdateView(static_cast<float>(_timer));
}

void LevelTimer::FrameStep() {
  // After the end every frame returns here, which keeps OnTimerEnd to a single raise.
  if (!engine::Time::IsLater(_timer, 0)) return;
  _timer -= App().GetTime().DeltaSeconds();
  LevelTimerView* view = _view.Get();
  if (view) view->UpdateView(static_cast<float>(_timer));
  if (engine::Time::IsLater(_timer, 0)) return;
  if (view) view->Hide();
  OnTimerEnd.Raise();
}

}  // namespace Kelvane::Core
