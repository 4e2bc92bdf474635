// The window as a player meets it, through a virtual X display: panels that take every click and
// key, the time keys and --speed, the view (the player small and ringed, the banner, labels),
// fighters that fall when they die, and sound.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/play/banner_panel.h"
#include "app/play/consent_panel.h"
#include "app/play/play_loop.h"
#include "app/sim/trace_events.h"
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
// The sanitizers' build runs the game at about half of real time: it gets longer to finish.
constexpr double SLOWER = play::test::SANITIZED ? 3 : 1;

// Window pixels (origin bottom left) to X window coordinates (origin top left).
std::string At(Vector2 p) {
  return std::to_string(static_cast<int>(std::lround(p.x))) + " " +
         std::to_string(static_cast<int>(std::lround(HEIGHT - p.y)));
}

// A PNG read back for simple statistics: pixels counted by colour in a region.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  static Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
  }
  // Origin bottom left, as the engine measures.
  std::array<int, 3> At(int x, int y) const {
    const unsigned char* c = rgb.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
    return {c[0], c[1], c[2]};
  }
  struct Count {
    int n = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  };
  // Pixels in [x0, x1) x [y0, y1) (shares of the picture) that `match` accepts, and their extent.
  Count CountIn(float x0, float y0, float x1, float y1, const std::function<bool(std::array<int, 3>)>& match) const {
    Count c;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x)
        if (match(At(x, y))) {
          ++c.n;
          c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
          c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
        }
    return c;
  }
  // The largest 4-connected patch of pixels that `match` accepts in the region, and its extent.
  Count LargestPatchIn(float x0, float y0, float x1, float y1,
                       const std::function<bool(std::array<int, 3>)>& match) const {
    Count best;
    for (const Count& patch : PatchesIn(x0, y0, x1, y1, match))
      if (patch.n > best.n) best = patch;
    return best;
  }
  // Every 4-connected patch of pixels that `match` accepts in the region, from the bottom left.
  std::vector<Count> PatchesIn(float x0, float y0, float x1, float y1,
                               const std::function<bool(std::array<int, 3>)>& match) const {
    const int ax = static_cast<int>(x0 * width), bx = static_cast<int>(x1 * width);
    const int ay = static_cast<int>(y0 * height), by = static_cast<int>(y1 * height);
    std::vector<char> seen(static_cast<size_t>(width) * height, 0);
    std::vector<Count> patches;
    std::vector<std::pair<int, int>> stack;
    for (int y = ay; y < by; ++y)
      for (int x = ax; x < bx; ++x) {
        if (seen[static_cast<size_t>(y) * width + x] || !match(At(x, y))) continue;
        Count patch;
        stack.assign(1, {x, y});
        seen[static_cast<size_t>(y) * width + x] = 1;
        while (!stack.empty()) {
          const auto [px, py] = stack.back();
          stack.pop_back();
          ++patch.n;
          patch.minX = std::min(patch.minX, px), patch.maxX = std::max(patch.maxX, px);
          patch.minY = std::min(patch.minY, py), patch.maxY = std::max(patch.maxY, py);
          for (const auto& [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}) {
            if (nx < ax || nx >= bx || ny < ay || ny >= by) continue;
            char& mark = seen[static_cast<size_t>(ny) * width + nx];
            if (mark || !match(At(nx, ny))) continue;
            mark = 1;
            stack.push_back({nx, ny});
          }
        }
        patches.push_back(patch);
      }
    return patches;
  }
};

bool PlayerYellow(std::array<int, 3> c) { return c[0] > 200 && c[1] > 160 && c[2] < 90; }

class WindowGame : public play::test::WindowHarness {
 protected:
  // The last frame number the trace has reached.
  int LastFrame() {
    int frame = -1;
    for (const auto& l : ReadTrace(trace)) frame = std::max(frame, l.value("frame", -1));
    return frame;
  }
  // `window` as FindWindow gives it (" --window ID ").
  void Key(const std::string& window, const std::string& keys) {
    const std::string id = window.substr(window.find_last_of(' ', window.size() - 2) + 1);
    Xdotool("windowfocus --sync " + id + "key --delay 60 " + keys);
  }
  // Runs the program to a screenshot; the picture.
  Picture Screenshot(std::vector<std::string> args, const std::string& name, int width = WIDTH, int height = HEIGHT) {
    const std::string path = dir + name + ".png";
    args.insert(args.end(), {"--fixed-step", "--screenshot", path, "--width", std::to_string(width), "--height",
                             std::to_string(height)});
    StartGame(args, {"SDL_AUDIODRIVER=dummy"});
    const auto rc = game->Wait(WAIT * 2 * SLOWER);
    EXPECT_TRUE(rc.has_value() && *rc == 0) << ReadFile(dir + "play.log");
    return Picture::Load(path);
  }
};

TEST_F(WindowGame, TheConsentFormOnItsWayTakesClicksAndKeysMeantForTheMenuUnderIt) {
  trace = dir + "play.trace.jsonl";
  // The simulated answer takes its time: the form is up meanwhile, over the level buttons.
  StartGame({"--scene", "0", "--consent", "form-accept", "--speed", "1", "--seconds", "4", "--trace", trace, "--width",
             std::to_string(WIDTH), "--height", std::to_string(HEIGHT)},
            {"SDL_AUDIODRIVER=dummy"});
  const std::string w = FindWindow();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(WaitForTrace(
      [](const Json& l) { return Event(l, sim::TraceEvent::CONSENT_EVENT) && l.value("name", "") == "FormShown"; },
      "the consent form"));
  const auto consent = play::ConsentPanel::LayoutFor(SCREEN_UNITS);
  for (Vector2 p : {consent.accept.Center(), consent.decline.Center(), Vector2{40, 40}, Vector2{WIDTH - 40.0f, 40}})
    Xdotool("mousemove" + w + At(p / UNITS_PER_PIXEL) + " click 1");
  Key(w, "Escape space j");
  const auto rc = game->Wait(WAIT * SLOWER);
  ASSERT_TRUE(rc.has_value() && *rc == 0) << ReadFile(dir + "play.log");
  bool stored = false;
  for (const auto& l : ReadTrace(trace)) {
    EXPECT_FALSE(Event(l, sim::TraceEvent::SCENE_LOAD) && l.value("index", 0) != 0)
        << "a click through the form loaded " << l.dump();
    EXPECT_FALSE(Event(l, sim::TraceEvent::INPUT)) << "the game saw " << l.dump();
    stored = stored || (Event(l, sim::TraceEvent::STORE) && l.value("key", "") == "Consent_Accepted");
  }
  EXPECT_TRUE(stored) << "the simulated answer did not arrive";
}

TEST_F(WindowGame, EscDuringTheAutopilotsAdvertisementLeavesTheLevelAndTheRewardAlone) {
  // The panel's keys are checked in-process under the sanitizers too (window_panels_test); their
  // build takes minutes to play to the advertisement.
  if (play::test::SANITIZED) GTEST_SKIP() << "the advertisement comes 43 s into the game";
  trace = dir + "play.trace.jsonl";
  // Seed 3: at 43.1 s the autopilot's player runs through the clone gate a second time, which asks
  // for a rewarded advertisement; the simulated viewer watches it to the end. Ten times real time:
  // the advertisement's 30 s on the device clock are 3 s of wall time for the key to land while it
  // counts down, and the 47 s of game after it leave time for the second key (as fast as the
  // machine goes, they pass before a key arrives).
  StartGame({"--scene", "0", "--autopilot", "--seed", "3", "--ads", "display=30", "--speed", "10", "--seconds", "90",
             "--trace", trace},
            {"SDL_AUDIODRIVER=dummy"});
  const std::string w = FindWindow();
  ASSERT_FALSE(HasFailure());
  auto adEvent = [](const char* name) {
    return [name](const Json& l) { return Event(l, "ads_callback") && l.value("name", "") == name; };
  };
  ASSERT_TRUE(WaitForTrace(adEvent("RewardedAdDisplayed"), "the rewarded advertisement"));
  Key(w, "Escape");
  const auto lines = ReadTrace(trace);
  ASSERT_TRUE(std::none_of(lines.begin(), lines.end(), adEvent("RewardedAdHidden")))
      << "the advertisement ended before the key reached the window";
  ASSERT_TRUE(WaitForTrace(adEvent("RewardedAdHidden"), "the advertisement's end"));
  bool paid = false;
  for (const auto& l : ReadTrace(trace)) {
    EXPECT_FALSE(Event(l, "scene_load") && l.value("index", -1) == 0 && l.value("t", 0.0) > 1) << l.dump();
    paid = paid || (Event(l, "clones_joined") && l.value("paid", false));
  }
  EXPECT_TRUE(paid) << "the reward was not paid";
  // With the advertisement gone, the same key taps the level's Menu button.
  Key(w, "Escape");
  EXPECT_TRUE(WaitForTrace(
      [](const Json& l) { return Event(l, "scene_load") && l.value("index", -1) == 0 && l.value("t", 0.0) > 1; },
      "the main menu after Esc"));
  game->Wait(WAIT * SLOWER);
}

TEST_F(WindowGame, KeysPauseStepOneFrameAndFastForward) {
  trace = dir + "play.trace.jsonl";
  // A pose line every frame shows each frame that passes. The sanitizers' build runs a shorter
  // game: it is many times slower than the machine's own.
  const double seconds = play::test::SANITIZED ? 4 : 12;
  StartGame({"--scene", "1", "--autopilot", "--speed", "1", "--seconds", std::to_string(seconds), "--trace-pose",
             "0.016", "--trace", trace},
            {"SDL_AUDIODRIVER=dummy"});
  const std::string w = FindWindow();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(WaitForTrace([](const Json& l) { return l.value("frame", 0) > 30; }, "the arena running"));
  const auto settle = std::chrono::milliseconds(static_cast<int>(400 * SLOWER));
  Key(w, "p");
  std::this_thread::sleep_for(settle);
  const int paused = LastFrame();
  std::this_thread::sleep_for(settle * 2);
  EXPECT_EQ(LastFrame(), paused) << "frames passed while paused";
  Key(w, "n");
  std::this_thread::sleep_for(settle);
  EXPECT_EQ(LastFrame(), paused + 1) << "N did not step exactly one frame";
  // Resume, then ×2, ×4, ×8, as fast as it goes: the game time left ends in far less wall time
  // (the sanitizers' build is too slow to tell).
  double pausedAt = 0;
  for (const auto& l : ReadTrace(trace)) pausedAt = std::max(pausedAt, l.value("t", 0.0));
  const double left = seconds - pausedAt;
  const auto start = play::test::Clock::now();
  Key(w, "p f f f f");
  const auto rc = game->Wait(WAIT * SLOWER);
  ASSERT_TRUE(rc.has_value() && *rc == 0) << ReadFile(dir + "play.log");
  if (!play::test::SANITIZED) {
    EXPECT_LT(std::chrono::duration<double>(play::test::Clock::now() - start).count(), left * 0.6);
  }
}

TEST_F(WindowGame, TakesTheReadmesSpeedOptionAndRunsAScreenshotAsFastAsItGoes) {
  StartGame({"--scene", "0", "--autopilot", "--levels", "1,2,3", "--seconds", "1", "--seed", "7", "--speed", "1"},
            {"SDL_AUDIODRIVER=dummy"});
  auto rc = game->Wait(WAIT * SLOWER);
  ASSERT_TRUE(rc.has_value());
  EXPECT_EQ(*rc, 0) << ReadFile(dir + "play.log");
  // Forty seconds of game time in far less wall time (the sanitizers' build is too slow to tell).
  const auto start = play::test::Clock::now();
  StartGame({"--scene", "1", "--autopilot", "--screenshot", dir + "late.png", "--at", "40"}, {"SDL_AUDIODRIVER=dummy"});
  rc = game->Wait(WAIT * SLOWER * 2);
  ASSERT_TRUE(rc.has_value());
  EXPECT_EQ(*rc, 0) << ReadFile(dir + "play.log");
  if (!play::test::SANITIZED) {
    EXPECT_LT(std::chrono::duration<double>(play::test::Clock::now() - start).count(), 15.0);
  }
}

TEST_F(WindowGame, ThePlayerStandsOutSmallInTheShoulderViewUnderTheLevelsBanner) {
  const Picture p =
      Screenshot({"--scene", "0", "--consent", "form-accept", "--autopilot", "--level", "1", "--at", "16"}, "arena");
  ASSERT_EQ(p.width, WIDTH);
  // The player's ring and belt: yellow, near the middle, a small part of the view.
  const auto yellow = p.CountIn(0.3f, 0.2f, 0.7f, 0.7f, PlayerYellow);
  EXPECT_GT(yellow.n, 400) << "no player ring near the middle";
  EXPECT_LT(yellow.maxX - yellow.minX, WIDTH / 4) << "the player takes too much of the view";
  EXPECT_LT(yellow.maxY - yellow.minY, HEIGHT / 3) << "the player takes too much of the view";
  // The banner the game shows in its levels: at the top, light, with its yellow badge.
  const engine::Rect banner = play::BannerPanel::RectFor(SCREEN_UNITS, true);
  const float x0 = banner.x / SCREEN_UNITS.x, x1 = (banner.x + banner.width) / SCREEN_UNITS.x;
  const float y0 = banner.y / SCREEN_UNITS.y;
  const auto light = p.CountIn(x0, y0, x1, 1, [](auto c) { return std::min({c[0], c[1], c[2]}) > 230; });
  const int area = static_cast<int>((x1 - x0) * WIDTH * (1 - y0) * HEIGHT);
  EXPECT_GT(light.n, area / 2) << "no banner at the top";
  EXPECT_GT(p.CountIn(x0, y0, x1, 1, PlayerYellow).n, 100) << "no AD badge on the banner";
}

TEST_F(WindowGame, ThePlayerStaysSmallInTheViewAtManyMomentsOfEachLevel) {
  // Moments of the autopilot's play (seed 1) with the player in the open, armed or not, in a
  // landscape window: its ring, the largest patch of its yellow, is a small part of the view.
  struct Moment {
    int scene;
    double at;
  };
  for (const Moment m :
       {Moment{1, 6}, Moment{1, 20}, Moment{1, 50}, Moment{2, 4}, Moment{2, 12}, Moment{3, 6}, Moment{3, 10}}) {
    const std::string name = "scene" + std::to_string(m.scene) + "_" + std::to_string(static_cast<int>(m.at));
    SCOPED_TRACE(name);
    const Picture p = Screenshot(
        {"--scene", std::to_string(m.scene), "--autopilot", "--seed", "1", "--at", std::to_string(m.at)}, name);
    ASSERT_EQ(p.width, WIDTH);
    const auto ring = p.LargestPatchIn(0.2f, 0.1f, 0.8f, 0.8f, PlayerYellow);
    EXPECT_GT(ring.n, 150) << "no player ring near the middle";
    EXPECT_LT(ring.maxX - ring.minX, WIDTH / 6) << "the player takes too much of the view";
    EXPECT_LT(ring.maxY - ring.minY, HEIGHT / 6) << "the player takes too much of the view";
  }
}

TEST_F(WindowGame, AWallBetweenThePlayerAndTheViewPullsTheViewInFrontOfIt) {
  // In this deathmatch (seed 1) the autopilot's player passes close by the cover walls with the
  // game's camera behind them: at these moments a wall filled the view. The view comes in over or
  // in front of the wall, so the player's ring shows.
  for (const double at : {6.4, 8.0, 40.0}) {
    const std::string name = "wall_" + std::to_string(static_cast<int>(at * 10));
    SCOPED_TRACE(name);
    const Picture p = Screenshot({"--scene", "2", "--autopilot", "--seed", "1", "--at", std::to_string(at)}, name);
    ASSERT_EQ(p.width, WIDTH);
    EXPECT_GT(p.CountIn(0.1f, 0.05f, 0.9f, 0.95f, PlayerYellow).n, 300) << "the player is hidden";
  }
}

// A patch's pixels of `match` inside its bounding box (the labels on a button).
int CountInside(const Picture& p, const Picture::Count& box, const std::function<bool(std::array<int, 3>)>& match,
                Picture::Count* extent = nullptr) {
  const auto c =
      p.CountIn(static_cast<float>(box.minX) / p.width, static_cast<float>(box.minY) / p.height,
                static_cast<float>(box.maxX + 1) / p.width, static_cast<float>(box.maxY + 1) / p.height, match);
  if (extent) *extent = c;
  return c.n;
}

bool Apart(const Picture::Count& a, const Picture::Count& b) {
  return a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY;
}

bool Inside(const Picture& p, const Picture::Count& c) {
  return c.minX > 0 && c.minY > 0 && c.maxX < p.width - 1 && c.maxY < p.height - 1;
}

TEST_F(WindowGame, APortraitWindowKeepsTheControlsOnScreenApartAndLabelled) {
  // A phone held upright, at two thirds of its pixels: the interface is as wide as the window.
  constexpr int TALL_WIDTH = 720, TALL_HEIGHT = 1280;
  auto white = [](auto c) { return std::min({c[0], c[1], c[2]}) > 225; };
  // The menu's three level buttons: all inside the window, side by side, each with its label in
  // letters of a readable height.
  const Picture menu =
      Screenshot({"--scene", "0", "--consent", "obtained", "--at", "1"}, "menu", TALL_WIDTH, TALL_HEIGHT);
  ASSERT_EQ(menu.width, TALL_WIDTH);
  ASSERT_EQ(menu.height, TALL_HEIGHT);
  auto buttonYellow = [](auto c) {
    return std::abs(c[0] - 242) < 20 && std::abs(c[1] - 191) < 20 && std::abs(c[2] - 51) < 30;
  };
  std::vector<Picture::Count> buttons;
  for (const auto& patch : menu.PatchesIn(0, 0, 1, 1, buttonYellow))
    if (patch.n > 3000) buttons.push_back(patch);
  ASSERT_EQ(buttons.size(), 3u) << "the level buttons";
  std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.minX < b.minX; });
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    EXPECT_TRUE(Inside(menu, buttons[i])) << "a level button runs off the window";
    if (i > 0) { EXPECT_LT(buttons[i - 1].maxX, buttons[i].minX) << "level buttons overlap"; }
    Picture::Count label;
    EXPECT_GT(CountInside(menu, buttons[i], white, &label), 60) << "no label";
    EXPECT_GE(label.maxY - label.minY, 10) << "the label's letters are too small to read";
  }

  // In the arena, armed: the Menu button at the top, the Jump and Attack buttons at the bottom,
  // each whole in the window, apart from the others, and labelled.
  const Picture arena =
      Screenshot({"--scene", "1", "--autopilot", "--seed", "1", "--at", "50"}, "arena", TALL_WIDTH, TALL_HEIGHT);
  ASSERT_EQ(arena.height, TALL_HEIGHT);
  auto jumpBlue = [](auto c) { return c[2] > 200 && c[0] < 130 && c[1] > 150 && c[1] < 220; };
  auto attackRed = [](auto c) { return c[0] > 200 && c[1] < 130 && c[2] < 110 && c[1] > 60; };
  auto menuOrange = [](auto c) { return c[0] > 190 && c[1] > 120 && c[1] < 170 && c[2] < 110 && c[2] > 40; };
  const auto jump = arena.LargestPatchIn(0.5f, 0, 1, 0.3f, jumpBlue);
  const auto attack = arena.LargestPatchIn(0.3f, 0, 1, 0.3f, attackRed);
  const auto menuButton = arena.LargestPatchIn(0, 0.85f, 0.5f, 1, menuOrange);
  struct Control {
    const char* name;
    Picture::Count patch;
  };
  const Control controls[] = {{"Jump", jump}, {"Attack", attack}, {"Menu", menuButton}};
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(c.patch.n, 2000) << "not on screen";
    EXPECT_GT(c.patch.maxX - c.patch.minX, 70) << "too small to press";
    EXPECT_TRUE(Inside(arena, c.patch)) << "runs off the window";
    Picture::Count label;
    EXPECT_GT(CountInside(arena, c.patch, white, &label), 60) << "no label";
    EXPECT_GE(label.maxY - label.minY, 10) << "the label's letters are too small to read";
  }
  EXPECT_TRUE(Apart(jump, attack)) << "Jump and Attack overlap";
  EXPECT_TRUE(Apart(jump, menuButton) && Apart(attack, menuButton));
}

TEST_F(WindowGame, ADeadFighterLiesOnTheFloorUntilItsRespawn) {
  // The autopilot's player dies at 124.07 s of this deathmatch and is back at 125.07 s.
  const std::vector<std::string> run = {"--scene", "2", "--autopilot", "--seed", "1", "--at"};
  auto args = run;
  args.push_back("121.5");
  const Picture standing = Screenshot(args, "standing");
  args = run;
  args.push_back("124.65");
  const Picture lying = Screenshot(args, "lying");
  // The player's yellow belt and ring: upright a band across the body over a ring; lying the
  // belt turns to face the camera and the figure spreads lower and wider than it is tall.
  const auto up = standing.CountIn(0.25f, 0.1f, 0.75f, 0.9f, PlayerYellow);
  const auto down = lying.CountIn(0.25f, 0.1f, 0.75f, 0.9f, PlayerYellow);
  ASSERT_GT(up.n, 200);
  ASSERT_GT(down.n, 200);
  // Upright, the skin of the head is above the ring; lying, the head is down near it.
  auto skin = [](auto c) {
    return c[0] > 190 && c[1] > 140 && c[1] < 200 && c[2] > 100 && c[2] < 170 && c[0] > c[2] + 40;
  };
  // The largest patch: a bot's head further off may be in the region too.
  const auto headUp = standing.LargestPatchIn(0.4f, 0.1f, 0.6f, 0.9f, skin);
  const auto headDown = lying.LargestPatchIn(0.4f, 0.1f, 0.6f, 0.9f, skin);
  ASSERT_GT(headUp.n, 100);
  ASSERT_GT(headDown.n, 100);
  EXPECT_LT(headDown.maxY - up.minY, headUp.maxY - up.minY) << "the dead player's head is as high as the living one's";
}

TEST_F(WindowGame, PlaysSoundsOnTheAudioDeviceOrRunsSilentSayingSoOnce) {
  trace = dir + "play.trace.jsonl";
  const std::string audio = dir + "audio.raw";
  StartGame({"--scene", "1", "--autopilot", "--speed", "1", "--seconds", "3", "--trace", trace},
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio});
  auto rc = game->Wait(WAIT * SLOWER);
  ASSERT_TRUE(rc.has_value() && *rc == 0) << ReadFile(dir + "play.log");
  int sounds = 0;
  for (const auto& l : ReadTrace(trace)) sounds += Event(l, sim::TraceEvent::SOUND);
  EXPECT_GT(sounds, 2) << "the walk to the pistol plays footsteps";
  const std::string raw = ReadFile(audio);
  std::vector<float> samples(raw.size() / sizeof(float));
  std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
  const size_t loud = std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.02f; });
  EXPECT_GT(loud, 1000u) << "the audio device heard nothing (" << samples.size() << " samples)";
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::abs(s) <= 1.0f; }));

  StartGame({"--scene", "1", "--autopilot", "--speed", "1", "--seconds", "1"}, {"SDL_AUDIODRIVER=no-such-driver"});
  rc = game->Wait(WAIT * SLOWER);
  ASSERT_TRUE(rc.has_value() && *rc == 0) << ReadFile(dir + "play.log");
  const std::string log = ReadFile(dir + "play.log");
  size_t says = 0;
  for (size_t at = log.find("runs silent"); at != std::string::npos; at = log.find("runs silent", at + 1)) ++says;
  EXPECT_EQ(says, 1u) << log;
}

}  // namespace
