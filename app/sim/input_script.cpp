#include "app/sim/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/levels/levels.h"

namespace sim {

namespace {

struct KindInfo {
  const char* name;
  ScriptEntry::Kind kind;
};
constexpr KindInfo KINDS[] = {
    {"stick", ScriptEntry::Kind::Stick}, {"tap", ScriptEntry::Kind::Tap},       {"press", ScriptEntry::Kind::Press},
    {"release", ScriptEntry::Kind::Release}, {"drag", ScriptEntry::Kind::Drag}, {"load", ScriptEntry::Kind::Load},
    {"goto", ScriptEntry::Kind::Goto},   {"pause", ScriptEntry::Kind::Pause},   {"resume", ScriptEntry::Kind::Resume},
    {"ad", ScriptEntry::Kind::Ad},       {"aim", ScriptEntry::Kind::Aim},       {"aim_stop", ScriptEntry::Kind::AimStop},
    {"autopilot", ScriptEntry::Kind::Autopilot},
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& reason) {
  throw ScriptError(file + ":" + std::to_string(line) + ": " + reason);
}

double Number(const nlohmann::json& j, const char* key, const std::string& file, int line) {
  if (!j.contains(key)) Fail(file, line, std::string("missing \"") + key + "\"");
  if (!j[key].is_number()) Fail(file, line, std::string("\"") + key + "\" must be a number");
  double v = j[key].get<double>();
  if (!std::isfinite(v)) Fail(file, line, std::string("\"") + key + "\" must be finite");
  return v;
}

std::string Text(const nlohmann::json& j, const char* key, const std::string& file, int line) {
  if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
    Fail(file, line, std::string("\"") + key + "\" must be a non-empty text");
  return j[key].get<std::string>();
}

}  // namespace

const char* KindName(ScriptEntry::Kind kind) {
  for (const auto& k : KINDS)
    if (k.kind == kind) return k.name;
  return "?";
}

std::vector<ScriptEntry> ParseScript(std::istream& in, const std::string& file, const std::function<bool(int)>& isKnownScene) {
  std::vector<ScriptEntry> entries;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      Fail(file, line, std::string("not a JSON object: ") + e.what());
    }
    if (!j.is_object()) Fail(file, line, "not a JSON object");
    ScriptEntry e;
    e.line = line;
    e.time = Number(j, "t", file, line);
    if (e.time < 0) Fail(file, line, "\"t\" must not be negative");
    std::string kind = Text(j, "do", file, line);
    const KindInfo* info = nullptr;
    for (const auto& k : KINDS)
      if (kind == k.name) info = &k;
    if (!info) Fail(file, line, "unknown action \"" + kind + "\" (use stick, tap, press, release, drag, load, goto, aim, aim_stop, pause, resume, ad, autopilot)");
    e.kind = info->kind;
    switch (e.kind) {
      case ScriptEntry::Kind::Stick:
        e.x = static_cast<float>(Number(j, "x", file, line));
        e.y = static_cast<float>(Number(j, "y", file, line));
        if (std::fabs(e.x) > 1 || std::fabs(e.y) > 1) Fail(file, line, "stick axes must lie in [-1, 1]");
        break;
      case ScriptEntry::Kind::Tap:
      case ScriptEntry::Kind::Press:
      case ScriptEntry::Kind::Release:
        e.name = Text(j, "control", file, line);
        break;
      case ScriptEntry::Kind::Drag:
        e.x = static_cast<float>(Number(j, "dx", file, line));
        e.y = static_cast<float>(Number(j, "dy", file, line));
        e.duration = j.contains("seconds") ? Number(j, "seconds", file, line) : 0.0;
        if (e.duration < 0) Fail(file, line, "\"seconds\" must not be negative");
        break;
      case ScriptEntry::Kind::Load: {
        double s = Number(j, "scene", file, line);
        if (s != std::floor(s)) Fail(file, line, "\"scene\" must be a whole number");
        e.scene = static_cast<int>(s);
        if (isKnownScene && !isKnownScene(e.scene)) Fail(file, line, "unknown scene " + std::to_string(e.scene));
        break;
      }
      case ScriptEntry::Kind::Goto:
        e.name = Text(j, "object", file, line);
        e.x = j.contains("distance") ? static_cast<float>(Number(j, "distance", file, line)) : 1.5f;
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
      case ScriptEntry::Kind::AimStop:
      case ScriptEntry::Kind::Pause:
      case ScriptEntry::Kind::Resume:
        break;
    }
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return entries;
}

std::vector<ScriptEntry> LoadScript(const std::string& path, const std::function<bool(int)>& isKnownScene) {
  std::ifstream in(path);
  if (!in) throw ScriptError(path + ": cannot open the script");
  return ParseScript(in, path, isKnownScene);
}

}  // namespace sim
