#include "app/sim/trace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"

namespace sim {

bool Trace::Open(const std::string& path, std::string& error) {
  _file.open(path, std::ios::out | std::ios::trunc);
  if (!_file) {
    error = "cannot write the trace file " + path;
    return false;
  }
  return true;
}

void Trace::Write(std::string_view event, Json fields) {
  auto& time = _app.GetTime();
  Json line;
  // Rounded so traces compare equal as text across runs and machines.
  line["t"] = std::round(time.GameTime() * 10000.0) / 10000.0;
  line["frame"] = time.FrameCount();
  line["scene"] = _app.Scenes().ActiveSceneIndex();
  line["event"] = event;
  for (auto& [key, value] : fields.items()) line[key] = value;
  if (_file.is_open()) _file << line.dump() << '\n';
  _lines.push_back(std::move(line));
}

size_t Trace::Count(std::string_view event) const {
  return static_cast<size_t>(
      std::count_if(_lines.begin(), _lines.end(), [&](const Json& j) { return j["event"] == event; }));
}

void Trace::Flush() {
  if (_file.is_open()) _file.flush();
}

}  // namespace sim
