#include "game/match/kill_board_strings_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/match/kill_board_string.h"

namespace Kelvane::KillBoard {

void KillBoardStringsPool::SetBoardStrings(const std::vector<KillBoardString*>& strings) {
  _boardStrings.assign(strings.begin(), strings.end());
}

void KillBoardStringsPool::Prune() {
  std::erase_if(_boardStrings, [](const auto& handle) { return !handle; });
}

bool KillBoardStringsPool::IsEmpty() const { return FreeCount() == 0; }

size_t KillBoardStringsPool::FreeCount() const {
  return static_cast<size_t>(std::count_if(_boardStrings.begin(), _boardStrings.end(),
                                           [](const auto& handle) { return static_cast<bool>(handle); }));
}

KillBoardString* KillBoardStringsPool::GetBoardString() {
  Prune();
  if (_boardStrings.empty()) return nullptr;
  KillBoardString* string = _boardStrings.front().Get();
  _boardStrings.pop_front();
  string->Object().SetActive(true);
  return string;
}

void KillBoardStringsPool::SetBoardString(KillBoardString& string) {
  string.GetTransform().SetParent(&GetTransform(), false);
  string.Hide();
  string.Object().SetActive(false);
  _boardStrings.emplace_back(&string);
}

}  // namespace Kelvane::KillBoard
