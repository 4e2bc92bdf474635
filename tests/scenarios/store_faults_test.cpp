// The real program against a store that fails under it: locked, full, killed in mid-run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/trace_events.h"
#include "engine/store/sqlite_store.h"
#include "tests/support/sanitized.h"
#include "tests/support/store_locker.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using test_support::SANITIZED;

// The process id and the test name keep tests apart, in one process or in several. It needs a
// running test, since current_test_info is null outside one. The tests remove the folder in their
// last line, so an ASSERT that returns early leaves it in place.
fs::path Dir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = fs::temp_directory_path() / ("kelvane-store-faults-" + std::to_string(getpid()) + "-" + info->name());
  fs::create_directories(dir);
  return dir;
}

// A file that does not exist yet reads as an empty string, which lets a caller poll for a trace
// the program has still to create.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts `kelvane sim ARGS` with stderr to `err`; a file-size limit in bytes when > 0.
pid_t Start(const std::vector<std::string>& args, const fs::path& err, rlim_t fileLimit = 0) {
  // A direct fork and exec, with no shell between, makes the returned pid the program's own, so a
  // signal sent to it and the status from Wait concern the program itself.
  const pid_t pid = fork();
  if (pid == 0) {
    if (fileLimit > 0) {
      // The limit survives execv and applies to each file separately, not to their sum. Writing
      // past it raises SIGXFSZ, which ends a process by default, so an exit code of 1 under this
      // limit also shows that the program outlived the signal.
      rlimit limit{fileLimit, fileLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    FILE* e = std::freopen(err.c_str(), "w", stderr);
    FILE* o = std::freopen("/dev/null", "w", stdout);
    (void)e;
    (void)o;
    std::vector<std::string> all = {KELVANE_BINARY, "sim", "--no-progress"};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of `all`, which must not change from here to execv; the
    // closing null marks the end of the list.
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process, which would otherwise run or appear twice.
    _exit(127);
  }
  return pid;
}

// A normal end gives the exit code, a signal its negated number, so SIGKILL reads as -9. The call
// also reaps the child, so it is made once for a pid.
int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A line cut off in the middle makes the parser throw, so this is for traces whose writer has
// ended.
std::vector<Json> TraceLines(const fs::path& trace) {
  std::vector<Json> lines;
  std::ifstream in(trace);
  for (std::string text; std::getline(in, text);) lines.push_back(Json::parse(text));
  return lines;
}

// Gives the first column of the first row as text, or "(none)" when the statement cannot be
// prepared or yields no row. The text is copied before sqlite3_finalize, which ends the life of
// SQLite's own buffer. Reading a store whose writer was killed also makes SQLite recover what its
// log holds.
std::string Query(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  std::string out = "(none)";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

using Locker = test_support::StoreLocker;

TEST(StoreFaults, ALockHeldForTheWholeRunLeavesTheRunGoingAndTheExitNonZero) {
  const fs::path dir = Dir();
  const std::string store = (dir / "store.sqlite").string();
  { engine::SqliteStore create(store); }
  // The store was created and closed in the block above, so the lock falls on a finished database
  // and not on its creation. Nothing releases it before Wait returns.
  Locker lock(store);
  const pid_t pid = Start({"--scene", "0", "--seconds", "3", "--store", store, "--trace", (dir / "t.jsonl").string()},
                          dir / "err.txt");
  const int code = Wait(pid);
  const std::string err = Read(dir / "err.txt");
  EXPECT_EQ(code, 1) << err;
  EXPECT_NE(err.find("database is locked"), std::string::npos) << err;
  EXPECT_NE(err.find("not stored: "), std::string::npos) << err;
  const auto lines = TraceLines(dir / "t.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], sim::TraceEvent::SIM_END) << "the run went on to its end";
  bool reported = false;
  for (const auto& l : lines) reported = reported || l["event"] == sim::TraceEvent::STORE_ERROR;
  EXPECT_TRUE(reported);
  fs::remove_all(dir);
}

TEST(StoreFaults, ALockHeldForASecondIsWaitedOut) {
  const fs::path dir = Dir();
  const std::string store = (dir / "store.sqlite").string();
  { engine::SqliteStore create(store); }
  Locker lock(store);
  const pid_t pid = Start({"--scene", "0", "--seconds", "2", "--store", store}, dir / "err.txt");
  // This is real time, not game time. The exit code of 0 below needs the program to wait longer
  // than this second for the lock before it gives a write up.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  lock.Release();
  EXPECT_EQ(Wait(pid), 0) << Read(dir / "err.txt");
  EXPECT_NE(Query(store, "SELECT value FROM kv WHERE key = 'Session_Count'"), "(none)");
  fs::remove_all(dir);
}

TEST(StoreFaults, AFullDiskNamesTheKeysNotStoredAndLeavesTheStoreSound) {
  const fs::path dir = Dir();
  const std::string store = (dir / "store.sqlite").string();
  { engine::SqliteStore create(store); }
  // Room for the store and its 32 KiB shared-memory index, and a few pages of its log: not for
  // every write of a first start and an arena's first kills.
  const pid_t pid = Start({"--scene", "0", "--autopilot", "--seconds", "16", "--store", store}, dir / "err.txt", 32768);
  const int code = Wait(pid);
  const std::string err = Read(dir / "err.txt");
  EXPECT_EQ(code, 1) << err;
  EXPECT_NE(err.find("not stored: "), std::string::npos) << err;
  // The size limit was set in the child alone, so this process can open and recover the store
  // freely.
  EXPECT_EQ(Query(store, "PRAGMA integrity_check"), "ok");
  fs::remove_all(dir);
}

TEST(StoreFaults, AStoreOfAnotherApplicationIsRefusedUntouched) {
  const fs::path dir = Dir();
  const std::string store = (dir / "other.sqlite").string();
  sqlite3* db = nullptr;
  sqlite3_open(store.c_str(), &db);
  // The application id sits in the database header; the table and its row give the file content
  // that a careless open could alter.
  sqlite3_exec(db, "PRAGMA application_id=77; CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  const std::string before = Read(store);
  // A refused store ends with 2, unlike the 1 of a run that went on but could not store
  // everything.
  EXPECT_EQ(Wait(Start({"--store", store}, dir / "err.txt")), 2);
  EXPECT_NE(Read(dir / "err.txt").find("refused: it belongs to another application"), std::string::npos);
  // The whole file is compared byte by byte, so even a change to the header alone would show.
  EXPECT_EQ(Read(store), before);
  fs::remove_all(dir);
}

// Killed right after a money line, again and again on one store: the trace holds whole lines
// only, the store stays sound and never holds less money than the trace says was stored.
TEST(StoreFaults, KilledAfterAMoneyLineTheStoreKeepsAtLeastTheTracedMoney) {
  const fs::path dir = Dir();
  const std::string store = (dir / "store.sqlite").string();
  const fs::path trace = dir / "t.jsonl";
  const int runs = SANITIZED ? 3 : 8;
  // Kept across the runs because they share one store: a run killed before it traces a money write
  // is still held to the total of the runs before it.
  long long lastTraced = 0;
  for (int seed = 1; seed <= runs; ++seed) {
    SCOPED_TRACE(seed);
    // The timed level pays its first kill soonest; 20 frames a second get there in fewer frames.
    const pid_t pid = Start({"--scene", "3", "--autopilot", "--seconds", "120", "--fps", "20", "--seed",
                             std::to_string(seed), "--store", store, "--trace", trace.string()},
                            dir / "err.txt");
    // The kill comes after the first or second money line, by seed.
    const size_t wanted = 1 + static_cast<size_t>(seed % 2);
    // The deadline only ends the polling; the run is then killed all the same and the checks below
    // decide.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(SANITIZED ? 60 : 20);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string text = Read(trace);
      size_t count = 0;
      for (size_t at = text.find("\"event\":\"money\""); at != std::string::npos;
           at = text.find("\"event\":\"money\"", at + 1))
        ++count;
      // Seed 1 waits for 1 + 1 = 2 money lines, seed 2 for 1 + 0 = 1.
      if (count >= wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    // A status of -SIGKILL shows the program was still running when the signal came; one that had
    // finished or crashed earlier would give another value.
    EXPECT_EQ(Wait(pid), -SIGKILL);

    // Read afresh after Wait, as the program may have written more lines between the last poll and
    // its death.
    const std::string text = Read(trace);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "a killed run leaves whole lines";
    // The traced value is the total and not the payment, so the last matching line wins and
    // nothing is summed.
    for (const auto& line : TraceLines(trace))
      if (line["event"] == sim::TraceEvent::STORE && line["key"] == "Current_Money")
        lastTraced = line["value"].get<long long>();
    EXPECT_EQ(Query(store, "PRAGMA integrity_check"), "ok");
    // A missing key comes back as "(none)", on which stoll throws, so a lost row fails the test
    // too.
    const long long stored = std::stoll(Query(store, "SELECT value FROM kv WHERE key = 'Current_Money'"));
    // Not an equality: the kill can fall between storing a payment and tracing it. A trace at 500
    // with 1000 stored passes, the reverse fails.
    EXPECT_GE(stored, lastTraced);
    EXPECT_GT(stored, 0);
  }
  fs::remove_all(dir);
}

}  // namespace
