/*
 * Keeps a timed invisibility as a start and an end time on the level clock. TryEnableInvisibility
 * reaches EnableInvisibility directly the first time and from the reward callback later; that call
 * switches health protection, materials and countdown together, and FrameStep draws the time left
 * until DisableInvisibility undoes all three.
 */
#include "game/player/player_invisibility.h"

#include "engine/core/application.h"
#include "engine/math/mathf.h"
#include "game/combat/player_health.h"
#include "game/player/player_materials_changer.h"
#include "game/services/ad_manager.h"
#include "game/ui/image_timer_view.h"

namespace Kelvane::Player {

void PlayerInvisibility::SetTimerView(UI::ImageTimerView* timerView) { _timerView.Reset(timerView); }

void PlayerInvisibility::Initialize(::PlayerHealth* health) { _health.Reset(health); }

// Only the target is replaced here: no materials are touched on either costume, so a change during
// an invisibility needs UpdateInvisibility afterwards.
void PlayerInvisibility::SetMaterialsChanger(PlayerMaterialsChanger* materialsChanger) {
  _currentMaterialsChanger.Reset(materialsChanger);
}

void PlayerInvisibility::UpdateInvisibility() {
  if (PlayerMaterialsChanger* changer = _currentMaterialsChanger.Get()) changer->SetTransparentMaterials();
}

double PlayerInvisibility::Now() const { return App().GetTime().LevelTime(); }

void PlayerInvisibility::TryEnableInvisibility() {
  if (_isFirstInvisibility) {
    EnableInvisibility();
    _isFirstInvisibility = false;
    return;
  }
  // The reward may come after this component is gone (a scene load during the advertisement).
  engine::Handle<PlayerInvisibility> self(this);
  AdManager::TryShowRewardedAd(REWARD_PLACEMENT, [self] {
    if (PlayerInvisibility* invisibility = self.Get()) invisibility->EnableInvisibility();
  });
}

void PlayerInvisibility::EnableInvisibility() {
  if (::PlayerHealth* health = _health.Get()) health->EnableGodMod();
  UpdateInvisibility();
  if (UI::ImageTimerView* view = _timerView.Get()) view->Show();
  _isInvisibility = true;
  _lastTimeToEndInvisibility = Now();
  // A grant during a running invisibility restarts the full time instead of adding to it: at 30 s,
  // grants at 100 and 110 end at 140, not 160.
  _timeToEndInvisibility = _lastTimeToEndInvisibility + _invisibilityTime;
}

void PlayerInvisibility::DisableInvisibility() {
  if (PlayerMaterialsChanger* changer = _currentMaterialsChanger.Get()) changer->SetDefaultMaterials();
  if (UI::ImageTimerView* view = _timerView.Get()) view->Hide();
  if (::PlayerHealth* health = _health.Get()) health->DisableGodMod();
  _isInvisibility = false;
}

void PlayerInvisibility::FrameStep() {
  if (!_isInvisibility) return;
  const double now = Now();
  // Start minus end is negative, and so is now minus end until the time is up, which makes the
  // quotient positive: from 100 to 130, at 107.5, -22.5 / -30 gives 0.75.
  const double span = _lastTimeToEndInvisibility - _timeToEndInvisibility;
  // Falls from 1 at the start to 0 at the end.
  const float fill =
      span == 0 ? 0.0f : engine::Mathf::Clamp01(static_cast<float>((now - _timeToEndInvisibility) / span));
  if (UI::ImageTimerView* view = _timerView.Get()) view->UpdateView(fill);
  if (engine::Time::IsLater(now, _timeToEndInvisibility)) DisableInvisibility();
}

}  // namespace Kelvane::Player
