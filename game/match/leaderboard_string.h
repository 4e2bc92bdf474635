#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Kelvane {

class LeaderboardStringView;

// One leaderboard row: a fighter's place, kills and money, shown through its view.
class LeaderboardString : public engine::Component {
 public:
  // Scene settings: the labels, whether this is the player's row, and the fighter's shown name.
  void SetView(LeaderboardStringView* view);
  LeaderboardStringView* View() const { return _view.Get(); }
  void SetIsPlayer(bool isPlayer) { _isPlayer = isPlayer; }
  bool IsPlayer() const { return _isPlayer; }
  void SetCharacterName(std::string name) { _characterName = std::move(name); }
  const std::string& CharacterName() const { return _characterName; }

  // 1-based place on the board.
  int CurrentPlace() const { return _currentPlace; }
  int CurrentKillsAmount() const { return _currentKillsAmount; }
  int CurrentMoneyAmount() const { return _currentMoneyAmount; }

  // One more kill worth `moneyForKill`.
  void AddKill(int moneyForKill);
  void AddMoney(int money);
  void UpdatePlace(int place);

 protected:
  void BeforeFirstFrame() override;

 private:
  void ShowAmounts();

  engine::Handle<LeaderboardStringView> _view;
  std::string _characterName;
  bool _isPlayer = false;
  int _currentPlace = 0;
  int _currentKillsAmount = 0;
  int _currentMoneyAmount = 0;
};

}  // namespace Kelvane
