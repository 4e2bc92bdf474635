#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
  int scene = 0;
  double seconds = 10.0;  // game time
  uint64_t seed = 1;
  int fps = 60;
  std::string script;
  std::string trace;
  std::string store;  // empty: in memory; "default": the per-install store
  bool progress = true;
  bool quiet = false;
};

// Parses `kelvane sim` arguments (without "sim"); on failure returns nothing and sets `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error, bool& help);
const char* SimUsage();

}  // namespace sim
