/*
 * Tracks a gate's first grant and its cooldown, and moves the sign's mask to match. A grant raises
 * OnTriggered and then clears the first-time flag, which ResetGate checks before starting a
 * cooldown. While the gate is unready, each frame sets the mask from the share of the cooldown
 * elapsed, until the end time has passed.
 */
#include "game/gates/gate.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/ui/rect_mask.h"

namespace Kelvane::Gates {

void Gate::SetViewMask(engine::RectMask* mask) { _viewMask.Reset(mask); }

engine::RectMask* Gate::ViewMask() const { return _viewMask.Get(); }

void Gate::SetAdsView(engine::GameObject* adsView) { _adsView.Reset(adsView); }

engine::GameObject* Gate::AdsView() const { return _adsView.Get(); }

double Gate::Now() const { return App().GetTime().LevelTime(); }

void Gate::ShowView() {
  if (engine::GameObject* view = _adsView.Get()) view->SetActive(true);
}

void Gate::OnGateTriggered() {
  // A handler may disable or destroy this gate; the flag is ours to clear all the same.
  engine::Handle<Gate> self(this);
  OnTriggered.Raise();
  // Cleared after the handlers, so during the first grant they still see a free reward and a
  // ResetGate call starts no cooldown.
  if (self) _isFirstTime = false;
}

void Gate::ResetGate() {
  if (!_isHasDelay || _isFirstTime) return;
  // A call during a cooldown starts it over from the current time.
  _isGateReady = false;
  _lastTimeGettingCostume = Now();
  _nexTimeToGetCostume = _lastTimeGettingCostume + COOLDOWN;
  SetTopPadding(_minMaskValue);
  OnCooldownStarted.Raise();
}

void Gate::FrameStep() {
  if (_isGateReady) return;
  const double now = Now();
  const double span = _nexTimeToGetCostume - _lastTimeGettingCostume;
  const float progress =
      span <= 0 ? 0.0f : static_cast<float>(std::clamp((now - _lastTimeGettingCostume) / span, 0.0, 1.0));
  // With mask values 0 and 100, 1.5 seconds into the 3 second cooldown give progress 0.5 and a
  // padding of 50.
  SetTopPadding(_minMaskValue + progress * (_maxMaskValue - _minMaskValue));
  if (engine::Time::IsLater(now, _nexTimeToGetCostume)) {
    SetTopPadding(_maxMaskValue);
    // Set before the event, so its listeners already find the gate ready.
    _isGateReady = true;
    OnCooldownEnded.Raise();
  }
}

void Gate::SetTopPadding(float top) {
  engine::RectMask* mask = _viewMask.Get();
  if (!mask) return;
  engine::RectMask::Padding padding = mask->GetPadding();
  padding.top = top;
  mask->SetPadding(padding);
}

}  // namespace Kelvane::Gates
