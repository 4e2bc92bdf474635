#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/gates/i_invisibility.h"

class PlayerHealth;

namespace Kelvane::UI {
class ImageTimerView;
}

namespace Kelvane::Player {

class PlayerMaterialsChanger;

// The timed invisibility an invisibility gate grants: the costume worn turns transparent, the
// health takes no hits and a countdown image shows the time left. The first one of a level is
// free, every later one comes only with a rewarded advertisement. Times are on the level clock.
class PlayerInvisibility : public engine::Component, public IInvisibility {
 public:
  static constexpr const char* REWARD_PLACEMENT = "invisibility";

  // Scene settings: the countdown, and seconds an invisibility lasts.
  void SetTimerView(UI::ImageTimerView* timerView);
  void SetInvisibilityTime(float seconds) { _invisibilityTime = seconds; }
  float InvisibilityTime() const { return _invisibilityTime; }

  // Called once by the player controller at creation.
  void Initialize(::PlayerHealth* health);
  // The worn costume's changer; called at creation and again on every costume change.
  void SetMaterialsChanger(PlayerMaterialsChanger* materialsChanger);
  // Puts the transparent materials on the current costume again (after a costume change).
  void UpdateInvisibility();

  void TryEnableInvisibility() override;
  bool IsInvisibility() const { return _isInvisibility; }

 protected:
  void FrameStep() override;

 private:
  void EnableInvisibility();
  void DisableInvisibility();
  double Now() const;

  engine::Handle<UI::ImageTimerView> _timerView;
  float _invisibilityTime = 30.0f;

  engine::Handle<PlayerMaterialsChanger> _currentMaterialsChanger;
  engine::Handle<::PlayerHealth> _health;
  // Level-clock seconds at which the current invisibility began and at which it ends.
  double _lastTimeToEndInvisibility = 0;
  double _timeToEndInvisibility = 0;
  bool _isFirstInvisibility = true;
  bool _isInvisibility = false;
};

}  // namespace Kelvane::Player
