#include "app/play/ad_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "app/play/panel_scale.h"
#include "app/play/render/scene_renderer.h"
#include "engine/core/application.h"
#include "engine/services/simulated_ad_mediation.h"

namespace play {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {
constexpr Color BACKGROUND{0.08f, 0.09f, 0.12f, 0.96f};
constexpr Color TITLE{1, 1, 1, 1};
constexpr Color NOTE{0.75f, 0.78f, 0.85f, 1};
constexpr Color COUNTDOWN{1, 0.8f, 0.25f, 1};
constexpr Color CLOSE{0.85f, 0.25f, 0.2f, 1};
}  // namespace

std::string AdPanel::RewardText(const std::string& placement) {
  // The game names a rewarded show after what it pays.
  if (placement == "x2 money") return "Reward: double money";
  if (placement == "speed up") return "Reward: a speed-up";
  if (placement == "drone") return "Reward: a drone";
  if (placement == "invisibility") return "Reward: invisibility";
  if (placement == "Bomb") return "Reward: the bomb";
  if (placement.empty()) return "Reward";
  // rfind with position 0 is a "starts with" test, and the rest of the name is kept: "giant
  // costume = Bear" gives "Reward: the giant Bear costume" and "costume = Bear" gives "Reward: the
  // Bear costume". Any other name falls through to the plain text below.
  for (const auto& [prefix, kind] :
       {std::pair<const char*, const char*>{"giant costume = ", "giant "}, {"costume = ", ""}})
    if (placement.rfind(prefix, 0) == 0)
      return "Reward: the " + std::string(kind) + placement.substr(std::strlen(prefix)) + " costume";
  return "Reward: the " + placement;
}

bool AdPanel::IsUp() const {
  const auto* ads = Ads();
  return ads && (ads->IsWaitingForPerson() || ads->IsShowingFullScreen());
}

// The origin is bottom left with y up, so subtracting from both screen sizes puts the button in
// the top right corner. At scale 1 on 1920 x 1080 it starts at x = 1920 - 30 - 200 = 1690 and y =
// 1080 - 30 - 70 = 980.
AdPanel::Layout AdPanel::LayoutFor(Vector2 screen) {
  Layout l;
  l.scale = PanelScale(screen);
  const float w = 200 * l.scale, h = 70 * l.scale, margin = 30 * l.scale;
  l.close = Rect{screen.x - margin - w, screen.y - margin - h, w, h};
  return l;
}

// Null when the app's ad service is not the simulated one. The callers test for that, and the
// panel then stays down.
engine::SimulatedAdMediation* AdPanel::Ads() const {
  return dynamic_cast<engine::SimulatedAdMediation*>(_app.Service<engine::IAdMediation>());
}

bool AdPanel::IsShowing() const {
  const auto* ads = Ads();
  return ads && ads->IsWaitingForPerson();
}

void AdPanel::Step(double realSeconds) {
  auto* ads = Ads();
  if (!ads || !ads->IsWaitingForPerson()) {
    // A show that ended by another way also resets the countdown, so the next one starts with its
    // full time.
    _counting = false;
    return;
  }
  // The first step of a show just loads the full time. Its realSeconds passed before the countdown
  // began and are not taken off.
  if (!_counting) {
    _counting = true;
    _secondsLeft = ads->Settings().displaySeconds;
    return;
  }
  _secondsLeft -= realSeconds;
  if (_secondsLeft <= 0) {
    // Cleared before the service is told, so that a show that follows counts from the start
    // instead of going on from this spent value.
    _counting = false;
    ads->EndShowByPerson(true);
  }
}

bool AdPanel::TryPress(Vector2 at, Vector2 screen) {
  auto* ads = Ads();
  // IsUp is true only with a service present, so `ads` can be used below without another test.
  if (!IsUp()) return false;
  // The simulated viewer's advertisement covers the game as well: nothing reaches it.
  if (!ads->IsWaitingForPerson()) return true;
  if (LayoutFor(screen).close.Contains(at)) {
    _counting = false;
    ads->EndShowByPerson(false);
  }
  return true;
}

void AdPanel::Draw(SceneRenderer& renderer, Vector2 screen) const {
  auto* ads = Ads();
  if (!ads) return;
  const Layout l = LayoutFor(screen);
  if (!ads->IsWaitingForPerson()) {
    // The autopilot's or a script's viewer has it: shown so that someone watching sees why the
    // game stands still, with nothing to press.
    if (!ads->IsShowingFullScreen()) return;
    const bool rewarded = ads->IsLastShowRewarded();
    renderer.FillRect(Rect{0, 0, screen.x, screen.y}, BACKGROUND);
    const Vector2 middle{screen.x * 0.5f, screen.y * 0.5f};
    renderer.DrawText(rewarded ? "Rewarded advertisement" : "Advertisement", {middle.x, middle.y + 60 * l.scale},
                      56 * l.scale, TITLE, TextAlign::Center);
    if (rewarded)
      renderer.DrawText(RewardText(ads->LastShowPlacement()), middle, 36 * l.scale, COUNTDOWN, TextAlign::Center);
    renderer.DrawText("shown to the simulated viewer", {middle.x, middle.y - 60 * l.scale}, 28 * l.scale, NOTE,
                      TextAlign::Center);
    return;
  }
  const bool rewarded = ads->IsPersonShowRewarded();
  renderer.FillRect(Rect{0, 0, screen.x, screen.y}, BACKGROUND);
  const Vector2 middle{screen.x * 0.5f, screen.y * 0.5f};
  renderer.DrawText(rewarded ? "Rewarded advertisement" : "Advertisement", {middle.x, middle.y + 200 * l.scale},
                    56 * l.scale, TITLE, TextAlign::Center);
  if (rewarded)
    renderer.DrawText(RewardText(ads->LastShowPlacement()), {middle.x, middle.y + 130 * l.scale}, 36 * l.scale,
                      COUNTDOWN, TextAlign::Center);
  // Between the start of a show and its first Step, _secondsLeft still holds the value of the show
  // before, so the full time is drawn instead.
  const double left = _counting ? _secondsLeft : ads->Settings().displaySeconds;
  // Rounded up, so that 4.2 seconds left reads 5 and 0 appears only when the time is gone.
  renderer.DrawText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))), middle, 120 * l.scale, COUNTDOWN,
                    TextAlign::Center);
  renderer.DrawText(rewarded ? "Watch to the end for the reward; closing now gives none."
                             : "The game goes on when the advertisement ends.",
                    {middle.x, middle.y - 140 * l.scale}, 28 * l.scale, NOTE, TextAlign::Center);
  renderer.FillRect(l.close, CLOSE);
  renderer.DrawText("Close", l.close.Center(), 32 * l.scale, TITLE, TextAlign::Center);
}

}  // namespace play
