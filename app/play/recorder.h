#pragma once
#include <fstream>
#include <optional>
#include <string>

#include "app/sim/input_script.h"
#include "engine/math/vector2.h"

namespace sim {
class Simulator;
}

namespace play {

struct PlayOptions;

// `kelvane play --record FILE`: writes what reaches the game from the window (pointer events from
// the mouse, fingers and keys, the person's answers to advertisements and the consent form, pause
// and resume, screen changes, a scene load the keys asked for) and the script entries that ran, each with the frame it
// took effect in, as a script that `kelvane sim --script FILE` replays to the same trace (app/sim/recording.h). The
// window's inputs are traced as `input` lines, as the replay traces them.
class Recorder {
 public:
  explicit Recorder(sim::Simulator& simulator) : _simulator(simulator) {}

  // Opens the file and writes the run's options line; false with a reason.
  bool Open(const std::string& path, const PlayOptions& options, std::string& error);
  // Just before the simulator's frame: takes what the window queued and changed since the last one.
  void BeforeStep();
  void AfterStep();
  // The run ends here: writes the stop line.
  void Finish();

 private:
  void OnShowEndedByPerson(bool watched);
  void OnFormAnsweredByPerson(bool accepted);
  // Writes the entry in the frame about to run; a window's input also goes to the trace.
  void Record(sim::ScriptEntry e);

  sim::Simulator& _simulator;
  std::ofstream _file;
  std::string _path;
  int _line = 0;
  size_t _queuedBefore = 0;  // events already queued (and recorded) when the last frame ended
  bool _paused = false;
  std::optional<int> _pendingLoad;  // a scene load asked for and not yet done when the last frame ended
  engine::Vector2 _screen;
  bool _inStep = false;
  bool _finished = false;
};

}  // namespace play
