#include "app/sim/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/application.h"

namespace sim {

namespace {
// A frame that writes more than this sends its lines early, still at a line's end.
constexpr size_t EARLY_FLUSH_BYTES = 1 << 20;
}  // namespace

Trace::Trace(engine::Application& app) : _app(app) {
  _pending.reserve(size_t{64} * 1024);
  // One serializer for the run: making one per line would allocate its adapter and indent buffer.
  // Texts from outside are checked at the edge; a stray byte must still not end the run here.
  _serializer = std::make_unique<nlohmann::detail::serializer<Json>>(
      std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(_pending), ' ',
      Json::error_handler_t::replace);
}

Trace::~Trace() {
  std::string ignored;
  Close(ignored);
}

bool Trace::Open(const std::string& path, std::string& error) {
  _path = path;
  _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (_fd < 0) {
    error = "cannot write the trace file " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void Trace::Fail(const char* what, int errnoValue) {
  if (_error.empty()) _error = std::string(what) + " the trace file " + _path + ": " + std::strerror(errnoValue);
}

void Trace::Write(std::string_view event, Json fields) {
  auto& time = _app.GetTime();
  Json& line = _line;
  line = Json::object();
  // Rounded so traces compare equal as text across runs and machines.
  line["t"] = std::round(time.GameTime() * 10000.0) / 10000.0;
  line["frame"] = time.FrameCount();
  line["scene"] = _app.Scenes().ActiveSceneIndex();
  line["event"] = event;
  if (fields.is_object())
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  ++_lineCount;
  if (auto it = _counts.find(event); it != _counts.end()) ++it->second;
  else _counts.emplace(engine::PoolString(event.begin(), event.end()), 1);
  if (_fd >= 0 && _error.empty()) {
    _serializer->dump(line, false, false, 0);
    _pending += '\n';
    if (_pending.size() >= EARLY_FLUSH_BYTES) Flush();
  }
  for (const auto& listener : _listeners) listener(line);
}

size_t Trace::Count(std::string_view event) const {
  auto it = _counts.find(event);
  return it == _counts.end() ? 0 : it->second;
}

bool Trace::Flush() {
  if (_fd < 0 || !_error.empty()) {
    _pending.clear();
    return _error.empty();
  }
  size_t done = 0;
  while (done < _pending.size()) {
    const ssize_t n = ::write(_fd, _pending.data() + done, _pending.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail("cannot write", n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<size_t>(n);
  }
  _pending.clear();
  return _error.empty();
}

bool Trace::Close(std::string& error) {
  if (_fd >= 0) {
    Flush();
    if (::close(_fd) != 0) Fail("cannot close", errno);
    _fd = -1;
  }
  if (_error.empty()) return true;
  error = _error;
  return false;
}

}  // namespace sim
