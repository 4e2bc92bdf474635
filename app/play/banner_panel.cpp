/*
 * Draws a placeholder for each banner the simulated ad service reports as visible, and claims the
 * presses that land on one. The panel keeps no state about banners: both Draw and TryPress ask the
 * service for the current list and place each entry through RectFor, so the drawn area and the
 * pressed area agree. Without the simulated service nothing is drawn and presses pass through.
 */
#include "app/play/banner_panel.h"

#include "app/play/panel_scale.h"
#include "app/play/render/scene_renderer.h"
#include "engine/core/application.h"
#include "engine/services/simulated_ad_mediation.h"

namespace play {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {
// A phone banner's proportions (320 x 50), at the panels' scale.
constexpr float WIDTH = 480, HEIGHT = 75;
constexpr Color BACKGROUND{0.98f, 0.98f, 0.95f, 1};
constexpr Color EDGE{0.25f, 0.27f, 0.32f, 1};
constexpr Color INK{0.15f, 0.16f, 0.2f, 1};
constexpr Color BADGE{1, 0.8f, 0.1f, 1};
}  // namespace

Rect BannerPanel::RectFor(Vector2 screen, bool top) {
  const float scale = PanelScale(screen);
  // The width is held to the screen's, while the height follows the scale alone. At scale 1 on
  // 1920 x 1080 a banner is 480 x 75 at x = (1920 - 480) / 2 = 720, with y = 1005 at the top and 0
  // at the bottom.
  const float w = std::min(WIDTH * scale, screen.x), h = HEIGHT * scale;
  return Rect{(screen.x - w) * 0.5f, top ? screen.y - h : 0, w, h};
}

engine::SimulatedAdMediation* BannerPanel::Ads() const {
  return dynamic_cast<engine::SimulatedAdMediation*>(_app.Service<engine::IAdMediation>());
}

bool BannerPanel::TryPress(Vector2 at, Vector2 screen) const {
  const auto* ads = Ads();
  if (!ads) return false;
  for (const auto& banner : ads->VisibleBanners())
    if (RectFor(screen, banner.position == engine::BannerPosition::TopCenter).Contains(at)) return true;
  return false;
}

void BannerPanel::Draw(SceneRenderer& renderer, Vector2 screen) const {
  const auto* ads = Ads();
  if (!ads) return;
  const float scale = PanelScale(screen);
  for (const auto& banner : ads->VisibleBanners()) {
    const Rect r = RectFor(screen, banner.position == engine::BannerPosition::TopCenter);
    const float edge = 3 * scale;
    renderer.FillRect(r, EDGE);
    // Painted over the full rectangle but inset on all sides, which leaves the first fill showing
    // as a frame: 474 x 69 inside 480 x 75 at scale 1.
    renderer.FillRect(Rect{r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge}, BACKGROUND);
    const Rect badge{r.x + 10 * scale, r.y + r.height * 0.5f - 14 * scale, 44 * scale, 28 * scale};
    renderer.FillRect(badge, BADGE);
    renderer.DrawText("AD", badge.Center(), 20 * scale, INK, TextAlign::Center);
    // Moved right of the middle to make room for the badge at the left end.
    renderer.DrawText("Banner advertisement", {r.x + r.width * 0.5f + 24 * scale, r.y + r.height * 0.5f}, 26 * scale,
                      INK, TextAlign::Center);
  }
}

}  // namespace play
