/*
 * Counts down game time while active and pays each time the countdown runs out, then starts it
 * again. StartTimer and StopTimer switch the active flag and the view together, and FrameStep does
 * nothing until the timer is started. The view is optional: payouts go on without it.
 */
#include "game/match/flag_money_sender_by_time.h"

#include "engine/core/application.h"
#include "engine/render/particle_effect.h"
#include "game/economy/wallet.h"
#include "game/match/flag_money_sender_by_time_view.h"
#include "game/popups/pop_up.h"

namespace Kelvane {

void FlagMoneySenderByTime::SetConfettiEffect(engine::ParticleEffect* effect) { _confettiEffect.Reset(effect); }

void FlagMoneySenderByTime::Created() { _view.Reset(GetComponent<FlagMoneySenderByTimeView>()); }

FlagMoneySenderByTimeView* FlagMoneySenderByTime::View() {
  if (!_view) _view.Reset(GetComponent<FlagMoneySenderByTimeView>());
  return _view.Get();
}

void FlagMoneySenderByTime::StartTimer() {
  if (FlagMoneySenderByTimeView* view = View()) {
    view->Show();
    view->UpdateView(_capturedTimeForGetMoney);
  }
  _isActive = true;
  _timer = _capturedTimeForGetMoney;
}

void FlagMoneySenderByTime::StopTimer() {
  if (FlagMoneySenderByTimeView* view = View()) view->Hide();
  _isActive = false;
}

void FlagMoneySenderByTime::FrameStep() {
  if (!_isActive) return;
  _timer -= App().GetTime().DeltaSeconds();
  // At most one payout per frame, however long the frame was. With 0.02 seconds left and a frame
  // of 0.05, the timer reaches -0.03, SendMoney pays and resets it to 30, and the view below
  // already shows 30.
  if (!engine::Time::IsLater(_timer, 0)) SendMoney();
  if (FlagMoneySenderByTimeView* view = View()) view->UpdateView(_timer);
}

void FlagMoneySenderByTime::SendMoney() {
  if (engine::ParticleEffect* confetti = _confettiEffect.Get()) confetti->Play();
  Wallet::AddMoneyByCaptureFlag();
  PopUps::PopUp::ShowMoneyByCapturedFlag(GetTransform().Position());
  // A fresh full interval: time past the due moment is not carried over.
  _timer = _capturedTimeForGetMoney;
  OnMoneySent.Raise();
}

}  // namespace Kelvane
