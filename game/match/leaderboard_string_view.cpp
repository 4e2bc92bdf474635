/*
 * Writes a leaderboard row's kills, money, place and name into text labels held through handles.
 * Each label is fetched from its handle at the moment of writing and skipped when that gives null,
 * so a row with some labels unset still updates the rest.
 */
#include "game/match/leaderboard_string_view.h"

#include "engine/ui/text.h"

namespace Kelvane {

void LeaderboardStringView::SetKillsText(engine::Text* text) { _killsText.Reset(text); }
void LeaderboardStringView::SetMoneyText(engine::Text* text) { _moneyText.Reset(text); }
void LeaderboardStringView::SetPlaceText(engine::Text* text) { _placeText.Reset(text); }
void LeaderboardStringView::SetNameText(engine::Text* text) { _nameText.Reset(text); }

void LeaderboardStringView::SetPlaceColors(engine::Color first, engine::Color second, engine::Color third) {
  _firstPlaceColor = first;
  _secondPlaceColor = second;
  _thirdPlaceColor = third;
}

void LeaderboardStringView::UpdateView(int kills, int money) {
  if (engine::Text* text = _killsText.Get()) text->SetText(std::to_string(kills));
  if (engine::Text* text = _moneyText.Get()) text->SetText(std::to_string(money));
}

engine::Color LeaderboardStringView::PlaceColor(int place) const {
  switch (place) {
    case 1: return _firstPlaceColor;
    case 2: return _secondPlaceColor;
    case 3: return _thirdPlaceColor;
    default: return engine::Color::White();
  }
}

// Colour and digits come from the same number: 2 shows as "2" in the second colour, while 4, or a
// 0 from a row not yet placed, is written in white.
void LeaderboardStringView::UpdatePlace(int place) {
  engine::Text* text = _placeText.Get();
  if (!text) return;
  text->SetColor(PlaceColor(place));
  text->SetText(std::to_string(place));
}

void LeaderboardStringView::ShowName(const std::string& name) {
  if (engine::Text* text = _nameText.Get()) text->SetText(name);
}

}  // namespace Kelvane
