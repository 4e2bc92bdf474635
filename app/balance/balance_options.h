#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace balance {

// `kelvane balance` options.
struct BalanceOptions {
  int level = 1;  // the level the autopilot plays
  uint64_t firstSeed = 1, lastSeed = 8;
  double seconds = 120;  // game time per match
  int fps = 60;
  std::string ads;  // passed to every run's --ads
  int jobs = 0;     // worker processes at once; 0: one per core
  std::string json = "balance.json";
  std::string html = "balance.html";
  std::string runs;                // where the runs' reports go; empty: a scratch folder, removed after
  bool printRuns = false;          // print the runs' commands instead of running them
  std::vector<std::string> merge;  // report files or folders of them to combine instead of running
};

// Parses `kelvane balance` arguments (without "balance"); on failure returns nothing and sets `error`.
std::optional<BalanceOptions> ParseBalanceOptions(const std::vector<std::string>& args, std::string& error, bool& help);
const char* BalanceUsage();

}  // namespace balance
