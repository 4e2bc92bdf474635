// The inspector and the debug views: opened with their keys at a (virtual) X display, drawn over
// the game, and reading it without changing it.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/play/sdl_window.h"
#include "tests/play/x_display.h"
#include "tests/support/sanitized.h"

namespace {

using xdisplay::ReadFile;

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr double WAIT = 30;

using test_support::SANITIZED;

std::string AsanEnv() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
}

class WindowInspector : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "window_inspector_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  std::string dir;
};

// Keys F2 (inspector) and F3 (colliders) pressed at the window; the saved frame shows the
// inspector's window in the top right corner.
TEST_F(WindowInspector, KeysOpenTheInspectorOverTheRunningGame) {
  const bool tools = xdisplay::OnPath("Xvfb") && xdisplay::OnPath("xdotool");
  if (!tools && SANITIZED) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs them)";
  ASSERT_TRUE(tools) << "Xvfb and xdotool are needed: run scripts/setup (packages xvfb, xdotool)";
  xdisplay::Display display;
  std::string error, out;
  ASSERT_TRUE(display.Start(dir + "xvfb.log", error)) << error;
  const std::string shot = dir + "inspector.png", trace = dir + "trace.jsonl";
  xdisplay::Child game(
      {KELVANE_BINARY, "play", "--scene", "2", "--consent", "obtained", "--autopilot", "--speed", "1", "--trace", trace,
       "--screenshot", shot, "--at", "5", "--width", std::to_string(WIDTH), "--height", std::to_string(HEIGHT)},
      {display.Env(), "SDL_VIDEODRIVER=x11", AsanEnv()}, dir + "play.log");
  ASSERT_EQ(display.Xdotool(std::string("search --sync --onlyvisible --name '^") + play::SdlWindow::TITLE + "$'",
                            dir + "x.out", out),
            0)
      << out;
  std::stringstream ids(out);
  std::string id;
  ids >> id;
  // Once the level runs (its first trace lines are out), well before the picture at 5 s.
  const auto until = xdisplay::Clock::now() + std::chrono::duration<double>(WAIT);
  while (ReadFile(trace).find("\"event\":\"scene_load\"") == std::string::npos && xdisplay::Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(display.Xdotool("key --window " + id + " F2 F3", dir + "x.out", out), 0) << out;
  const auto rc = game.Wait(WAIT * 4);
  ASSERT_TRUE(rc.has_value()) << "the program did not quit after its screenshot";
  ASSERT_EQ(*rc, 0) << ReadFile(dir + "play.log");

  int width = 0, height = 0, channels = 0;
  unsigned char* image = stbi_load(shot.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(image, nullptr) << "no PNG at " << shot;
  const auto pixel = [&](int x, int y) {  // y from the top, as the picture is stored
    const unsigned char* c =
        image + (static_cast<size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)) * 3;
    return std::array<int, 3>{c[0], c[1], c[2]};
  };
  // The title bar: Dear ImGui's dark blue across the top of the inspector's window.
  int title = 0;
  for (int x = 700; x < 1200; x += 10) {
    const auto c = pixel(x, 19);
    title += c[2] > c[0] + 40 && c[2] > 90 && c[2] < 170;
  }
  EXPECT_GT(title, 40) << "no inspector title bar at the top right";
  // Its body: dark, over the bright arena.
  int dark = 0, samples = 0;
  for (int x = 650; x < 1250; x += 12)
    for (int y = 120; y < 440; y += 12, ++samples) {
      const auto c = pixel(x, y);
      dark += std::max({c[0], c[1], c[2]}) < 110;
    }
  EXPECT_GT(dark, samples * 7 / 10) << "the inspector's window is not there";
  stbi_image_free(image);
}

// Every view on and the inspector open: the game plays frame for frame as without them.
TEST_F(WindowInspector, ViewsAndInspectorChangeNothingInTheGame) {
  const std::string common =
      std::string("env SDL_VIDEODRIVER=offscreen ") + AsanEnv() + " " + KELVANE_BINARY +
      " play --scene 2 --consent obtained --autopilot --fixed-step --seconds 3 --quiet --trace " + dir;
  ASSERT_EQ(std::system((common + "plain.jsonl > " + dir + "out.log 2>&1").c_str()), 0) << ReadFile(dir + "out.log");
  ASSERT_EQ(std::system((common + "views.jsonl --inspect Player --debug-views colliders,navigation,targets > " + dir +
                         "out.log 2>&1")
                            .c_str()),
            0)
      << ReadFile(dir + "out.log");
  const std::string plain = ReadFile(dir + "plain.jsonl");
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(ReadFile(dir + "views.jsonl"), plain);
}

}  // namespace
