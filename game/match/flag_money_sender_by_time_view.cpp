/*
 * Shows the countdown in two optional widgets, a label and an image, which are switched on and off
 * together. Only the label's text follows the time.
 */
#include "game/match/flag_money_sender_by_time_view.h"

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Kelvane {

void FlagMoneySenderByTimeView::SetTimerText(engine::Text* text) { _timerText.Reset(text); }

void FlagMoneySenderByTimeView::SetTimerImage(engine::Image* image) { _timerImage.Reset(image); }

void FlagMoneySenderByTimeView::Show() {
  if (engine::Text* text = _timerText.Get()) text->SetEnabled(true);
  if (engine::Image* image = _timerImage.Get()) image->SetEnabled(true);
}

void FlagMoneySenderByTimeView::Hide() {
  if (engine::Text* text = _timerText.Get()) text->SetEnabled(false);
  if (engine::Image* image = _timerImage.Get()) image->SetEnabled(false);
}

void FlagMoneySenderByTimeView::UpdateView(float time) {
  // Rounds to the nearest second rather than up: 29.6 reads 30, and 0.4 already reads 0 shortly
  // before the payout.
  if (engine::Text* text = _timerText.Get()) text->SetText(std::to_string(std::lround(time)));
}

}  // namespace Kelvane
