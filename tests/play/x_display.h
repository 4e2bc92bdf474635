#pragma once
// A virtual X display and child processes for the window's tests that click from outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace xdisplay {

using Clock = std::chrono::steady_clock;

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A child process in its own group; killed with the group if still running when this goes.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output,
        int keepFd = -1) {
    _pid = fork();
    if (_pid == 0) {
      setpgid(0, 0);
      for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
      if (!output.empty()) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
      }
      for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Child() {
    if (_pid > 0 && !_status) {
      kill(-_pid, SIGKILL);
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }
  // The exit code once it has ended within `seconds`; nothing while it still runs.
  std::optional<int> Wait(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!_status) {
      int status = 0;
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return _status;
  }

  bool Running() { return !Wait(0); }

 private:
  pid_t _pid = -1;
  std::optional<int> _status;
};

// Xvfb on a display it picks itself; `Env()` is the DISPLAY=... for programs to use it.
class Display {
 public:
  // False (with the reason in `error`) when Xvfb did not start within 15 s.
  bool Start(const std::string& logPath, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) return error = "no pipe", false;
    _xvfb = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                                             "0", "1600x900x24", "-nolisten", "tcp"},
                                    std::vector<std::string>{}, logPath, fds[1]);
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
    if (number.empty() || number.back() != '\n') return error = "Xvfb did not start: " + ReadFile(logPath), false;
    number.pop_back();
    _env = "DISPLAY=:" + number;
    return true;
  }
  const std::string& Env() const { return _env; }
  // Runs xdotool there; its exit code and output.
  int Xdotool(const std::string& arguments, const std::string& outPath, std::string& output) const {
    const int rc =
        std::system(("env " + _env + " timeout 30 xdotool " + arguments + " > " + outPath + " 2>&1").c_str());
    output = ReadFile(outPath);
    return rc;
  }

 private:
  std::unique_ptr<Child> _xvfb;
  std::string _env;
};

}  // namespace xdisplay
