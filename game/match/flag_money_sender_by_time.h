#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace engine {
class ParticleEffect;
}

namespace Kelvane {

class FlagMoneySenderByTimeView;

// While the player's team holds its flag, pays the flag money into the wallet at a fixed
// interval of game time, with confetti and a money pop-up at this object, and shows the seconds
// left in its view (found beside it). Started and stopped only by the flag.
class FlagMoneySenderByTime : public engine::Component {
 public:
  static constexpr float DEFAULT_CAPTURED_TIME_FOR_GET_MONEY = 30.0f;

  // Scene settings: seconds between two payouts, and the effect played at each.
  float CapturedTimeForGetMoney() const { return _capturedTimeForGetMoney; }
  void SetCapturedTimeForGetMoney(float seconds) { _capturedTimeForGetMoney = seconds; }
  void SetConfettiEffect(engine::ParticleEffect* effect);
  engine::ParticleEffect* ConfettiEffect() const { return _confettiEffect.Get(); }

  // Shows the view and restarts the full interval.
  void StartTimer();
  void StopTimer();
  bool IsActive() const { return _isActive; }
  // Seconds left to the next payout.
  float Timer() const { return static_cast<float>(_timer); }

  // For observers (the simulator's trace): a payout was made, after the wallet was paid.
  engine::Event<> OnMoneySent;

 protected:
  void Created() override;
  void FrameStep() override;

 private:
  FlagMoneySenderByTimeView* View();
  void SendMoney();

  float _capturedTimeForGetMoney = DEFAULT_CAPTURED_TIME_FOR_GET_MONEY;
  engine::Handle<engine::ParticleEffect> _confettiEffect;
  engine::Handle<FlagMoneySenderByTimeView> _view;
  double _timer = 0;
  bool _isActive = false;
};

}  // namespace Kelvane
