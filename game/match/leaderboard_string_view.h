#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace engine {
class Text;
}

namespace Kelvane {

// The labels of one leaderboard row: place (in the place's colour), kills and money as plain
// numbers, and the fighter's name.
class LeaderboardStringView : public engine::Component {
 public:
  // Scene settings. The name label is optional.
  void SetKillsText(engine::Text* text);
  void SetMoneyText(engine::Text* text);
  void SetPlaceText(engine::Text* text);
  void SetNameText(engine::Text* text);
  void SetPlaceColors(engine::Color first, engine::Color second, engine::Color third);

  engine::Text* KillsText() const { return _killsText.Get(); }
  engine::Text* MoneyText() const { return _moneyText.Get(); }
  engine::Text* PlaceText() const { return _placeText.Get(); }
  engine::Text* NameText() const { return _nameText.Get(); }

  // Both numbers in plain decimals (no short form).
  void UpdateView(int kills, int money);
  // The place as a decimal in the colour of places 1, 2 and 3; white for any other place.
  void UpdatePlace(int place);
  void ShowName(const std::string& name);

  engine::Color PlaceColor(int place) const;

 private:
  engine::Handle<engine::Text> _killsText;
  engine::Handle<engine::Text> _moneyText;
  engine::Handle<engine::Text> _placeText;
  engine::Handle<engine::Text> _nameText;
  engine::Color _firstPlaceColor{1.0f, 0.84f, 0.0f, 1};
  engine::Color _secondPlaceColor{0.75f, 0.75f, 0.75f, 1};
  engine::Color _thirdPlaceColor{0.8f, 0.5f, 0.2f, 1};
};

}  // namespace Kelvane
