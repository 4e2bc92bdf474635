/*
 * Forwards show, hide and fill calls to one UI image, which is looked up through its handle on
 * each call; when the lookup gives null, the call does nothing.
 */
#include "game/player/player_group_member_timer_view.h"

#include "engine/ui/image.h"

namespace Kelvane::Player {

void PlayerGroupMemberTimerView::SetTimerImage(engine::Image* image) { _timerImage.Reset(image); }

void PlayerGroupMemberTimerView::Show() {
  if (engine::Image* image = _timerImage.Get()) image->SetEnabled(true);
}

void PlayerGroupMemberTimerView::Hide() {
  if (engine::Image* image = _timerImage.Get()) image->SetEnabled(false);
}

void PlayerGroupMemberTimerView::UpdateView(float normalizedTime) {
  if (engine::Image* image = _timerImage.Get()) image->SetFillAmount(normalizedTime);
}

}  // namespace Kelvane::Player
