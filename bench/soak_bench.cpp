// An hour of game time in each level with the autopilot, the trace streamed to a file: the
// process's resident memory at the start and the end shows whether a long run grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/sim/simulator.h"

namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_Soak(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const double seconds = static_cast<double>(state.range(1));
  const std::string trace = (std::filesystem::temp_directory_path() /
                             ("kelvane-soak-" + std::to_string(getpid()) + "-" + std::to_string(level) + ".jsonl"))
                                .string();
  for (auto _ : state) {
    sim::SimOptions options;
    options.scene = level;
    options.seconds = seconds;
    options.seed = 11;
    options.autopilot = true;
    options.progress = false;
    options.quiet = true;
    options.trace = trace;
    sim::Simulator simulator(options);
    std::string error;
    if (!simulator.Prepare(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    // The start is taken once the level is built and has played its first minute.
    const double warmUp = std::min(60.0, seconds);
    const double frame = static_cast<double>(1.0f / 60.0f);
    while (simulator.App().GetTime().GameTime() < warmUp)
      if (!simulator.StepFrame(frame, error)) break;
    state.counters["rss_start_mb"] = ResidentMegabytes();
    std::ostringstream progress;
    if (!simulator.Run(progress, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.counters["rss_end_mb"] = ResidentMegabytes();
    state.counters["trace_mb"] = static_cast<double>(std::filesystem::file_size(trace)) / (1024.0 * 1024.0);
    state.counters["objects"] = static_cast<double>(simulator.App().ActiveScene().Objects().size());
  }
  std::remove(trace.c_str());
}
BENCHMARK(BM_Soak)
    ->ArgNames({"level", "seconds"})
    ->Args({1, 3600})
    ->Args({2, 3600})
    ->Args({3, 3600})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
BENCHMARK_MAIN();
