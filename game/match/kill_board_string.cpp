/*
 * Fills or clears the three widgets of one kill-feed row, skipping any that is not set. Neither
 * Show nor Hide touches the row object's active state, which the pool switches when it hands the
 * row out or takes it back.
 */
#include "game/match/kill_board_string.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Kelvane::KillBoard {

void KillBoardString::SetKillerName(engine::Text* text) { _killerName.Reset(text); }
void KillBoardString::SetBulletImage(engine::Image* image) { _bulletImage.Reset(image); }
void KillBoardString::SetVictimName(engine::Text* text) { _victimName.Reset(text); }

void KillBoardString::Show(const std::string& killerName, engine::Color32 killerNameColor,
                           const std::string& victimName, engine::Color32 victimNameColor) {
  if (engine::Text* killer = _killerName.Get()) {
    killer->SetText(killerName);
    killer->SetColor(killerNameColor.ToColor());
  }
  if (engine::Image* bullet = _bulletImage.Get()) bullet->SetEnabled(true);
  if (engine::Text* victim = _victimName.Get()) {
    victim->SetText(victimName);
    victim->SetColor(victimNameColor.ToColor());
  }
}

// The label colours stay as they were; the next Show sets them again along with the names. The row
// object itself stays active.
void KillBoardString::Hide() {
  if (engine::Text* killer = _killerName.Get()) killer->SetText("");
  if (engine::Image* bullet = _bulletImage.Get()) bullet->SetEnabled(false);
  if (engine::Text* victim = _victimName.Get()) victim->SetText("");
}

}  // namespace Kelvane::KillBoard
