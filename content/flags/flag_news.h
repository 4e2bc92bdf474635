#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/match/flag_color.h"

namespace engine {
class Text;
}
namespace Kelvane {
class Flag;
}

namespace content {

// A short line at the top of the screen: "You took the West flag", "Red lost the East flag".
// Each Show replaces the line on screen and keeps it for SHOWN_SECONDS of game time.
class FlagNewsBoard : public engine::Component {
 public:
  static constexpr double SHOWN_SECONDS = 3.0;

  void SetText(engine::Text* text);
  void Show(const std::string& line);

 protected:
  void FrameStep() override;

 private:
  engine::Handle<engine::Text> _text;
  double _hideAt = 0;
};

// Beside a Flag: tells the board when a team takes or loses that flag.
class FlagNews : public engine::Component {
 public:
  void SetBoard(FlagNewsBoard* board) { _board.Reset(board); }
  // How the line names the flag ("West flag").
  void SetShownName(std::string name) { _shownName = std::move(name); }

  // The line for a team that took (or lost) the flag: "You" for the player's yellow team.
  static std::string Line(Kelvane::FlagColor team, bool took, const std::string& flagName);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void Captured(Kelvane::FlagColor team);
  void Lost(Kelvane::FlagColor team);

  engine::Handle<FlagNewsBoard> _board;
  engine::Handle<Kelvane::Flag> _subscribed;
  std::string _shownName;
};

}  // namespace content
