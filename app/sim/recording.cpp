/*
 * Writes, reads and replays the input lines and the options line of a recorded run.
 * RecordedOptionsLine and ScriptEntryJson produce the lines; ApplyRecordedOptions takes the run's
 * settings back from the first one before the run, ParseRecordedFields checks and fills the
 * entries, and RunRecordedEntry passes them to the engine. The keys written on one side must match
 * those read on the other, so a new kind of entry or a new option has to be added to both.
 */
#include "app/sim/recording.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/application.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"

namespace sim {

namespace {

using Kind = ScriptEntry::Kind;

// These spellings are also what RunRecordedEntry compares against, so a renamed kind must change
// there too.
constexpr const char* POINTER_KINDS[] = {"press", "drag", "release"};

// Never returns, which is why the helpers below can use the iterator straight after their check.
// ApplyRecordedOptions does not throw this error; it reports through its `error` text.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& reason) {
  throw ScriptError(file + ":" + std::to_string(line) + ": " + reason);
}

// The tests run in this order because the iterator may not be read at the end and get<int64_t>
// needs a number. A value written as 3.0 is refused, since JSON reads it as a floating-point
// number.
long WholeNumber(const nlohmann::json& j, const char* key, long least, const std::string& file, int line) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer() || it->get<int64_t>() < least)
    Fail(file, line, std::string("\"") + key + "\" must be a whole number >= " + std::to_string(least));
  return static_cast<long>(it->get<int64_t>());
}

// Whole numbers pass as well as fractions: 3 and 3.0 give the same float.
float Finite(const nlohmann::json& j, const char* key, const std::string& file, int line) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>()))
    Fail(file, line, std::string("\"") + key + "\" must be a finite number");
  return static_cast<float>(it->get<double>());
}

bool Flag(const nlohmann::json& j, const char* key, const std::string& file, int line) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_boolean()) Fail(file, line, std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

// Traced numbers read as the short decimals a person would write.
double Tidy(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }
// Script numbers as the exact value the float holds, so that they read back bit for bit.
double Exact(float v) { return static_cast<double>(v); }

// std::to_string would fix the text at six decimals and turn 1e-7 into 0.000000, which
// --level-seconds would refuse when read back.
std::string NumberText(double v) { return DumpText(Json(v)); }

}  // namespace

// Expects `kind` and `line` to be set already, and `name` to be empty for a pointer entry.
void ParseRecordedFields(const nlohmann::json& j, ScriptEntry& e, const std::string& file) {
  // A copy, because the last statement may replace e.line with the line of the original script,
  // while errors must name the line in this file.
  const int line = e.line;
  if (j.contains("step")) e.step = WholeNumber(j, "step", 0, file, line);
  if (j.contains("by")) {
    // The type is tested first because get<std::string> throws its own exception on anything but a
    // text.
    if (!j["by"].is_string() || j["by"].get<std::string>() != "window") Fail(file, line, "\"by\" must be \"window\"");
    e.byWindow = true;
  }
  switch (e.kind) {
    case Kind::Pointer: {
      const auto kind = j.find("kind");
      // The name is copied only on an exact match, so an empty name after the loop stands for a
      // missing, non-text or unknown kind.
      for (const char* name : POINTER_KINDS)
        if (kind != j.end() && kind->is_string() && kind->get<std::string>() == name) e.name = name;
      if (e.name.empty()) Fail(file, line, "\"kind\" must be press, drag or release");
      // The lowest int as the limit means that negative pointer numbers are accepted.
      e.pointer = static_cast<int>(WholeNumber(j, "pointer", std::numeric_limits<int>::min(), file, line));
      e.x = Finite(j, "x", file, line);
      e.y = Finite(j, "y", file, line);
      break;
    }
    case Kind::AdEnd: e.yes = Flag(j, "watched", file, line); break;
    case Kind::ConsentForm: e.yes = Flag(j, "accepted", file, line); break;
    case Kind::Screen:
      // Screen entries keep their width in x and their height in y, and the other functions here
      // rely on that.
      e.x = Finite(j, "width", file, line);
      e.y = Finite(j, "height", file, line);
      if (e.x <= 0 || e.y <= 0) Fail(file, line, "\"width\" and \"height\" must be greater than 0");
      break;
    case Kind::Options:
      // The arguments are only checked here and not stored in the entry; ApplyRecordedOptions
      // reads them from the file itself.
      if (!j.contains("args") || !j["args"].is_array()) Fail(file, line, "\"args\" must be a list of texts");
      for (const auto& a : j["args"])
        if (!a.is_string()) Fail(file, line, "\"args\" must be a list of texts");
      break;
    default: break;
  }
  // The line of the script the input first came from, which its trace line names.
  if (j.contains("line")) e.line = static_cast<int>(WholeNumber(j, "line", 1, file, line));
}

// Returns true when there is nothing to apply, leaving `options` as they were; false means that
// the file has an options line whose arguments cannot be used.
bool ApplyRecordedOptions(SimOptions& options, std::string& error) {
  std::ifstream in(options.script);
  std::string text;
  int line = 0;
  // Stops at the first line that is neither blank nor a comment. A break leaves the stream good,
  // even on a last line without a newline, while running out of lines sets its fail state, which
  // is what the test after the loop looks at.
  while (std::getline(in, text)) {
    ++line;
    const auto first = text.find_first_not_of(" \t\r");
    if (first != std::string::npos && text[first] != '#') break;
  }
  if (!in) return true;  // empty or unreadable: the script reader says so
  // Parsing without exceptions gives a discarded value for malformed text; that is not an object,
  // so the line is treated as no options line.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("do") || j["do"] != "options") return true;
  const std::string where = options.script + ":" + std::to_string(line) + ": options: ";
  std::vector<std::string> args;
  if (j.contains("args") && j["args"].is_array())
    for (const auto& a : j["args"])
      if (a.is_string()) args.push_back(a.get<std::string>());
  // Remembers whether the length was given, because the parsed result alone cannot tell a recorded
  // 10 from the default 10.
  bool seconds = false;
  for (const auto& a : args) {
    seconds = seconds || a == "--seconds";
    // These name files of the replaying run, not of the recorded one. Refusing --script also keeps
    // the parse below from coming back into this function.
    if (a == "--script" || a == "--trace" || a == "--report" || a == "--store")
      return error = where + a + " does not belong in a recording's options", false;
  }
  bool help = false;
  auto run = ParseSimOptions(args, error, help);
  if (!run) return error = where + error, false;
  // Only what shapes the run is copied. Speed, progress, file names and the extra trace settings
  // keep their command-line values, so a replay can be traced in more detail than the original.
  options.scene = run->scene;
  // Without a length the run lasts until its `stop` line, as the window did.
  options.seconds = seconds ? run->seconds : std::numeric_limits<double>::infinity();
  options.seed = run->seed;
  options.fps = run->fps;
  options.ads = run->ads;
  options.consent = run->consent;
  options.now = run->now;
  options.autopilot = run->autopilot;
  options.level = run->level;
  options.levels = run->levels;
  options.levelSeconds = run->levelSeconds;
  options.recorded = true;
  const auto person = j.find("person");
  if (person != j.end() && person->is_object()) {
    options.personViewer = person->value("viewer", false);
    options.personConsent = person->value("consent", false);
  }
  const auto screen = j.find("screen");
  // Both sizes are taken or neither: a missing or malformed pair leaves the values as they were,
  // with 0 standing for the engine's default.
  if (screen != j.end() && screen->is_array() && screen->size() == 2 && (*screen)[0].is_number() &&
      (*screen)[1].is_number()) {
    options.screenWidth = (*screen)[0].get<float>();
    options.screenHeight = (*screen)[1].get<float>();
  }
  const auto window = j.find("window");
  if (window != j.end() && window->is_array() && window->size() == 2 && (*window)[0].is_number_integer() &&
      (*window)[1].is_number_integer()) {
    options.windowWidth = (*window)[0].get<int>();
    options.windowHeight = (*window)[1].get<int>();
  }
  return true;
}

// The reverse of ParseSimOptions for the settings that ApplyRecordedOptions copies; a setting left
// out here falls back to its default in the replay.
std::vector<std::string> RunArgs(const SimOptions& o) {
  std::vector<std::string> args = {"--scene", std::to_string(o.scene), "--seed", std::to_string(o.seed),
                                   "--fps",   std::to_string(o.fps)};
  // An endless run has no --seconds, and its absence is read back as infinity.
  if (std::isfinite(o.seconds)) args.insert(args.end(), {"--seconds", NumberText(o.seconds)});
  if (!o.ads.empty()) args.insert(args.end(), {"--ads", o.ads});
  if (!o.consent.empty()) args.insert(args.end(), {"--consent", o.consent});
  if (!o.now.empty()) args.insert(args.end(), {"--now", o.now});
  if (o.autopilot) args.insert(args.end(), {"--autopilot", "--level", std::to_string(o.level)});
  if (!o.levels.empty()) {
    std::string list;
    // The comma goes before every level but the first, so {1, 2, 3} becomes "1,2,3".
    for (int level : o.levels) list += (list.empty() ? "" : ",") + std::to_string(level);
    args.insert(args.end(), {"--levels", list});
  }
  if (o.levelSeconds > 0) args.insert(args.end(), {"--level-seconds", NumberText(o.levelSeconds)});
  return args;
}

// Must be the first line of the recording that is not blank or a comment, as ApplyRecordedOptions
// looks no further. The two numbers in braces become JSON arrays of size 2, the shape it asks for.
Json RecordedOptionsLine(const SimOptions& options, bool personViewer, bool personConsent, float screenWidth,
                         float screenHeight, int windowWidth, int windowHeight) {
  return Json{{"t", 0},
              {"do", "options"},
              {"args", RunArgs(options)},
              {"person", {{"viewer", personViewer}, {"consent", personConsent}}},
              {"screen", {Exact(screenWidth), Exact(screenHeight)}},
              {"window", {windowWidth, windowHeight}}};
}

Json ScriptEntryJson(const ScriptEntry& e) {
  Json j;
  // Times are rounded to four decimals, 1.23456 to 1.2346, while coordinates keep their exact
  // value.
  j["t"] = std::round(e.time * 10000.0) / 10000.0;
  // A negative step means that the entry has none.
  if (e.step >= 0) j["step"] = e.step;
  if (e.byWindow) j["by"] = "window";
  j["do"] = KindName(e.kind);
  switch (e.kind) {
    case Kind::Stick:
      j["x"] = Exact(e.x);
      j["y"] = Exact(e.y);
      break;
    case Kind::Tap:
    case Kind::Press:
    case Kind::Release: j["control"] = e.name; break;
    case Kind::Drag:
      j["dx"] = Exact(e.x);
      j["dy"] = Exact(e.y);
      if (e.duration > 0) j["seconds"] = e.duration;
      break;
    case Kind::Load: j["scene"] = e.scene; break;
    case Kind::Goto:
      j["object"] = e.name;
      j["distance"] = Exact(e.x);
      break;
    case Kind::Ad: j["viewer"] = e.name; break;
    case Kind::Aim:
      if (!e.name.empty()) j["object"] = e.name;
      break;
    // Scene 0 is written as the word "menu", other numbers as they are.
    case Kind::Autopilot: j["level"] = e.scene == 0 ? Json("menu") : Json(e.scene); break;
    case Kind::Pointer:
      j["kind"] = e.name;
      j["pointer"] = e.pointer;
      j["x"] = Exact(e.x);
      j["y"] = Exact(e.y);
      break;
    case Kind::AdEnd: j["watched"] = e.yes; break;
    case Kind::ConsentForm: j["accepted"] = e.yes; break;
    case Kind::Screen:
      j["width"] = Exact(e.x);
      j["height"] = Exact(e.y);
      break;
    // Named one by one instead of under a default, so that a compiler can warn when a new kind is
    // not handled.
    case Kind::AimStop:
    case Kind::Pause:
    case Kind::Resume:
    case Kind::Options:
    case Kind::Stop: break;
  }
  // A script's input keeps naming its own line in the trace; the window's name the recording's.
  if (!e.byWindow) j["line"] = e.line;
  return j;
}

// Uses the keys of ScriptEntryJson but rounds the coordinates, as these fields are for reading and
// not for replay. Other kinds leave `fields` untouched.
void AddRecordedInputFields(const ScriptEntry& e, Json& fields) {
  switch (e.kind) {
    case Kind::Pointer:
      fields["kind"] = e.name;
      fields["pointer"] = e.pointer;
      fields["x"] = Tidy(e.x);
      fields["y"] = Tidy(e.y);
      break;
    case Kind::AdEnd: fields["watched"] = e.yes; break;
    case Kind::ConsentForm: fields["accepted"] = e.yes; break;
    case Kind::Screen:
      fields["width"] = Tidy(e.x);
      fields["height"] = Tidy(e.y);
      break;
    default: break;
  }
}

void RunRecordedEntry(engine::Application& app, const ScriptEntry& e) {
  switch (e.kind) {
    case Kind::Pointer: {
      // Press is the starting value and the two tests replace it; ParseRecordedFields has already
      // refused other names.
      auto kind = engine::PointerEvent::Kind::Press;
      if (e.name == "drag") kind = engine::PointerEvent::Kind::Drag;
      if (e.name == "release") kind = engine::PointerEvent::Kind::Release;
      app.GetInput().Queue(engine::PointerEvent{kind, e.pointer, {e.x, e.y}});
      break;
    }
    case Kind::AdEnd:
      // The cast gives null when the service is absent or is not the simulated one, and the entry
      // then does nothing. The consent form below works the same way.
      if (auto* ads = dynamic_cast<engine::SimulatedAdMediation*>(app.Service<engine::IAdMediation>()))
        ads->EndShowByPerson(e.yes);
      break;
    case Kind::ConsentForm:
      if (auto* consent = dynamic_cast<engine::SimulatedConsent*>(app.Service<engine::IConsent>()))
        consent->AnswerFormByPerson(e.yes);
      break;
    case Kind::Screen: app.GetInput().SetScreenSize({e.x, e.y}); break;
    default: break;
  }
}

}  // namespace sim
