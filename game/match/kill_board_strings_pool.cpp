/*
 * Hands out kill-feed rows and takes them back. A row is active while it is out, and hidden and
 * inactive while it is free. The caller must place and fill a row it takes, since only activation
 * happens here.
 */
#include "game/match/kill_board_strings_pool.h"

#include "engine/core/game_object.h"
#include "game/match/kill_board_string.h"

namespace Kelvane::KillBoard {

void KillBoardStringsPool::SetBoardStrings(const std::vector<KillBoardString*>& strings) { _pool.Assign(strings); }

bool KillBoardStringsPool::IsEmpty() const { return FreeCount() == 0; }

KillBoardString* KillBoardStringsPool::GetBoardString() {
  KillBoardString* string = _pool.Take();
  if (!string) return nullptr;
  string->Object().SetActive(true);
  return string;
}

void KillBoardStringsPool::SetBoardString(KillBoardString& string) {
  string.GetTransform().SetParent(&GetTransform(), false);
  string.Hide();
  string.Object().SetActive(false);
  _pool.Return(string);
}

}  // namespace Kelvane::KillBoard
