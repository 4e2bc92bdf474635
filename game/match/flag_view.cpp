/*
 * Writes the capture progress into one label and paints that label and the percent label in the
 * same colour. Either label may be missing. The percent label's text is not touched here, only its
 * colour.
 */
#include "game/match/flag_view.h"

#include <cmath>
#include <string>

#include "engine/ui/text.h"

namespace Kelvane {

engine::Color FlagView::TeamColor(FlagColor color) {
  switch (color) {
    case FlagColor::Red: return {1, 0, 0, 1};
    case FlagColor::Yellow: return {1, 0.92156863f, 0.015686275f, 1};
    // Blue is drawn as cyan, which keeps it apart from DarkBlue, drawn as pure blue.
    case FlagColor::Blue: return {0, 1, 1, 1};
    case FlagColor::DarkBlue: return {0, 0, 1, 1};
    default: return engine::Color::White();
  }
}

void FlagView::SetProgressText(engine::Text* text) { _progressText.Reset(text); }

void FlagView::SetProcentText(engine::Text* text) { _procentText.Reset(text); }

void FlagView::Initialize() {
  if (engine::Text* text = _progressText.Get()) text->SetText("0");
  Paint(engine::Color::White());
}

void FlagView::UpdateView(float progress, FlagColor flagColor) {
  if (engine::Text* text = _progressText.Get()) text->SetText(std::to_string(std::lround(progress)));
  Paint(TeamColor(flagColor));
}

// Both entry points colour the labels through here, so the number and its percent label cannot end
// up in different colours.
void FlagView::Paint(engine::Color color) {
  if (engine::Text* text = _progressText.Get()) text->SetColor(color);
  if (engine::Text* text = _procentText.Get()) text->SetColor(color);
}

}  // namespace Kelvane
