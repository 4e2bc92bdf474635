#pragma once
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

// A script line that cannot be used; what() reads "FILE:LINE: reason".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One timed input: what a person does at `time` seconds of game time since the run started.
struct ScriptEntry {
  enum class Kind {
    Stick,
    Tap,
    Press,
    Release,
    Drag,
    Load,
    Goto,
    Pause,
    Resume,
    Ad,
    Aim,
    AimStop,
    Autopilot,
    // Written by `kelvane play --record` (app/sim/recording.h).
    Options,
    Stop,
    Pointer,
    AdEnd,
    ConsentForm,
    Screen
  };
  double time = 0;
  Kind kind = Kind::Stick;
  float x = 0, y = 0;   // stick axes in [-1, 1], drag pixels, or goto's arrival distance
  double duration = 0;  // drag: seconds over which the finger moves
  int scene = -1;       // load; autopilot: the level to play, 0 for the main menu
  std::string name;     // control or object name; ad: what the viewer does
  int line = 0;
  // Recorded entries: the device frame (0 the first) the input took effect in, instead of `time`.
  long step = -1;
  // Recorded from the window's person: runs at the start of its frame, before the fingers move.
  bool byWindow = false;
  int pointer = 0;   // pointer: the finger's id
  bool yes = false;  // ad_end: watched to the end; consent_form: accepted
};

const char* KindName(ScriptEntry::Kind kind);

// The ranges a script's numbers must lie in (docs/sim.md lists them).
constexpr double MAX_TIME = 1e7;            // "t", seconds
constexpr double MAX_DRAG_PIXELS = 1e5;     // drag "dx", "dy", either sign
constexpr double MAX_DRAG_SECONDS = 3600;   // drag "seconds"
constexpr double MAX_GOTO_DISTANCE = 1000;  // goto "distance", world units
constexpr size_t MAX_LINE_BYTES = size_t{64} * 1024;

// Parses JSON lines ("#" comments and blank lines skipped). Entries come back sorted by time,
// keeping file order for equal times. `isKnownScene` checks load targets.
std::vector<ScriptEntry> ParseScript(std::istream& in, const std::string& fileName,
                                     const std::function<bool(int)>& isKnownScene);
std::vector<ScriptEntry> LoadScript(const std::string& path, const std::function<bool(int)>& isKnownScene);

}  // namespace sim
