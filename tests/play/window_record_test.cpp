// `kelvane play --record`: a window session, replayed by `kelvane sim --script` (and in the window
// again), gives the same trace, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/play/consent_panel.h"
#include "app/play/play_loop.h"
#include "app/play/sdl_window.h"
#include "app/sim/simulator.h"
#include "content/object_names.h"
#include "engine/core/control_locator.h"
#include "tests/play/landscape_window.h"
#include "tests/play/x_display.h"
#include "tests/support/sanitized.h"

namespace {

using engine::Vector2;
using Json = nlohmann::json;
using xdisplay::ReadFile;

using play::test::HEIGHT;
using play::test::SCREEN_UNITS;
using play::test::UNITS_PER_PIXEL;
using play::test::WIDTH;
constexpr double WAIT = 30;  // real seconds any one step may take

using test_support::SANITIZED;

class WindowRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "window_record_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  int Run(const std::string& arguments, const std::string& env = "SDL_VIDEODRIVER=offscreen") {
    return std::system(
        ("env " + env + " " + AsanEnv() + " " + KELVANE_BINARY + " " + arguments + " > " + dir + "out.log 2>&1")
            .c_str());
  }
  // Mesa's software renderer allocates in ways LeakSanitizer cannot trace: no leak check for the window.
  static std::string AsanEnv() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  }
  std::string dir;
};

// A script played in the window is recorded entry by entry in the frames it ran: replayed headless
// and in the window, the traces are the window's.
TEST_F(WindowRecord, ScriptedSessionReplaysToTheSameTraceHeadlessAndInTheWindow) {
  std::ofstream(dir + "script.jsonl") << R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})"
                                         "\n"
                                      << R"({"t": 1.9, "do": "stick", "x": 0.3, "y": 1})"
                                         "\n"
                                      << R"({"t": 2.55, "do": "drag", "dx": 40, "dy": -7, "seconds": 0.5})"
                                         "\n"
                                      << R"({"t": 3.01, "do": "tap", "control": "Jump"})"
                                         "\n";
  ASSERT_EQ(Run("play --scene 0 --consent obtained --seconds 4 --script " + dir + "script.jsonl --record " + dir +
                "rec.jsonl --trace " + dir + "window.jsonl --quiet"),
            0)
      << ReadFile(dir + "out.log");
  ASSERT_EQ(Run("sim --quiet --script " + dir + "rec.jsonl --trace " + dir + "sim.jsonl"), 0)
      << ReadFile(dir + "out.log");
  const std::string window = ReadFile(dir + "window.jsonl");
  EXPECT_NE(window.find("\"event\":\"scene_load\",\"index\":1"), std::string::npos);
  EXPECT_EQ(ReadFile(dir + "sim.jsonl"), window);
  ASSERT_EQ(Run("play --quiet --script " + dir + "rec.jsonl --trace " + dir + "again.jsonl"), 0)
      << ReadFile(dir + "out.log");
  EXPECT_EQ(ReadFile(dir + "again.jsonl"), window);
}

// A person at a real (virtual) display: the consent form's Accept, a click on the arena's button,
// keys on the stick and jump and a drag of the view, recorded; the headless replay is identical.
TEST_F(WindowRecord, PersonAtTheWindowReplaysHeadlessByteForByte) {
  const bool tools = xdisplay::OnPath("Xvfb") && xdisplay::OnPath("xdotool");
  if (!tools && SANITIZED) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs them)";
  ASSERT_TRUE(tools) << "Xvfb and xdotool are needed: run scripts/setup (packages xvfb, xdotool)";
  xdisplay::Display display;
  std::string error;
  ASSERT_TRUE(display.Start(dir + "xvfb.log", error)) << error;

  // Where the menu's arena button is in this window, asked of the game itself.
  Vector2 arenaButton;
  {
    sim::SimOptions options;
    options.consent = "obtained";
    sim::Simulator s(options);
    s.App().GetInput().SetScreenSize(SCREEN_UNITS);
    ASSERT_TRUE(s.Prepare(error)) << error;
    ASSERT_TRUE(s.StepFrame(1.0 / 60, error)) << error;
    const auto area = s.App().Service<engine::IControlLocator>()->Find(content::ObjectNames::ARENA_BUTTON);
    ASSERT_TRUE(area);
    arenaButton = area->centre / UNITS_PER_PIXEL;
  }
  const auto at = [](Vector2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " +
           std::to_string(static_cast<int>(std::lround(HEIGHT - p.y)));
  };

  const std::string trace = dir + "window.jsonl", recording = dir + "rec.jsonl";
  xdisplay::Child game({KELVANE_BINARY, "play", "--record", recording, "--trace", trace, "--seconds", "9", "--width",
                        std::to_string(WIDTH), "--height", std::to_string(HEIGHT)},
                       {display.Env(), "SDL_VIDEODRIVER=x11", AsanEnv()}, dir + "play.log");
  std::string out;
  ASSERT_EQ(display.Xdotool(std::string("search --sync --onlyvisible --name '^") + play::SdlWindow::TITLE + "$'",
                            dir + "x.out", out),
            0)
      << out;
  std::stringstream ids(out);
  std::string id;
  ids >> id;
  const std::string w = " --window " + id + " ";
  const auto waitFor = [&](const std::string& text, const char* what) {
    const auto until = xdisplay::Clock::now() + std::chrono::duration<double>(WAIT);
    while (xdisplay::Clock::now() < until) {
      if (ReadFile(trace).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "waited in vain for " << what << ": " << ReadFile(dir + "play.log");
    return false;
  };

  ASSERT_TRUE(waitFor("\"name\":\"FormShown\"", "the consent form"));
  const auto consent = play::ConsentPanel::LayoutFor(SCREEN_UNITS);
  ASSERT_EQ(
      display.Xdotool("mousemove" + w + at(consent.accept.Center() / UNITS_PER_PIXEL) + " click 1", dir + "x.out", out),
      0)
      << out;
  ASSERT_TRUE(waitFor("\"key\":\"Consent_Accepted\"", "consent stored"));
  ASSERT_EQ(display.Xdotool("mousemove" + w + at(arenaButton) + " click 1", dir + "x.out", out), 0) << out;
  ASSERT_TRUE(waitFor("\"event\":\"scene_load\",\"index\":1", "the arena"));
  ASSERT_EQ(display.Xdotool("keydown" + w + "w sleep 0.6 key" + w + "space sleep 0.4 keyup" + w + "w mousemove" + w +
                                at({WIDTH * 0.7f, HEIGHT * 0.5f}) + " mousedown 1 sleep 0.1 mousemove" + w +
                                at({WIDTH * 0.8f, HEIGHT * 0.55f}) + " sleep 0.1 mouseup 1",
                            dir + "x.out", out),
            0)
      << out;
  // Fixed frames: on a busy machine the 9 s of game time take longer than 9 s.
  const auto rc = game.Wait(WAIT * 4);
  ASSERT_TRUE(rc.has_value()) << "the window did not close after its 9 s of game time";
  ASSERT_EQ(*rc, 0) << ReadFile(dir + "play.log");

  // Two clicks, two keys and a press of the mouse: each counted once, not again through its recording.
  EXPECT_NE(ReadFile(dir + "play.log").find("inputs: 5,"), std::string::npos) << ReadFile(dir + "play.log");
  const std::string recorded = ReadFile(recording);
  EXPECT_NE(recorded.find("\"do\":\"consent_form\",\"accepted\":true"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\"by\":\"window\",\"do\":\"pointer\",\"kind\":\"press\""), std::string::npos);
  EXPECT_NE(recorded.find("\"pointer\":2000001"), std::string::npos) << "the jump key's finger";
  ASSERT_EQ(Run("sim --quiet --script " + recording + " --trace " + dir + "sim.jsonl", ""), 0)
      << ReadFile(dir + "out.log");
  const std::string window = ReadFile(trace);
  EXPECT_EQ(ReadFile(dir + "sim.jsonl"), window);
  EXPECT_NE(window.find("\"event\":\"input\",\"do\":\"pointer\""), std::string::npos) << "the person's input is traced";
}

}  // namespace
