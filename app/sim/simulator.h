#pragma once
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/autopilot.h"
#include "app/sim/finger_driver.h"
#include "app/sim/input_script.h"
#include "app/sim/options.h"
#include "app/sim/report.h"
#include "app/sim/trace.h"
#include "engine/core/application.h"
#include "engine/store/key_value_store.h"

namespace engine {
class FailSafeStore;
}

namespace sim {

// "a, b, c".
std::string JoinKeys(const std::vector<std::string>& keys);
// Writes the file and checks it after flushing and closing; false with a one-line reason.
bool WriteWholeFile(const std::string& path, const std::string& text, const char* what, std::string& error);

// A headless run: the application at a fixed frame time with a seeded generator, driven by an
// input script, written to a trace. Everything it reads from outside is checked here, at the edge.
// `Run` loops `StepFrame` at 1 / fps; the desktop window drives the same run frame by frame with
// its own frame times: Prepare, StepFrame until Finished, then Finish.
class Simulator {
 public:
  explicit Simulator(SimOptions options);
  ~Simulator();

  // The store to keep values in when --store names none (the browser's, say), called `label` in
  // the summary; call before Prepare.
  void UseStore(std::unique_ptr<engine::IKeyValueStore> store, std::string label) {
    _givenStore = std::move(store);
    _storeLabel = std::move(label);
  }
  // Prepares the run (store, script, trace, first scene); false with a one-line reason.
  bool Prepare(std::string& error);
  // Runs to the end; false with a one-line reason when an input cannot be carried out.
  bool Run(std::ostream& progress, std::string& error);
  // One frame of `deviceSeconds`: the finger moves under way, the autopilot, the script entries
  // now due, then one application tick (none while paused). False with a one-line reason when an
  // input cannot be carried out.
  bool StepFrame(double deviceSeconds, std::string& error);
  // The run's game time has reached --seconds, or RequestStop was called.
  bool Finished() const;
  void RequestStop() { _stopRequested = true; }
  // Lifts every finger and writes the end of the trace, the report and the physics dump.
  bool Finish(std::string& error);
  // What was run, under the program's name: game time, frames, wall time since Prepare, inputs.
  void PrintSummary(std::ostream& out, const char* program = "kelvane sim") const;
  // A press a person made on the device (a click, a touch or a key), for the summary's inputs;
  // a headless run's inputs are its script's lines.
  void CountDeviceInput() { ++_deviceInputs; }
  // Keys whose latest value the durable store did not take, in key order; empty when all is stored.
  std::vector<std::string> UnsavedKeys() const;
  // The player's kills and deaths so far, counted from the trace.
  int PlayerKills() const { return _kills; }
  int PlayerDeaths() const { return _deaths; }

  // Frames stepped so far (StepFrame calls, paused ones too) and the device clock, in seconds.
  long Steps() const { return _steps; }
  double DeviceClock() const { return _clock; }
  // Called after each script entry has run, with the frame it ran in (for recordings).
  void SetEntryObserver(std::function<void(const ScriptEntry&)> observer) { _entryObserver = std::move(observer); }

  engine::Application& App() { return *_app; }
  Trace& GetTrace() { return *_trace; }
  const SimOptions& Options() const { return _options; }

 private:
  void RunEntry(const ScriptEntry& e);
  // The entry's time or recorded frame has come.
  bool IsDue(const ScriptEntry& e) const;
  // Takes a recording's options and stop lines out of the script.
  void TakeRecordedLines();
  // Moves the autopilot on to the tour's next level when its share of game time is up.
  void StepTour();
  void ShowProgress(std::ostream& out, bool final);
  // Counts what the status line shows, from each trace line as it is written.
  void Tally(const Json& line);
  // "kills 3  deaths 1  money 1500  clones 2  drones 0  flags 1", from the trace so far.
  std::string Status() const;
  // Writes the values the store did not take, when their time has come (or `last`).
  void RetryStore(bool last);

  // A script line further on resumes the application.
  bool ResumeAhead() const;

  // Device seconds of still game time, beyond the advertisements' own, that count as a freeze.
  static constexpr double FREEZE_SECONDS = 600;
  static constexpr double STORE_RETRY_SECONDS = 1;
  static constexpr double STORE_RETRY_MAX_SECONDS = 30;

  SimOptions _options;
  std::unique_ptr<engine::Application> _app;
  std::unique_ptr<Trace> _trace;
  std::unique_ptr<FingerDriver> _fingers;
  std::unique_ptr<Autopilot> _autopilot;
  std::vector<ScriptEntry> _script;
  std::vector<int> _tour;  // the autopilot's levels, in turn
  size_t _tourIndex = 0;
  size_t _nextEntry = 0;
  int _pauseLine = 0;  // the script line that paused the application last
  long _steps = 0;
  long _stopStep = -1;  // a recording's end: the run stops before this frame
  std::function<void(const ScriptEntry&)> _entryObserver;
  double _clock = 0;  // seconds of device time since the run started
  double _startGameTime = 0;
  bool _stopRequested = false;
  bool _finished = false;
  double _wallSeconds = 0;
  std::chrono::steady_clock::time_point _wallStart;
  int _deviceInputs = 0;
  int _scriptInputs = 0;  // script entries run
  double _lastProgressWall = -1;
  bool _stickWarned = false;
  ReportBuilder _report;
  engine::FailSafeStore* _failSafe = nullptr;  // owned by the application's store, when durable
  double _nextStoreRetry = 0;
  double _storeRetrySeconds = STORE_RETRY_SECONDS;
  int _kills = 0, _deaths = 0, _clones = 0, _drones = 0, _flags = 0;
  long _money = 0;
  std::string _storeLabel = "memory";
  std::unique_ptr<engine::IKeyValueStore> _givenStore;
};

}  // namespace sim
