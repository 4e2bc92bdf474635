#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Application;
}

namespace sim {

using Json = nlohmann::ordered_json;

// The run's trace: one JSON object per line, each with the game time "t", the "frame" and the
// active "scene" index, then "event" and its own fields.
class Trace {
 public:
  explicit Trace(engine::Application& app) : _app(app) {}
  // Writes to the file as well as keeping lines in memory; false with a reason when it cannot.
  bool Open(const std::string& path, std::string& error);
  void Write(std::string_view event, Json fields = Json::object());
  // Every line written so far, for reports and tests.
  const std::vector<Json>& Lines() const { return _lines; }
  size_t Count(std::string_view event) const;
  void Flush();

 private:
  engine::Application& _app;
  std::ofstream _file;
  std::vector<Json> _lines;
};

}  // namespace sim
