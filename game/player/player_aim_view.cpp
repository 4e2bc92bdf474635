/*
 * Switches and colours the aim image, doing nothing while no image is set; hiding it leaves its
 * last colour in place.
 */
#include "game/player/player_aim_view.h"

#include "engine/ui/image.h"

namespace Kelvane::Player {

void PlayerAimView::Show() {
  if (_aimImage) _aimImage->SetEnabled(true);
}

void PlayerAimView::Hide() {
  if (_aimImage) _aimImage->SetEnabled(false);
}

void PlayerAimView::RedAim() {
  if (_aimImage) _aimImage->SetColor({1, 0, 0, 1});
}

void PlayerAimView::BlackAim() {
  if (_aimImage) _aimImage->SetColor({0, 0, 0, 1});
}

}  // namespace Kelvane::Player
