/*
 * Turns a script of JSON lines into a list of checked entries ordered by time. LoadScript accepts
 * only a regular file and passes its stream to ParseScript, which reads a bounded line, parses it,
 * looks up the action and checks the fields that action needs. The first bad line stops
 * everything: Fail throws a ScriptError naming file and line, and no entries are returned. Sorting
 * comes last, so errors are reported in file order, not in time order.
 */
#include "app/sim/input_script.h"

#include "app/sim/recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/levels/levels.h"

namespace sim {

namespace {

struct KindInfo {
  const char* name;
  ScriptEntry::Kind kind;
};
// Read in both directions: ParseScript goes from name to kind, KindName from kind to name. A new
// kind needs a row here, or scripts cannot use it and KindName gives "?".
constexpr KindInfo KINDS[] = {
    {"stick", ScriptEntry::Kind::Stick},
    {"tap", ScriptEntry::Kind::Tap},
    {"press", ScriptEntry::Kind::Press},
    {"release", ScriptEntry::Kind::Release},
    {"drag", ScriptEntry::Kind::Drag},
    {"load", ScriptEntry::Kind::Load},
    {"goto", ScriptEntry::Kind::Goto},
    {"pause", ScriptEntry::Kind::Pause},
    {"resume", ScriptEntry::Kind::Resume},
    {"ad", ScriptEntry::Kind::Ad},
    {"aim", ScriptEntry::Kind::Aim},
    {"aim_stop", ScriptEntry::Kind::AimStop},
    {"autopilot", ScriptEntry::Kind::Autopilot},
    {"options", ScriptEntry::Kind::Options},
    {"stop", ScriptEntry::Kind::Stop},
    {"pointer", ScriptEntry::Kind::Pointer},
    {"ad_end", ScriptEntry::Kind::AdEnd},
    {"consent_form", ScriptEntry::Kind::ConsentForm},
    {"screen", ScriptEntry::Kind::Screen},
};

// Never returns, so callers can go on to use a value right after the check that guards it.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& reason) {
  throw ScriptError(file + ":" + std::to_string(line) + ": " + reason);
}

double Number(const nlohmann::json& j, const char* key, const std::string& file, int line) {
  // Has to come before the lookups below: indexing a const JSON object with a missing key is
  // undefined behaviour.
  if (!j.contains(key)) Fail(file, line, std::string("missing \"") + key + "\"");
  if (!j[key].is_number()) Fail(file, line, std::string("\"") + key + "\" must be a number");
  double v = j[key].get<double>();
  if (!std::isfinite(v)) Fail(file, line, std::string("\"") + key + "\" must be finite");
  return v;
}

// Prints whole numbers in full, so a limit of 1e7 reads 10000000 and not 1e+07. The size bound
// keeps the cast within long long; other values take the stream's default format.
std::string Shown(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream out;
  out << v;
  return out.str();
}

// A number inside [low, high]; the message gives the range, so the fix is plain.
double Ranged(const nlohmann::json& j, const char* key, double low, double high, const std::string& file, int line) {
  const double v = Number(j, key, file, line);
  if (v < low || v > high)
    Fail(file, line,
         std::string("\"") + key + "\" must lie in [" + Shown(low) + ", " + Shown(high) + "], not " + Shown(v));
  return v;
}

// A missing key, a value of another type and an empty text all give the same error. The order of
// the tests matters, since each relies on the one before.
std::string Text(const nlohmann::json& j, const char* key, const std::string& file, int line) {
  if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
    Fail(file, line, std::string("\"") + key + "\" must be a non-empty text");
  return j[key].get<std::string>();
}

// Reads one line without its end into `text`, giving up past `limit` bytes (`tooLong`, and the
// rest is left unread): false at the end of the input.
bool ReadLine(std::istream& in, std::string& text, size_t limit, bool& tooLong) {
  text.clear();
  tooLong = false;
  // Takes bytes straight from the buffer so that the limit applies while reading, before an
  // overlong line can fill memory.
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return false;
  // Tells a last line without a line end from the true end: for "ab" with no newline the first
  // call returns true with "ab", the next returns false.
  bool any = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') return true;
    // Tested before the byte is added, so a line of exactly `limit` bytes passes and the next byte
    // makes it too long. That byte is already consumed, so the caller cannot resume the line;
    // ParseScript fails at once.
    if (text.size() == limit) {
      tooLong = true;
      return true;
    }
    text.push_back(static_cast<char>(c));
  }
  // Reading the buffer directly leaves the stream's flags alone, so the end is recorded by hand.
  in.setstate(std::ios::eofbit);
  return any;
}

}  // namespace

const char* KindName(ScriptEntry::Kind kind) {
  for (const auto& k : KINDS)
    if (k.kind == kind) return k.name;
  return "?";
}

std::vector<ScriptEntry> ParseScript(std::istream& in, const std::string& file,
                                     const std::function<bool(int)>& isKnownScene) {
  std::vector<ScriptEntry> entries;
  std::string text;
  int line = 0;
  bool tooLong = false;
  while (ReadLine(in, text, MAX_LINE_BYTES, tooLong)) {
    // Counts blank and comment lines too, so the number in an error matches what an editor shows.
    ++line;
    if (tooLong) Fail(file, line, "line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
    // Including \r makes an empty line with a Windows line end count as blank. A "#" starts a
    // comment only as the first visible character; after a JSON object it is a parse error.
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    nlohmann::json j;
    try {
      // out_of_range derives from the general JSON exception, so its handler has to stand first. A
      // number such as 1e999 lands there, while broken syntax lands in the second.
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::out_of_range& e) {
      Fail(file, line, std::string("a number beyond the range of numbers: ") + e.what());
    } catch (const nlohmann::json::exception& e) { Fail(file, line, std::string("not a JSON object: ") + e.what()); }
    // Text such as 5 or [1] is valid JSON and parses without error, but has no keys to read.
    if (!j.is_object()) Fail(file, line, "not a JSON object");
    ScriptEntry e;
    e.line = line;
    e.time = Ranged(j, "t", 0, MAX_TIME, file, line);
    std::string kind = Text(j, "do", file, line);
    const KindInfo* info = nullptr;
    for (const auto& k : KINDS)
      if (kind == k.name) info = &k;
    if (!info)
      Fail(file, line,
           "unknown action \"" + kind +
               "\" (use stick, tap, press, release, drag, load, goto, aim, aim_stop, pause, resume, ad, autopilot; a "
               "recording also has options, stop, pointer, ad_end, consent_form, screen)");
    e.kind = info->kind;
    switch (e.kind) {
      case ScriptEntry::Kind::Stick:
        e.x = static_cast<float>(Number(j, "x", file, line));
        e.y = static_cast<float>(Number(j, "y", file, line));
        if (std::fabs(e.x) > 1 || std::fabs(e.y) > 1) Fail(file, line, "stick axes must lie in [-1, 1]");
        break;
      case ScriptEntry::Kind::Tap:
      case ScriptEntry::Kind::Press:
      case ScriptEntry::Kind::Release: e.name = Text(j, "control", file, line); break;
      case ScriptEntry::Kind::Drag:
        // The range is checked as a double before narrowing, so the value always fits a float.
        e.x = static_cast<float>(Ranged(j, "dx", -MAX_DRAG_PIXELS, MAX_DRAG_PIXELS, file, line));
        e.y = static_cast<float>(Ranged(j, "dy", -MAX_DRAG_PIXELS, MAX_DRAG_PIXELS, file, line));
        // Without "seconds" the duration is 0, which FingerDriver::Drag treats as a drag finished
        // in one frame.
        e.duration = j.contains("seconds") ? Ranged(j, "seconds", 0, MAX_DRAG_SECONDS, file, line) : 0.0;
        break;
      case ScriptEntry::Kind::Load: {
        double s = Number(j, "scene", file, line);
        // Whole number and range are both settled before the cast below, because converting a
        // double outside int's range is undefined. So 2.5 and 1e12 fail with different messages.
        if (s != std::floor(s)) Fail(file, line, "\"scene\" must be a whole number");
        // Outside int no scene can exist; say so with the number as written.
        if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max())
          Fail(file, line, "unknown scene " + j["scene"].dump());
        e.scene = static_cast<int>(s);
        // An empty function skips this check and lets any int through.
        if (isKnownScene && !isKnownScene(e.scene)) Fail(file, line, "unknown scene " + std::to_string(e.scene));
        break;
      }
      case ScriptEntry::Kind::Goto:
        e.name = Text(j, "object", file, line);
        e.x =
            j.contains("distance") ? static_cast<float>(Ranged(j, "distance", 0, MAX_GOTO_DISTANCE, file, line)) : 1.5f;
        // Ranged lets 0 through, so it is refused here. Testing the float also catches a tiny
        // distance such as 1e-60, which narrows to 0.
        if (e.x <= 0) Fail(file, line, "\"distance\" must be greater than 0");
        break;
      case ScriptEntry::Kind::Ad:
        e.name = Text(j, "viewer", file, line);
        if (e.name != "watch" && e.name != "close" && e.name != "fail")
          Fail(file, line, "\"viewer\" must be watch, close or fail");
        break;
      case ScriptEntry::Kind::Aim:
        // Without an object the autopilot aims at the nearest fighter.
        if (j.contains("object")) e.name = Text(j, "object", file, line);
        break;
      case ScriptEntry::Kind::Autopilot: {
        // "level": a level's build index plays that level (through the menu), "menu" goes back to the menu.
        const auto level = j.find("level");
        // A missing "level" fails this test and the next, and so ends in the same error as a wrong
        // one.
        if (level != j.end() && level->is_string() && level->get<std::string>() == "menu") {
          e.scene = 0;
        } else if (level != j.end() && level->is_number_integer() &&
                   content::FindLevel(static_cast<int>(level->get<int64_t>()))) {
          e.scene = static_cast<int>(level->get<int64_t>());
        } else {
          Fail(file, line, "\"level\" must be a level (" + content::LevelIndexList() + ") or \"menu\"");
        }
        break;
      }
      // These need only the time and the action.
      case ScriptEntry::Kind::AimStop:
      case ScriptEntry::Kind::Pause:
      case ScriptEntry::Kind::Resume: break;
      // Nothing is read here for the kinds a recording adds; their entries go on to
      // ParseRecordedFields with only time, line and kind set.
      case ScriptEntry::Kind::Options:
      case ScriptEntry::Kind::Stop:
      case ScriptEntry::Kind::Pointer:
      case ScriptEntry::Kind::AdEnd:
      case ScriptEntry::Kind::ConsentForm:
      case ScriptEntry::Kind::Screen: break;
    }
    // Runs for every kind, after the switch, so the entry it receives already has its kind and
    // checked fields.
    ParseRecordedFields(j, e, file);
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return entries;
}

std::vector<ScriptEntry> LoadScript(const std::string& path, const std::function<bool(int)>& isKnownScene) {
  std::error_code ec;
  // This overload reports failure through `ec` instead of throwing filesystem_error, so callers
  // see a ScriptError here as well.
  const auto status = std::filesystem::status(path, ec);
  if (ec) throw ScriptError(path + ": cannot open the script: " + ec.message());
  // A directory reads as nothing and a device never ends: only a plain file is a script.
  if (!std::filesystem::is_regular_file(status))
    throw ScriptError(path + ": cannot open the script: not a regular file");
  std::ifstream in(path);
  if (!in) throw ScriptError(path + ": cannot open the script: " + std::strerror(errno));
  // Passing the path as the file name makes line errors read "PATH:LINE: reason"; the errors
  // thrown here have no line number.
  auto entries = ParseScript(in, path, isKnownScene);
  if (in.bad()) throw ScriptError(path + ": cannot read the script: " + std::strerror(errno));
  return entries;
}

}  // namespace sim
