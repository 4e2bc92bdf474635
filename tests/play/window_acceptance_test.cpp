// The window played through a real X display: a virtual X server, the real program, and clicks
// made by xdotool from outside, as a person would click.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/consent_panel.h"
#include "app/play/play_loop.h"
#include "app/play/sdl_window.h"
#include "app/sim/simulator.h"
#include "engine/core/control_locator.h"

namespace {

using engine::Vector2;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1280, HEIGHT = 720;
// The engine's screen is a fixed number of units high, whatever the window's size.
constexpr float UNITS_PER_PIXEL = play::PlayLoop::INTERFACE_HEIGHT / HEIGHT;
const Vector2 SCREEN_UNITS{WIDTH * UNITS_PER_PIXEL, play::PlayLoop::INTERFACE_HEIGHT};
constexpr double SHOT_AT = 12;  // game seconds: long after the clicks below are done
constexpr double WAIT = 25;     // real seconds any one step may take before the test gives up

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// A child process; killed (with its process group) if still running when this goes.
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<Json> ReadTrace(const std::string& path) {
  std::vector<Json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto j = Json::parse(line, nullptr, false);
    if (!j.is_discarded()) lines.push_back(std::move(j));  // the last line may be half written
  }
  return lines;
}

// Where the interface puts its controls in a window of WIDTH x HEIGHT pixels, asked of the game itself.
struct Places {
  Vector2 arenaButton, stick, stickReach, jump, attack;
};

std::optional<engine::IControlLocator::Area> Locate(sim::Simulator& s, const char* name) {
  s.App().GetInput().SetScreenSize(SCREEN_UNITS);
  std::string error;
  s.StepFrame(1.0 / 60, error);
  return s.App().Service<engine::IControlLocator>()->Find(name);
}

Places FindPlaces() {
  sim::SimOptions options;
  options.scene = 0;
  options.consent = "obtained";
  sim::Simulator s(options);
  s.App().GetInput().SetScreenSize(SCREEN_UNITS);
  std::string error;
  EXPECT_TRUE(s.Prepare(error)) << error;
  Places p;
  auto arena = Locate(s, "ArenaButton");
  EXPECT_TRUE(arena) << "no ArenaButton in the main menu";
  if (arena) p.arenaButton = arena->centre / UNITS_PER_PIXEL;
  s.App().LoadSceneNow(1);
  auto stick = Locate(s, "Joystick");
  auto jump = Locate(s, "Jump");
  EXPECT_TRUE(stick && jump) << "no joystick or jump button in the arena";
  if (stick) p.stick = stick->centre / UNITS_PER_PIXEL, p.stickReach = stick->size * 0.5f / UNITS_PER_PIXEL;
  if (jump) p.jump = jump->centre / UNITS_PER_PIXEL;
  // The attack button shows with a weapon in hand; shown here only to ask where it goes.
  if (auto* attackObject = s.App().ActiveScene().Find("Attack")) attackObject->SetActive(true);
  auto attack = Locate(s, "Attack");
  EXPECT_TRUE(attack) << "no attack button in the arena";
  if (attack) p.attack = attack->centre / UNITS_PER_PIXEL;
  return p;
}

// Window pixels (origin bottom left) to X window coordinates (origin top left).
std::string At(Vector2 p) {
  return std::to_string(static_cast<int>(std::lround(p.x))) + " " +
         std::to_string(static_cast<int>(std::lround(HEIGHT - p.y)));
}

class WindowAcceptance : public ::testing::Test {
 protected:
  void SetUp() override {
    const bool tools = OnPath("Xvfb") && OnPath("xdotool");
    if (!tools && SANITIZED) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs them)";
    ASSERT_TRUE(tools) << "Xvfb and xdotool are needed: run scripts/setup (packages xvfb, xdotool)";
    dir = ::testing::TempDir() + "window_acceptance_" + std::to_string(getpid()) + "/";
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    StartDisplay();
  }
  void TearDown() override {
    game.reset();
    xvfb.reset();
    // Kept when something failed: the logs, trace and picture tell what happened.
    if (!HasFailure() && !dir.empty()) std::system(("rm -rf " + dir).c_str());
  }

  // Xvfb picks a free display itself and writes its number to the pipe.
  void StartDisplay() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                            "1600x900x24", "-nolisten", "tcp"},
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

  std::string dir, display, trace;
  std::unique_ptr<Child> xvfb, game;
};

bool Event(const Json& line, const char* event) { return line.value("event", "") == event; }

TEST_F(WindowAcceptance, ClicksThroughConsentMenuAndArenaThenSavesTheFrame) {
  const Places places = FindPlaces();
  const auto consent = play::ConsentPanel::LayoutFor(SCREEN_UNITS);
  trace = dir + "play.trace.jsonl";
  const std::string shotPath = dir + "play.png";
  // Under the sanitizers the program is still checked for memory errors, but not for leaks: Mesa's
  // software renderer compiles shaders to machine code whose allocations LeakSanitizer cannot trace
  // back (the game's own code is leak-checked by the headless tests).
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions = "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  game = std::make_unique<Child>(
      std::vector<std::string>{KELVANE_BINARY, "play", "--trace", trace, "--trace-pose", "0.25", "--screenshot", shotPath,
                               "--at", std::to_string(SHOT_AT), "--width", std::to_string(WIDTH), "--height",
                               std::to_string(HEIGHT)},
      std::vector<std::string>{display, "SDL_VIDEODRIVER=x11", asanOptions},
      dir + "play.log");

  const std::string found = Xdotool(std::string("search --sync --onlyvisible --name '^") + play::SdlWindow::TITLE + "$'");
  std::stringstream ids(found);
  std::string window;
  ids >> window;
  ASSERT_FALSE(window.empty()) << "no window titled " << play::SdlWindow::TITLE;
  const std::string w = " --window " + window + " ";

  ASSERT_TRUE(WaitForTrace([](const Json& l) { return Event(l, "consent_event") && l.value("name", "") == "FormShown"; },
                           "the consent form"));
  Xdotool("mousemove" + w + At(consent.accept.Center() / UNITS_PER_PIXEL) + " click 1");
  ASSERT_TRUE(WaitForTrace([](const Json& l) { return Event(l, "store") && l.value("key", "") == "Consent_Accepted"; },
                           "consent to be stored after the click on Accept"));

  Xdotool("mousemove" + w + At(places.arenaButton) + " click 1");
  ASSERT_TRUE(WaitForTrace([](const Json& l) { return Event(l, "scene_load") && l.value("index", -1) == 1; },
                           "the arena to load after the click on its button"));

  // Up and to the right on the stick walks onto the pistol near the start.
  const Vector2 from = places.stick;
  const Vector2 half = from + places.stickReach * 0.5f, full = from + places.stickReach;
  Xdotool("mousemove" + w + At(from) + " mousedown 1 sleep 0.1 mousemove" + w + At({half.x, half.y}) +
          " sleep 0.1 mousemove" + w + At({full.x, full.y}) + " sleep 1.5 mouseup 1");
  ASSERT_TRUE(WaitForTrace([](const Json& l) { return Event(l, "player_mode") && l.value("attack", false); },
                           "the player to pick up a weapon and show the attack button"));
  Xdotool("mousemove" + w + At(places.attack) + " mousedown 1 sleep 0.3 mouseup 1");

  const auto rc = game->Wait(WAIT + SHOT_AT);
  ASSERT_TRUE(rc.has_value()) << "the program did not quit after its screenshot";
  ASSERT_EQ(*rc, 0) << ReadFile(dir + "play.log");

  // The trace: the arena loaded from the menu, the player walked, and the attack button was held.
  const auto lines = ReadTrace(trace);
  std::optional<Vector2> firstPose, lastPose;
  bool shot = false;
  for (const auto& l : lines) {
    if (Event(l, "player_pose") && l.value("scene", -1) == 1) {
      const Vector2 p{l["position"][0].get<float>(), l["position"][2].get<float>()};
      if (!firstPose) firstPose = p;
      lastPose = p;
    }
    shot = shot || (Event(l, "weapon_shot") && l.value("who", "") == "You");
  }
  ASSERT_TRUE(firstPose && lastPose) << "no player pose lines in the arena";
  EXPECT_GT(Vector2::Distance(*lastPose, *firstPose), 2.0f) << "the player did not move";
  EXPECT_TRUE(shot) << "holding the attack button fired no shot";

  // The picture: the window's size, the arena's controls where the interface puts them.
  int width = 0, height = 0, channels = 0;
  unsigned char* image = stbi_load(shotPath.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(image, nullptr) << "no PNG at " << shotPath;
  EXPECT_EQ(width, WIDTH);
  EXPECT_EQ(height, HEIGHT);
  auto pixel = [&](Vector2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, width - 1), y = std::clamp(HEIGHT - 1 - static_cast<int>(p.y), 0, height - 1);
    const unsigned char* c = image + (static_cast<size_t>(y) * width + x) * 3;
    return std::array<int, 3>{c[0], c[1], c[2]};
  };
  const auto jump = pixel(places.jump + Vector2{0, 45});  // above the label
  EXPECT_GT(jump[2], 200) << "the jump button is not blue at its place";
  EXPECT_GT(jump[2], jump[0] + 80);
  const auto attack = pixel(places.attack + Vector2{0, 45});
  EXPECT_GT(attack[0], 200) << "the attack button is not red at its place";
  EXPECT_GT(attack[0], attack[1] + 80);
  const auto handle = pixel(from);  // the stick stays where the finger last went down
  EXPECT_GT(std::min({handle[0], handle[1], handle[2]}), 190) << "no joystick handle where the stick was held";
  // The player's team yellow (its name label and the suit's trim) near the middle of the view.
  int yellow = 0;
  for (float x = WIDTH * 0.25f; x < WIDTH * 0.75f; x += 2)
    for (float y = HEIGHT * 0.15f; y < HEIGHT * 0.85f; y += 2) {
      const auto c = pixel({x, y});
      yellow += c[0] > 200 && c[1] > 160 && c[2] < 90;
    }
  EXPECT_GT(yellow, 100) << "the player's yellow is not near the centre";
  stbi_image_free(image);
}

}  // namespace
