#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/json_pool.h"

namespace engine {
class Application;
}

namespace sim {

// Trace values keep their memory in the JSON pool (strings included), so writing a line in a
// steady frame does not reach the heap.
using JsonString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, JsonString, bool, std::int64_t, std::uint64_t,
                                  double, PoolAllocator>;
}  // namespace sim

// Json's destructor flattens nested values into a std::vector<Json> with the default allocator;
// this one takes that memory from the pool too, so dropping a line does not reach the heap either.
template <>
class std::allocator<sim::Json> {
 public:
  using value_type = sim::Json;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using propagate_on_container_move_assignment = std::true_type;
  using is_always_equal = std::true_type;
  allocator() noexcept = default;
  template <typename U>
  allocator(const allocator<U>&) noexcept {}
  sim::Json* allocate(std::size_t n) {
    return static_cast<sim::Json*>(engine::block_pool::Allocate(n * sizeof(sim::Json)));
  }
  void deallocate(sim::Json* p, std::size_t n) noexcept { engine::block_pool::Release(p, n * sizeof(sim::Json)); }
};

namespace sim {

// The value's text as a std::string (Json's own dump() gives a pooled string).
inline std::string DumpText(const Json& j, int indent = -1) {
  const JsonString text = j.dump(indent);
  return std::string(text.data(), text.size());
}
// Lets a std::string name a member (found by argument-dependent lookup through the allocator).
// A template, so that values convertible to either (a Json) do not take it.
template <typename A, typename B>
requires std::same_as<A, JsonString> && std::same_as<B, std::string>
bool operator==(const A& a, const B& b) { return std::string_view(a) == std::string_view(b); }

// The run's trace: one JSON object per line, each with the game time "t", the "frame" and the
// active "scene" index, then "event" and its own fields. Lines are streamed, not kept: each goes
// to the listeners at once and to the file at the next Flush (at the end of every frame), whole
// lines only, so a killed run leaves a trace that ends at a line's end.
class Trace {
 public:
  using Listener = std::function<void(const Json&)>;

  explicit Trace(engine::Application& app);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Starts writing to the file; false with a reason when it cannot.
  bool Open(const std::string& path, std::string& error);
  void Write(std::string_view event, Json fields = Json::object());
  // A field of a line written from a braced list, {{"who", name}, {"ammo", 3}}: the same line as
  // from a Json object of those fields, without building the object first.
  struct Field {
    std::string_view key;
    mutable Json value;  // moved into the line: the list is the caller's temporary
  };
  void Write(std::string_view event, std::initializer_list<Field> fields);
  // Called with every line from now on, in order, as it is written.
  void OnLine(Listener listener) { _listeners.push_back(std::move(listener)); }
  size_t Count(std::string_view event) const;
  size_t LineCount() const { return _lineCount; }
  // Writes the lines not yet on disk; false once writing has failed (see Error).
  bool Flush();
  // Flushes and closes the file; false with a one-line reason when any line was lost.
  bool Close(std::string& error);
  bool Failed() const { return !_error.empty(); }
  const std::string& Error() const { return _error; }

 private:
  // "t", "frame", "scene" and "event" open every line.
  static constexpr size_t FIXED_MEMBERS = 4;
  Json::object_t& BeginLine(std::string_view event);
  void AddField(Json::object_t& members, std::string_view key, Json&& value, bool searchFields);
  void EndLine(std::string_view event);
  void Fail(const char* what, int errnoValue);

  engine::Application& _app;
  std::string _path;
  int _fd = -1;
  std::string _pending;  // whole lines not yet written; its capacity is kept from frame to frame
  Json _line;            // the line being written; its members' memory is reused
  std::unique_ptr<nlohmann::detail::serializer<Json>> _serializer;  // writes into _pending
  std::string _error;
  std::vector<Listener> _listeners;
  // The first line of an event comes any time in a run: the count's node and name are pooled.
  std::map<engine::PoolString, size_t, std::less<>, engine::PoolAllocator<std::pair<const engine::PoolString, size_t>>>
      _counts;
  size_t _lineCount = 0;
};

}  // namespace sim
