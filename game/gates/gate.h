#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/gates/i_reward_zone.h"

namespace engine {
class RectMask;
}

namespace Kelvane::Gates {

// A frame on the map that grants the character running through it one thing. It is also a reward
// zone: free (granted at entry by the player's stay timer) until it has granted once, after that
// the timer grants it only after a full stay. Whether a grant costs an advertisement is the
// receiver's own decision. A gate set to cool down goes unready for COOLDOWN seconds of level
// clock after each paid request of its kind, once it has granted before; the mask over its sign
// fills meanwhile (only its top padding moves).
class Gate : public engine::Component, public IRewardZone {
 public:
  // Seconds of level clock a cooling gate stays unready.
  static constexpr float COOLDOWN = 3.0f;

  // Scene settings.
  void SetViewMask(engine::RectMask* mask);
  // Top padding of the mask at the start of a cooldown and at its end (and at rest).
  void SetMaskValues(float minValue, float maxValue) {
    _minMaskValue = minValue;
    _maxMaskValue = maxValue;
  }
  // The "ad" badge; it stays as the scene leaves it (hidden) until ShowView.
  void SetAdsView(engine::GameObject* adsView);
  void SetIsHasDelay(bool isHasDelay) { _isHasDelay = isHasDelay; }

  engine::RectMask* ViewMask() const;
  float MinMaskValue() const { return _minMaskValue; }
  float MaxMaskValue() const { return _maxMaskValue; }
  engine::GameObject* AdsView() const;
  bool IsHasDelay() const { return _isHasDelay; }
  // False while cooling down.
  bool IsGateReady() const { return _isGateReady; }
  // Level-clock time the current (or last) cooldown ends.
  double CooldownEndTime() const { return _nexTimeToGetCostume; }

  // IRewardZone: free until the gate has granted once. Each kind of gate grants its own reward;
  // a gate shows no stay progress.
  bool IsFreeReward() const final { return _isFirstTime; }
  void GetReward() override = 0;
  void StartProcessGettingReward() final {}
  void ProcessGettingReward(float normalizedTime) final { (void)normalizedTime; }
  void StopProcessGettingReward() final {}

  // Shows the "ad" badge.
  void ShowView();

  // Raised each time the gate has granted its reward.
  engine::Event<> OnTriggered;
  // For observers (the simulator's trace): a cooldown began, and it ended.
  engine::Event<> OnCooldownStarted;
  engine::Event<> OnCooldownEnded;

 protected:
  void FrameStep() override;

  // Starts a cooldown, if this gate cools down and has granted before: the handler the clone and
  // drone gates subscribe to their receiver's event.
  void ResetGate();
  // Raises OnTriggered, then the gate is no longer first-time.
  void OnGateTriggered();

 private:
  void SetTopPadding(float top);
  double Now() const;

  engine::Handle<engine::RectMask> _viewMask;
  float _minMaskValue = 0;
  float _maxMaskValue = 0;
  engine::Handle<engine::GameObject> _adsView;
  bool _isHasDelay = false;

  double _lastTimeGettingCostume = 0;
  double _nexTimeToGetCostume = 0;
  bool _isGateReady = true;
  bool _isFirstTime = true;
};

}  // namespace Kelvane::Gates
