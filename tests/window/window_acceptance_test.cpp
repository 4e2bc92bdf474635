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
#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "engine/core/control_locator.h"
#include "tests/play/landscape_window.h"
#include "tests/window/window_harness.h"

namespace {

using engine::Vector2;
using play::test::Event;
using play::test::Json;
using play::test::ReadFile;
using play::test::ReadTrace;
using play::test::WAIT;

using play::test::HEIGHT;
using play::test::SCREEN_UNITS;
using play::test::UNITS_PER_PIXEL;
using play::test::WIDTH;
constexpr double SHOT_AT = 12;  // game seconds: long after the clicks below are done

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
  auto arena = Locate(s, content::ObjectNames::ARENA_BUTTON);
  EXPECT_TRUE(arena) << "no ArenaButton in the main menu";
  if (arena) p.arenaButton = arena->centre / UNITS_PER_PIXEL;
  s.App().LoadSceneNow(1);
  auto stick = Locate(s, content::ObjectNames::JOYSTICK);
  auto jump = Locate(s, content::ObjectNames::JUMP);
  EXPECT_TRUE(stick && jump) << "no joystick or jump button in the arena";
  if (stick) p.stick = stick->centre / UNITS_PER_PIXEL, p.stickReach = stick->size * 0.5f / UNITS_PER_PIXEL;
  if (jump) p.jump = jump->centre / UNITS_PER_PIXEL;
  // The attack button shows with a weapon in hand; shown here only to ask where it goes.
  if (auto* attackObject = s.App().ActiveScene().Find(content::ObjectNames::ATTACK)) attackObject->SetActive(true);
  auto attack = Locate(s, content::ObjectNames::ATTACK);
  EXPECT_TRUE(attack) << "no attack button in the arena";
  if (attack) p.attack = attack->centre / UNITS_PER_PIXEL;
  return p;
}

// Window pixels (origin bottom left) to X window coordinates (origin top left).
std::string At(Vector2 p) {
  return std::to_string(static_cast<int>(std::lround(p.x))) + " " +
         std::to_string(static_cast<int>(std::lround(HEIGHT - p.y)));
}

class WindowAcceptance : public play::test::WindowHarness {};

TEST_F(WindowAcceptance, ClicksThroughConsentMenuAndArenaThenSavesTheFrame) {
  const Places places = FindPlaces();
  const auto consent = play::ConsentPanel::LayoutFor(SCREEN_UNITS);
  trace = dir + "play.trace.jsonl";
  const std::string shotPath = dir + "play.png";
  // In real time: the clicks below take the person's time, not the machine's.
  StartGame({"--trace", trace, "--trace-pose", "0.25", "--screenshot", shotPath, "--at", std::to_string(SHOT_AT),
             "--speed", "1", "--width", std::to_string(WIDTH), "--height", std::to_string(HEIGHT)});
  const std::string w = FindWindow();
  ASSERT_FALSE(HasFailure());

  ASSERT_TRUE(WaitForTrace(
      [](const Json& l) { return Event(l, sim::TraceEvent::CONSENT_EVENT) && l.value("name", "") == "FormShown"; },
      "the consent form"));
  Xdotool("mousemove" + w + At(consent.accept.Center() / UNITS_PER_PIXEL) + " click 1");
  ASSERT_TRUE(WaitForTrace(
      [](const Json& l) { return Event(l, sim::TraceEvent::STORE) && l.value("key", "") == "Consent_Accepted"; },
      "consent to be stored after the click on Accept"));

  Xdotool("mousemove" + w + At(places.arenaButton) + " click 1");
  ASSERT_TRUE(
      WaitForTrace([](const Json& l) { return Event(l, sim::TraceEvent::SCENE_LOAD) && l.value("index", -1) == 1; },
                   "the arena to load after the click on its button"));

  // Up and to the right on the stick walks onto the pistol near the start.
  const Vector2 from = places.stick;
  const Vector2 half = from + places.stickReach * 0.5f, full = from + places.stickReach;
  Xdotool("mousemove" + w + At(from) + " mousedown 1 sleep 0.1 mousemove" + w + At({half.x, half.y}) +
          " sleep 0.1 mousemove" + w + At({full.x, full.y}) + " sleep 1.5 mouseup 1");
  ASSERT_TRUE(
      WaitForTrace([](const Json& l) { return Event(l, sim::TraceEvent::PLAYER_MODE) && l.value("attack", false); },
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
    if (Event(l, sim::TraceEvent::PLAYER_POSE) && l.value("scene", -1) == 1) {
      const Vector2 p{l["position"][0].get<float>(), l["position"][2].get<float>()};
      if (!firstPose) firstPose = p;
      lastPose = p;
    }
    shot = shot ||
           (Event(l, sim::TraceEvent::WEAPON_SHOT) && l.value("who", "") == content::ObjectNames::PLAYER_CHARACTER);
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
    const int x = std::clamp(static_cast<int>(p.x), 0, width - 1),
              y = std::clamp(HEIGHT - 1 - static_cast<int>(p.y), 0, height - 1);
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
