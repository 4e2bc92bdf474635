#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/sim/options.h"

namespace play {

// `kelvane play` options: the run as the simulator sees it, plus the window's own.
struct PlayOptions {
  sim::SimOptions sim;     // --seconds unset: until the window closes
  std::string screenshot;  // write the frame at game time `at` there as PNG, then quit
  double at = 0;
  int width = 1280;  // window size in screen points
  int height = 720;
  bool fixedStep = false;  // every frame advances 1 / fps, whatever the wall clock says
  // Game seconds per wall second; 0 as fast as the machine goes (the default for a screenshot).
  double speed = 1;
  // Nobody else answers: the person at the window closes advertisements and answers the consent
  // form (no --autopilot, no --script, and no viewer or consent answer given).
  bool personViewer = false;
  bool personConsent = false;
  std::string record;                   // write the session there as a replayable script (app/play/recorder.h)
  bool inspector = false;               // open the inspector at the start
  std::string inspect;                  // the object it shows first
  std::vector<std::string> debugViews;  // debug views on at the start: colliders, navigation, targets
};

// Parses `kelvane play` arguments (without "play"); on failure returns nothing and sets `error`.
std::optional<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args, std::string& error, bool& help);
const char* PlayUsage();

}  // namespace play
