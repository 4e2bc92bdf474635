// A virtual X server, the real program on it and xdotool, for tests that play the window from
// outside as a person would.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/sdl_window.h"
#include "tests/play/x_display.h"
#include "tests/support/sanitized.h"

namespace play::test {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr double WAIT = 25;  // real seconds any one step may take before a test gives up

using test_support::SANITIZED;

// The display, child process and file helpers are the ones the play tests use.
using xdisplay::Child;
using xdisplay::OnPath;
using xdisplay::ReadFile;

inline std::vector<Json> ReadTrace(const std::string& path) {
  std::vector<Json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto j = Json::parse(line, nullptr, false);
    if (!j.is_discarded()) lines.push_back(std::move(j));  // the last line may be half written
  }
  return lines;
}

inline bool Event(const Json& line, const char* event) { return line.value("event", "") == event; }

class WindowHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    const bool tools = OnPath("Xvfb") && OnPath("xdotool");
    if (!tools && SANITIZED) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs them)";
    ASSERT_TRUE(tools) << "Xvfb and xdotool are needed: run scripts/setup (packages xvfb, xdotool)";
    // One window test at a time on the machine: each runs a software renderer flat out, and the
    // real-time ones go wrong when several share the processors.
    lock = open((::testing::TempDir() + "kelvane-window-tests.lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (lock >= 0) flock(lock, LOCK_EX);
    dir = ::testing::TempDir() + "window_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    StartDisplay();
  }
  void TearDown() override {
    game.reset();
    xvfb.reset();
    // Kept when something failed: the logs, trace and picture tell what happened.
    if (!HasFailure() && !dir.empty()) std::system(("rm -rf " + dir).c_str());
    if (lock >= 0) close(lock);  // and with it the lock
  }

  // Xvfb picks a free display itself and writes its number to the pipe. Its screen holds a
  // landscape window and a portrait, phone-shaped one.
  void StartDisplay() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                                            "0", "1600x1400x24", "-nolisten", "tcp"},
                                   std::vector<std::string>{}, dir + "xvfb.log", fds[1]);
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string number;
    const auto until = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < until && (number.empty() || number.back() != '\n')) {
      char c;
      if (read(fds[0], &c, 1) == 1) number += c;
      else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fds[0]);
    ASSERT_FALSE(number.empty() || number.back() != '\n') << "Xvfb did not start: " << ReadFile(dir + "xvfb.log");
    number.pop_back();
    display = "DISPLAY=:" + number;
  }

  // Runs xdotool on the display; its output.
  std::string Xdotool(const std::string& arguments) {
    const std::string out = dir + "xdotool.out";
    const int rc = std::system(("env " + display + " timeout 30 xdotool " + arguments + " > " + out + " 2>&1").c_str());
    EXPECT_EQ(rc, 0) << "xdotool " << arguments << ": " << ReadFile(out);
    return ReadFile(out);
  }

  // Waits until the trace has a line that `match` accepts; false after WAIT seconds or when the
  // program has ended.
  bool WaitForTrace(const std::function<bool(const Json&)>& match, const char* what) {
    const auto until = Clock::now() + std::chrono::duration<double>(WAIT);
    while (Clock::now() < until) {
      for (const auto& line : ReadTrace(trace))
        if (match(line)) return true;
      if (!game->Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "waited in vain for " << what << "; the program says: " << ReadFile(dir + "play.log");
    return false;
  }

  // Starts the program on the display; its output goes to play.log.
  void StartGame(std::vector<std::string> args, std::vector<std::string> env = {}) {
    // Under the sanitizers the program is still checked for memory errors, but not for leaks: Mesa's
    // software renderer compiles shaders to machine code whose allocations LeakSanitizer cannot
    // trace back (the game's own code is leak-checked by the headless tests).
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
    env.push_back(display);
    env.push_back("SDL_VIDEODRIVER=x11");
    args.insert(args.begin(), {KELVANE_BINARY, "play"});
    game = std::make_unique<Child>(args, env, dir + "play.log");
  }

  // The game's window id, as " --window ID " for xdotool.
  std::string FindWindow() {
    const std::string found =
        Xdotool(std::string("search --sync --onlyvisible --name '^") + play::SdlWindow::TITLE + "$'");
    std::stringstream ids(found);
    std::string window;
    ids >> window;
    EXPECT_FALSE(window.empty()) << "no window titled " << play::SdlWindow::TITLE;
    return " --window " + window + " ";
  }

  std::string dir, display, trace;
  int lock = -1;
  std::unique_ptr<Child> xvfb, game;
};

}  // namespace play::test
