/*
 * Runs the whole command: parse the options, gather reports, summarize them and write the two
 * output files. Reports come either from worker processes, which PlayAll starts and waits for, or
 * from paths given to merge; from there both take the same path through Summarize. Workers hand
 * back nothing but an exit status and a report file, so RunCommand and the reading code have to
 * agree on ReportPath. Printing the commands ends the run before anything is started.
 */
#include "app/balance/balance_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "app/balance/balance_options.h"
#include "app/balance/balance_page.h"
#include "app/balance/balance_summary.h"

namespace balance {

namespace fs = std::filesystem;

namespace {

constexpr const char* DEFAULT_PRINTED_RUNS = "balance-runs";

// On Linux this link names the running executable, so the workers are the same build whatever the
// current folder or PATH. The error code keeps a failed read from throwing.
std::string ProgramPath() {
  std::error_code ec;
  const auto self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("kelvane") : self.string();
}

// The name has to keep fitting the seed-*.json pattern ReadReports looks for, or a folder of kept
// runs could no longer be merged.
std::string ReportPath(const std::string& dir, uint64_t seed) {
  return (fs::path(dir) / ("seed-" + std::to_string(seed) + ".json")).string();
}

// Used both for starting workers and for --print-runs, so a printed command is the very one that
// would be run. The first word is the program itself, as execv expects.
std::vector<std::string> RunCommand(const BalanceOptions& o, const std::string& program, const std::string& dir,
                                    uint64_t seed) {
  // A stream writes 120 as "120", where std::to_string would give "120.000000".
  std::ostringstream seconds;
  seconds << o.seconds;
  std::vector<std::string> args = {program,
                                   "sim",
                                   "--autopilot",
                                   "--level",
                                   std::to_string(o.level),
                                   "--seed",
                                   std::to_string(seed),
                                   "--seconds",
                                   seconds.str(),
                                   "--fps",
                                   std::to_string(o.fps)};
  if (!o.ads.empty()) args.insert(args.end(), {"--ads", o.ads});
  args.insert(args.end(), {"--report", ReportPath(dir, seed), "--quiet"});
  return args;
}

// Quoted for a POSIX shell where needed.
std::string Quote(const std::string& word) {
  // An empty word needs quotes as well, or the shell would drop it.
  if (!word.empty() &&
      word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=,:+") ==
          std::string::npos)
    return word;
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
  // and opens it again: it's becomes 'it'\''s'.
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

pid_t Start(const std::vector<std::string>& args, const std::string& logPath) {
  const pid_t pid = fork();
  // The parent leaves here with the child's pid, or with -1 when fork failed. The rest runs in the
  // child, which never returns to the caller.
  if (pid != 0) return pid;
  // Opened in the child, so the parent's own output is untouched. Both streams share one open file
  // and thus one offset, so neither overwrites the other. If the log cannot be opened, the worker
  // keeps the inherited streams.
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (log >= 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    close(log);
  }
  // execv wants an array of pointers with a null at its end. They point into `args`, which lasts
  // until the new program takes over.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv failed. _exit skips the exit handlers and the buffered output copied
  // from the parent; the nonzero status makes PlayAll count the match as failed.
  _exit(127);
}

// Plays every seed, at most `jobs` at once; false with the failed seeds named.
bool PlayAll(const BalanceOptions& o, const std::string& dir, std::string& error) {
  const std::string program = ProgramPath();
  // hardware_concurrency may return 0 when the number is unknown, and with no jobs the loop below
  // would start nothing.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t jobs = o.jobs > 0 ? static_cast<size_t>(o.jobs) : cores;
  const uint64_t total = o.lastSeed - o.firstSeed + 1;
  const bool tty = isatty(STDERR_FILENO);
  // Workers end in any order, so the pid is what leads back to the seed.
  std::map<pid_t, uint64_t> running;
  std::vector<uint64_t> failed;
  uint64_t next = o.firstSeed, done = 0;
  // Fills the free places, then waits for one worker to end. With 3 jobs and seeds 1..8, seeds 1
  // to 3 start together and seed 4 starts when the first of them is done.
  while (done < total) {
    while (running.size() < jobs && next <= o.lastSeed) {
      const std::string log = (fs::path(dir) / ("seed-" + std::to_string(next) + ".log")).string();
      const pid_t pid = Start(RunCommand(o, program, dir, next), log);
      if (pid < 0) return error = "cannot start a worker process", false;
      running[pid] = next++;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) return error = "lost track of the worker processes", false;
    const auto it = running.find(pid);
    // A child that was not started here does not count towards the matches.
    if (it == running.end()) continue;
    // A worker killed by a signal has no exit status, hence the first test. A failed match still
    // counts as done, so the others are played and all failures are named together.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
    running.erase(it);
    ++done;
    // The carriage return rewrites the same line, which only makes sense on a terminal.
    if (tty) std::cerr << "\rkelvane balance: " << done << "/" << total << " matches played" << std::flush;
  }
  if (tty) std::cerr << "\n";
  if (failed.empty()) return true;
  error = "matches failed, seeds";
  for (uint64_t seed : failed) error += " " + std::to_string(seed);
  error += " (logs in " + dir + ")";
  return false;
}

bool ReadReport(const fs::path& path, std::vector<Json>& reports, std::string& error) {
  std::ifstream in(path);
  // With exceptions off, bad JSON yields a discarded value. A file that cannot be opened ends the
  // same way, as empty input is not valid JSON.
  const Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return error = "cannot read the report " + path.string(), false;
  reports.push_back(j);
  return true;
}

// Files as given; in a folder, its seed-*.json reports in name order.
bool ReadReports(const std::vector<std::string>& paths, std::vector<Json>& reports, std::string& error) {
  for (const auto& p : paths) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(p, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("seed-", 0) == 0 && entry.path().extension() == ".json") files.push_back(entry.path());
      }
      // Directory order is unspecified. By name, seed-10.json comes before seed-2.json, which does
      // no harm because Summarize sorts the runs by seed.
      std::sort(files.begin(), files.end());
      if (files.empty()) return error = "no seed-*.json reports in " + p, false;
      for (const auto& f : files)
        if (!ReadReport(f, reports, error)) return false;
    } else if (!ReadReport(p, reports, error)) {
      return false;
    }
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  // A failed open leaves the stream in a failed state, so this one test covers opening as well as
  // the write.
  if (!(out << text)) return error = "cannot write " + path, false;
  return true;
}

}  // namespace

int RunBalance(const std::vector<std::string>& args) {
  std::string error;
  bool help = false;
  auto parsed = ParseBalanceOptions(args, error, help);
  // Has to come before the next test: with --help the parser also returns options, and those would
  // start a run.
  if (help) {
    std::cout << BalanceUsage();
    return 0;
  }
  if (!parsed) {
    std::cerr << "kelvane balance: " << error << "\n";
    // 2 stands for arguments or reports that cannot be used, 1 for trouble with folders, workers
    // or writing the results.
    return 2;
  }
  const BalanceOptions& o = *parsed;
  if (o.printRuns) {
    const std::string dir = o.runs.empty() ? DEFAULT_PRINTED_RUNS : o.runs;
    const std::string program = ProgramPath();
    for (uint64_t seed = o.firstSeed; seed <= o.lastSeed; ++seed) {
      std::string line;
      for (const auto& a : RunCommand(o, program, dir, seed)) line += (line.empty() ? "" : " ") + Quote(a);
      std::cout << line << "\n";
    }
    return 0;
  }

  std::vector<Json> reports;
  if (!o.merge.empty()) {
    if (!ReadReports(o.merge, reports, error)) {
      std::cerr << "kelvane balance: " << error << "\n";
      return 2;
    }
  } else {
    std::string dir = o.runs;
    bool scratch = false;
    std::error_code ec;
    if (dir.empty()) {
      std::string pattern = (fs::temp_directory_path(ec) / "kelvane-balance-XXXXXX").string();
      // mkdtemp creates the folder and writes its real name over the X's, so it needs the string's
      // own buffer.
      if (!mkdtemp(pattern.data())) {
        std::cerr << "kelvane balance: cannot make a scratch folder\n";
        return 1;
      }
      dir = pattern;
      scratch = true;
    } else if (!fs::create_directories(dir, ec) && ec) {
      std::cerr << "kelvane balance: cannot make the folder " << dir << "\n";
      return 1;
    }
    const bool played = PlayAll(o, dir, error);
    if (played) {
      std::vector<std::string> files;
      // Names the reports one by one instead of scanning the folder, since a --runs folder may
      // still hold other seeds from earlier runs.
      for (uint64_t seed = o.firstSeed; seed <= o.lastSeed; ++seed) files.push_back(ReportPath(dir, seed));
      // Reports read before the failure are dropped, because the tests below take an empty list as
      // the sign of failure.
      if (!ReadReports(files, reports, error)) reports.clear();
    }
    // A failed run's logs are worth keeping; a good run's scratch folder is not.
    if (scratch && played && !reports.empty()) fs::remove_all(dir, ec);
    if (!played || reports.empty()) {
      std::cerr << "kelvane balance: " << error << "\n";
      return 1;
    }
  }

  Json summary;
  if (!Summarize(std::move(reports), summary, error)) {
    std::cerr << "kelvane balance: " << error << "\n";
    return 2;
  }
  // The page is not written when the JSON fails.
  if (!WriteFile(o.json, DumpText(summary, 2) + "\n", error) || !WriteFile(o.html, BalancePage(summary), error)) {
    std::cerr << "kelvane balance: " << error << "\n";
    return 1;
  }
  std::cout << "kelvane balance: " << summary["runs"].get<size_t>() << " matches; summary in " << o.json << " and "
            << o.html << "\n";
  return 0;
}

}  // namespace balance
