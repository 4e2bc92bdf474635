/*
 * Holds one fighter's kills, money and place, and passes each change straight on to the row's
 * view. The values are kept even when no view is set.
 */
#include "game/match/leaderboard_string.h"

#include <climits>

#include "game/match/leaderboard_string_view.h"

namespace Kelvane {

namespace {
// Sums stop at the int range rather than wrapping.
int SaturatingAdd(int a, int b) {
  // The limit is tested before adding, because signed overflow is undefined. For a = INT_MAX - 5
  // and b = 10, a exceeds INT_MAX - 10, so the result is INT_MAX.
  if (b > 0 && a > INT_MAX - b) return INT_MAX;
  if (b < 0 && a < INT_MIN - b) return INT_MIN;
  return a + b;
}
}  // namespace

void LeaderboardString::SetView(LeaderboardStringView* view) { _view.Reset(view); }

void LeaderboardString::BeforeFirstFrame() {
  if (LeaderboardStringView* view = _view.Get()) view->ShowName(_characterName);
  // Gives the view its starting amounts, which otherwise reach it only when a score changes.
  ShowAmounts();
}

void LeaderboardString::AddKill(int moneyForKill) {
  _currentKillsAmount = SaturatingAdd(_currentKillsAmount, 1);
  _currentMoneyAmount = SaturatingAdd(_currentMoneyAmount, moneyForKill);
  ShowAmounts();
}

void LeaderboardString::AddMoney(int money) {
  _currentMoneyAmount = SaturatingAdd(_currentMoneyAmount, money);
  ShowAmounts();
}

void LeaderboardString::UpdatePlace(int place) {
  _currentPlace = place;
  if (LeaderboardStringView* view = _view.Get()) view->UpdatePlace(place);
}

void LeaderboardString::ShowAmounts() {
  if (LeaderboardStringView* view = _view.Get()) view->UpdateView(_currentKillsAmount, _currentMoneyAmount);
}

}  // namespace Kelvane
