#pragma once
// Recorded input scripts: what `kelvane play --record FILE` writes and `--script FILE` replays.
//
// A recording opens with an `options` line (t 0) holding the run-defining command line (scene,
// seed, fps, seconds, ads, consent, now, autopilot and its levels), who answers advertisements and
// the consent form, and the interface's screen size. Every later line carries the device frame
// ("step", 0 the first) its input took effect in: replay applies it in that frame, whatever the
// clock's rounding. Lines from the window's person ("by": "window": pointer events, the person's
// answers to an advertisement or the consent form, pause and resume, screen changes) run at the
// start of their frame, as the window delivered them; the lines of a script or of the autopilot's
// plan run where a script's would. A `stop` line ends the run before its frame.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/input_script.h"
#include "app/sim/options.h"
#include "app/sim/trace.h"

namespace engine {
class Application;
}

namespace sim {

// The fields of a recorded line besides "t" and "do" ("step", "by", "line", and the recorded
// kinds' own); throws ScriptError naming the file and line.
void ParseRecordedFields(const nlohmann::json& j, ScriptEntry& e, const std::string& file);

// When `options.script` opens with an `options` line, takes the run it describes into `options`
// (the recorded values replace the command line's). A missing or unreadable script is left to the
// simulator to report; false with a reason for a bad options line.
bool ApplyRecordedOptions(SimOptions& options, std::string& error);

// The command line that defines the run `options` describe (no outputs, no trace options).
std::vector<std::string> RunArgs(const SimOptions& options);
// The `options` line of a recording of this run.
Json RecordedOptionsLine(const SimOptions& options, bool personViewer, bool personConsent, float screenWidth,
                         float screenHeight, int windowWidth, int windowHeight);
// A script line that reads back as `e` (its step, origin and traced line included).
Json ScriptEntryJson(const ScriptEntry& e);
// The trace fields of a recorded kind's `input` line, after "do" and "line".
void AddRecordedInputFields(const ScriptEntry& e, Json& fields);
// Carries out a recorded kind (pointer, ad_end, consent_form, screen).
void RunRecordedEntry(engine::Application& app, const ScriptEntry& e);

}  // namespace sim
