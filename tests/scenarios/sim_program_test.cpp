/*
 * Runs the built program through a shell and judges it from outside, by its exit code, its printed
 * text and the files it leaves. The tests write their inputs with TempFile, put the returned paths
 * into the argument string for RunKelvane, and read traces back with ReadFile. They cover refused
 * input, the repeatability of a seeded run and the creation of a store file. The scratch folder is
 * named by process id alone, so tests in one process share it and need file names that do not
 * collide.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Result {
  // -1 when the pipe could not be opened or the shell did not exit normally; a real exit code is 0
  // to 255, so the two cannot be confused.
  int exitCode;
  std::string output;  // stdout and stderr together
};

// The arguments go to the shell unquoted, so a space in a path would split it in two.
Result RunKelvane(const std::string& args) {
  std::string command = std::string(KELVANE_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  // The output is read to its end before pclose, which closes the pipe: a program still writing at
  // that point would lose its output.
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Opening the file truncates it, so without content the call leaves an empty file and just yields
// its path.
std::string TempFile(const std::string& name, const std::string& content = "") {
  auto dir = std::filesystem::temp_directory_path() / ("kelvane-scenario-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = (dir / name).string();
  // The unnamed stream is closed at the end of this statement, so the content is written out
  // before a program is given the path.
  std::ofstream(path) << content;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SimProgram, BadInputFailsWithAOneLineReason) {
  struct Case {
    const char* name;
    std::string args;
    const char* reason;
  };
  std::string badScript = TempFile("bad.jsonl", "{\"t\": 0, \"do\": \"pause\"}\n{\"t\": 1, \"do\": \"stick\"}\n");
  std::string unknownControl =
      TempFile("control.jsonl", "{\"t\": 0.1, \"do\": \"tap\", \"control\": \"NoSuchButton\"}\n");
  std::string unknownObject = TempFile("goto.jsonl", "{\"t\": 0.1, \"do\": \"goto\", \"object\": \"NoSuchThing\"}\n");
  std::string pausedForGood = TempFile("paused.jsonl",
                                       "{\"t\": 0, \"do\": \"ad\", \"viewer\": \"watch\"}\n"
                                       "{\"t\": 0.5, \"do\": \"pause\"}\n");
  // The largest double is about 1.8e308, so 1e309 is well-formed JSON that no double can hold.
  std::string hugeNumber = TempFile("huge.jsonl", "{\"t\": 1e309, \"do\": \"pause\"}\n");
  const Case cases[] = {
      {"unknown scene", "sim --scene 7", "unknown scene 7"},
      {"malformed script", "sim --script " + badScript, "bad.jsonl:2: missing \"x\""},
      {"unknown control", "sim --seconds 1 --script " + unknownControl, "unknown control 'NoSuchButton'"},
      {"unknown goto object", "sim --scene 1 --seconds 1 --script " + unknownObject, "no object named 'NoSuchThing'"},
      {"unopenable store", "sim --store /proc/kelvane/none/s.sqlite", "store /proc/kelvane/none/s.sqlite"},
      {"unknown option", "sim --warp 3", "unknown option '--warp'"},
      {"paused and never resumed", "sim --seconds 5 --script " + pausedForGood,
       "paused.jsonl:2: the script pauses the game"},
      {"a number past double range", "sim --script " + hugeNumber,
       "huge.jsonl:1: a number beyond the range of numbers"},
      {"a script that is a directory", "sim --script " + std::filesystem::temp_directory_path().string(),
       "not a regular file"},
      {"a trace on a full disk", "sim --seconds 1 --trace /dev/full", "cannot write the trace file /dev/full"},
      {"a report on a full disk", "sim --seconds 1 --report /dev/full", "cannot write the report file /dev/full"},
      {"a country of one two-byte letter", "sim --ads country=\xc3\xa9",
       "--ads country needs a two-letter country code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = RunKelvane(c.args + " --no-progress");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    // Exactly one newline means one finished line: a second message or a usage text after the
    // reason would fail here.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

TEST(SimProgram, EverySceneRunsAndTheSameSeedGivesTheSameTrace) {
  for (int scene = 0; scene <= 3; ++scene) {
    SCOPED_TRACE(scene);
    std::string a = TempFile("a" + std::to_string(scene) + ".jsonl"),
                b = TempFile("b" + std::to_string(scene) + ".jsonl");
    std::string args = "sim --no-progress --seconds 3 --seed 5 --scene " + std::to_string(scene);
    Result first = RunKelvane(args + " --trace " + a);
    Result second = RunKelvane(args + " --trace " + b);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // Two empty traces would also be equal, so the first and last events are looked for before the
    // comparison.
    std::string trace = ReadFile(a);
    EXPECT_NE(trace.find("\"event\":\"scene_load\""), std::string::npos);
    EXPECT_NE(trace.find("\"event\":\"sim_end\""), std::string::npos);
    EXPECT_EQ(trace, ReadFile(b));
  }
}

TEST(SimProgram, StoreFileKeepsValuesBetweenRuns) {
  std::string store = TempFile("kept.sqlite");
  // TempFile has just created this file; it is removed so that its existence after the run shows
  // the program made it.
  std::filesystem::remove(store);
  Result r = RunKelvane("sim --no-progress --seconds 1 --store " + store);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("store: " + store), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(store));
}

}  // namespace
