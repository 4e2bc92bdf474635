#pragma once
// Runs the real `kelvane sim` in a scratch folder and reads back its trace, for scenario tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenario {

using Json = nlohmann::json;

class Run {
 public:
  // `suffix` tells apart several runs of one test (runs in parallel, one per seed).
  explicit Run(const std::string& suffix = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::filesystem::temp_directory_path() / ("kelvane-scenario-" + std::to_string(getpid()) + "-" +
                                                     info->test_suite_name() + "-" + info->name() + suffix);
    std::filesystem::create_directories(_dir);
  }
  ~Run() { std::filesystem::remove_all(_dir); }

  // Writes the input script, one JSON object per line.
  void Script(const std::vector<std::string>& lines) {
    std::ofstream out(_dir / "script.jsonl");
    for (const auto& l : lines) out << l << "\n";
    _hasScript = true;
  }
  // Runs `kelvane sim` with these options; false (and a test failure) on a non-zero exit.
  bool Sim(const std::string& options) {
    const auto trace = _dir / "trace.jsonl";
    std::string command = std::string(KELVANE_BINARY) + " sim --quiet --trace " + trace.string() + " " + options;
    if (_hasScript) command += " --script " + (_dir / "script.jsonl").string();
    command += " 2>" + (_dir / "stderr.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    lines.clear();
    std::ifstream in(trace);
    for (std::string text; std::getline(in, text);) lines.push_back(Json::parse(text));
    return status == 0;
  }
  // The lines of one event, in order.
  std::vector<Json> Events(const std::string& event) const {
    std::vector<Json> out;
    for (const auto& l : lines)
      if (l["event"] == event) out.push_back(l);
    return out;
  }
  // Index of the first line from `from` on that matches, or -1.
  int Find(const std::function<bool(const Json&)>& match, int from = 0) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (match(lines[static_cast<size_t>(i)])) return i;
    return -1;
  }
  // Indices of every matching line in [from, to); `to` of -1 means to the end.
  std::vector<int> FindAll(const std::function<bool(const Json&)>& match, int from = 0, int to = -1) const {
    std::vector<int> out;
    const int end = to < 0 ? static_cast<int>(lines.size()) : to;
    for (int i = from; i < end; ++i)
      if (match(lines[static_cast<size_t>(i)])) out.push_back(i);
    return out;
  }
  const Json& At(int index) const { return lines.at(static_cast<size_t>(index)); }
  // A file in this run's scratch folder (a store that two runs share, a physics dump).
  std::filesystem::path Path(const std::string& name) const { return _dir / name; }
  Json ReadJson(const std::string& name) const {
    std::ifstream in(_dir / name);
    return Json::parse(in);
  }

  std::vector<Json> lines;

 private:
  std::filesystem::path _dir;
  bool _hasScript = false;
};

// Matches the lines of one event whose fields hold the given values.
inline std::function<bool(const Json&)> Line(const std::string& event, const Json& fields = Json::object()) {
  return [event, fields](const Json& j) {
    if (j.value("event", "") != event) return false;
    for (const auto& [key, value] : fields.items())
      if (!j.contains(key) || j[key] != value) return false;
    return true;
  };
}

}  // namespace scenario
