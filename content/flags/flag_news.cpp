/*
 * Turns the capture and loss events of a flag into a short line of text on the screen. FlagNews
 * subscribes to the Flag on its own object while enabled, builds the sentence and passes it to a
 * board, which several FlagNews can share. The board shows the text and hides it again from its
 * frame step.
 */
#include "content/flags/flag_news.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/match/flag.h"

namespace content {

namespace {
const char* TeamName(Kelvane::FlagColor team) {
  switch (team) {
    case Kelvane::FlagColor::Red: return "Red";
    case Kelvane::FlagColor::Yellow: return "You";
    case Kelvane::FlagColor::Blue: return "Blue";
    case Kelvane::FlagColor::DarkBlue: return "Dark blue";
    case Kelvane::FlagColor::Gray: break;
  }
  return "Gray";
}
}  // namespace

void FlagNewsBoard::SetText(engine::Text* text) {
  _text.Reset(text);
  if (text) text->SetEnabled(false);
}

void FlagNewsBoard::Show(const std::string& line) {
  engine::Text* text = _text.Get();
  if (!text) return;
  text->SetText(line);
  text->SetEnabled(true);
  // Each call moves the deadline: shown at 10 s, the line goes at 13 s, but another Show at 12 s
  // keeps the text up until 15 s.
  _hideAt = engine::Application::Current().GetTime().GameTime() + SHOWN_SECONDS;
}

void FlagNewsBoard::FrameStep() {
  engine::Text* text = _text.Get();
  if (text && text->IsEnabled() && engine::Application::Current().GetTime().GameTime() >= _hideAt)
    text->SetEnabled(false);
}

std::string FlagNews::Line(Kelvane::FlagColor team, bool took, const std::string& flagName) {
  return std::string(TeamName(team)) + (took ? " took the " : " lost the ") + flagName;
}

void FlagNews::Enabled() {
  if (auto* flag = GetComponent<Kelvane::Flag>()) {
    flag->OnCaptured.Add(this, &FlagNews::Captured);
    flag->OnLost.Add(this, &FlagNews::Lost);
    _subscribed.Reset(flag);
  }
}

void FlagNews::Disabled() {
  // Unsubscribes from the flag remembered in Enabled instead of looking it up again, so removal
  // matches the object that was subscribed to.
  if (Kelvane::Flag* flag = _subscribed.Get()) {
    flag->OnCaptured.Remove(this, &FlagNews::Captured);
    flag->OnLost.Remove(this, &FlagNews::Lost);
  }
  _subscribed.Reset();
}

void FlagNews::Captured(Kelvane::FlagColor team) {
  if (FlagNewsBoard* board = _board.Get()) board->Show(Line(team, true, _shownName));
}

void FlagNews::Lost(Kelvane::FlagColor team) {
  if (FlagNewsBoard* board = _board.Get()) board->Show(Line(team, false, _shownName));
}

}  // namespace content
