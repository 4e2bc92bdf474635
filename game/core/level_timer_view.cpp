/*
 * Formats the seconds left as text and writes it to a label, which it also colors, shows and
 * hides.
 */
#include "game/core/level_timer_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/color.h"
#include "engine/ui/text.h"

namespace Kelvane::Core {

namespace {
// Far beyond any level; keeps the minutes within an int.
constexpr double LONGEST_SHOWN_TIME = 1e9;
}  // namespace

void LevelTimerView::SetTimerText(engine::Text* text) { _timerText.Reset(text); }

void LevelTimerView::Show() {
  if (engine::Text* text = _timerText.Get()) text->SetEnabled(true);
}

void LevelTimerView::Hide() {
  if (engine::Text* text = _timerText.Get()) text->SetEnabled(false);
}

std::string LevelTimerView::Format(float timer) {
  // NaN and negative times read as zero.
  const double t = timer > 0 ? std::min(static_cast<double>(timer), LONGEST_SHOWN_TIME) : 0.0;
  // Both parts round down, so 299.98 gives 04:59. Minutes do not roll over into hours: 6000 gives
  // 100:00.
  const int minutes = static_cast<int>(std::floor(t / 60.0));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0)));
  // The longest text, at the cap of 1e9 seconds, is 16666666:40, which fits easily.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
  return buffer;
}

void LevelTimerView::UpdateView(float timer) {
  engine::Text* text = _timerText.Get();
  if (!text) return;
  // Exactly 30 leaves the color alone; 29.99 turns it red.
  if (timer < TIME_TO_RED) text->SetColor(engine::Color::Red());
  text->SetText(Format(timer));
}

}  // namespace Kelvane::Core
