#include "app/sim/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

Json::object_t& Trace::BeginLine(std::string_view event) {
  auto& time = _app.GetTime();
  if (!_line.is_object()) _line = Json::object();
  // The members are put in place without a search by name, into the memory of the last line.
  auto& members = _line.get_ref<Json::object_t&>();
  members.clear();
  // Rounded so traces compare equal as text across runs and machines.
  members.emplace_back("t", std::round(time.GameTime() * 10000.0) / 10000.0);
  members.emplace_back("frame", time.FrameCount());
  members.emplace_back("scene", _app.Scenes().ActiveSceneIndex());
  members.emplace_back("event", event);
  return members;
}

void Trace::AddField(Json::object_t& members, std::string_view key, Json&& value, bool searchFields) {
  // A field named like one of the first four takes its place.
  const auto fixedEnd = members.begin() + FIXED_MEMBERS;
  if (auto fixed = std::find_if(members.begin(), fixedEnd, [&](const auto& m) { return m.first == key; });
      fixed != fixedEnd) {
    fixed->second = std::move(value);
    return;
  }
  // Of two fields of one name the first stands, as in a Json object.
  if (searchFields && std::any_of(fixedEnd, members.end(), [&](const auto& m) { return m.first == key; })) return;
  members.emplace_back(JsonString(key), std::move(value));
}

void Trace::Write(std::string_view event, Json fields) {
  Json::object_t& members = BeginLine(event);
  if (fields.is_object())
    for (auto& [key, value] : fields.get_ref<Json::object_t&>()) AddField(members, key, std::move(value), false);
  EndLine(event);
}

void Trace::Write(std::string_view event, std::initializer_list<Field> fields) {
  Json::object_t& members = BeginLine(event);
  // A field the first four took stands for its name too: a later one of that name is dropped.
  uint8_t fixedTaken = 0;
  for (const Field& f : fields) {
    Json& value = f.value;
    const auto fixedEnd = members.begin() + FIXED_MEMBERS;
    auto fixed = std::find_if(members.begin(), fixedEnd, [&](const auto& m) { return m.first == f.key; });
    if (fixed != fixedEnd) {
      const auto bit = static_cast<uint8_t>(1u << (fixed - members.begin()));
      if (!(fixedTaken & bit)) fixed->second = std::move(value);
      fixedTaken |= bit;
      continue;
    }
    AddField(members, f.key, std::move(value), true);
  }
  EndLine(event);
}

void Trace::EndLine(std::string_view event) {
  const Json& line = _line;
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
