/*
 * Turns each reported last hit into a row of the feed. A row is taken from the pool, queued as the
 * newest, placed last under this object and filled with both names. The queue runs from oldest to
 * newest and matches the child order. Rows go back to the pool only when a newer kill needs one.
 */
#include "game/match/kill_board.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/match/kill_board_string.h"
#include "game/match/kill_board_strings_pool.h"

namespace Kelvane::KillBoard {

void KillBoard::SetPool(KillBoardStringsPool* pool) { _pool.Reset(pool); }

void KillBoard::SetAllCharacterHealth(const std::vector<Health*>& healths) {
  // Handlers are dropped before the list changes and reconnected only if the board was listening,
  // so no fighter of the old list keeps reporting and a disabled board stays silent until Enabled.
  const bool listening = IsActiveAndEnabled();
  Unsubscribe();
  _allCharacterHealth.assign(healths.begin(), healths.end());
  if (listening) Subscribe();
}

std::vector<KillBoardString*> KillBoard::BoardStrings() const {
  std::vector<KillBoardString*> rows;
  for (const auto& handle : _boardStrings)
    if (KillBoardString* row = handle.Get()) rows.push_back(row);
  return rows;
}

size_t KillBoard::BoardStringsCount() const {
  size_t count = 0;
  for (const auto& handle : _boardStrings) count += handle ? 1 : 0;
  return count;
}

void KillBoard::Enabled() { Subscribe(); }

void KillBoard::Disabled() { Unsubscribe(); }

void KillBoard::Subscribe() {
  for (const auto& handle : _allCharacterHealth)
    if (Health* health = handle.Get()) _lastHits += health->OnLastHit.Connect(this, &KillBoard::AddNewString);
}

void KillBoard::Unsubscribe() { _lastHits.Clear(); }

void KillBoard::AddNewString(const Kelvane::CharacterInfo& killer, const Kelvane::CharacterInfo& victim) {
  KillBoardStringsPool* pool = _pool.Get();
  if (!pool) return;
  // Dead handles go first, so the front of the queue is a live row when it is dereferenced below.
  std::erase_if(_boardStrings, [](const auto& handle) { return !handle; });
  if (pool->IsEmpty()) {
    if (_boardStrings.empty()) return;  // a pool given no rows shows nothing
    KillBoardString* oldest = _boardStrings.front().Get();
    _boardStrings.pop_front();
    // The returned row is the only free one, so the call below hands it out again: with rows 1, 2,
    // 3 in use, a fourth kill reuses row 1 and the order becomes 2, 3, 1.
    pool->SetBoardString(*oldest);
  }
  KillBoardString* row = pool->GetBoardString();
  if (!row) return;
  _boardStrings.emplace_back(row);
  row->GetTransform().SetParent(&GetTransform(), false);
  row->GetTransform().SetAsLastSibling();
  row->Show(killer.CharacterName(), killer.NameColor(), victim.CharacterName(), victim.NameColor());
  OnEntryShown.Raise(*row);
}

}  // namespace Kelvane::KillBoard
