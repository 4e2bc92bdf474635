#include "app/play/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/play/render/batch_2d.h"
#include "app/play/render/font_atlas.h"
#include "app/play/render/view_camera.h"
#include "app/play/render/view_setup.h"
#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_walk.h"

namespace play {

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// Labels fill this share of their box's height, shrinking to fit its width; round buttons get
// smaller labels that stay inside the circle.
constexpr float TEXT_HEIGHT_SHARE = 0.5f;
constexpr float ROUND_TEXT_HEIGHT_SHARE = 0.24f;
constexpr float TEXT_WIDTH_SHARE = 0.92f;
constexpr float ROUND_TEXT_WIDTH_SHARE = 0.72f;
constexpr float MIN_TEXT_PIXELS = 5.0f;
constexpr float MAX_CORNER_PIXELS = 14.0f;
// World-space interface shows through geometry up to this close in front of it (world units).
constexpr float WORLD_UI_DEPTH_PULL = 1.0f;
// World-space labels keep a legible size on screen: screen units (of the 1080-unit-high screen)
// per canvas unit, whatever the distance. The player's own stay small, and labels further than
// LABEL_FAR from the camera (world units) are hidden.
constexpr float LABEL_MIN_SCALE = 1.1f;
constexpr float LABEL_MAX_SCALE = 1.8f;
constexpr float OWN_LABEL_MAX_SCALE = 0.9f;
constexpr float LABEL_FAR = 45.0f;
constexpr float REFERENCE_HEIGHT = 1080.0f;
constexpr const char* PLAYER_NAME = "Player";

bool IsSquare(Rect r) { return std::abs(r.width - r.height) <= 0.01f * std::max(r.width, r.height) + 0.5f; }

// Square pictures are round (buttons, the stick, badges); others get softly rounded corners.
float CornerRadius(Rect r, bool fullScreen, float pixelsPerUnit) {
  if (fullScreen) return 0;
  const float side = std::min(r.width, r.height);
  if (IsSquare(r)) return side * 0.5f;
  return std::min(side * 0.3f, MAX_CORNER_PIXELS / pixelsPerUnit);
}

// The plane of a world-space canvas: its local x-y plane as the canvas's transform places it,
// scaled by `scale` about its origin.
Mat4 CanvasPlane(const engine::Canvas& canvas, float scale) {
  const engine::Transform& t = canvas.GetTransform();
  const Vector3 o = t.TransformPoint({0, 0, 0});
  const Vector3 x = (t.TransformPoint({1, 0, 0}) - o) * scale, y = (t.TransformPoint({0, 1, 0}) - o) * scale,
                z = t.TransformPoint({0, 0, 1}) - o;
  Mat4 m;
  for (int row = 0; row < 3; ++row) {
    m.At(row, 0) = x[row];
    m.At(row, 1) = y[row];
    m.At(row, 2) = z[row];
    m.At(row, 3) = o[row];
  }
  return m;
}

class Queuer {
 public:
  Queuer(engine::Application& app, Batch2D& batch, const FontAtlas& font, const ViewCamera& views)
      : _app(app), _batch(batch), _font(font), _views(views) {}

  void Run() {
    std::vector<engine::UiVisit> visits;
    engine::UiWalk::ForEach(_app, [&](const engine::UiVisit& v) { visits.push_back(v); });
    std::stable_sort(visits.begin(), visits.end(),
                     [](const engine::UiVisit& a, const engine::UiVisit& b) { return b.IsAbove(a); });
    for (const engine::UiVisit& v : visits) Visit(v);
    _batch.UseScreenPlane();
  }

 private:
  // Selects the visit's plane; false when its canvas is not in view.
  bool UsePlaneOf(const engine::UiVisit& v) {
    if (v.screenSpace) {
      _batch.UseScreenPlane();
      return true;
    }
    const engine::Camera* camera = v.root->ProjectionCamera();
    if (!camera) return false;
    const Vector2 screen = _batch.ScreenSize();
    const ViewSetup view = ViewSetup::Of(*camera, screen.x / screen.y, _views.PoseFor(*camera));
    // Pixels per plane unit, from the canvas's whole rectangle as the engine projects it.
    const Rect plane = v.root->RootFrame().PlaneRect();
    const Rect onScreen = v.root->PlaneToScreenRect(plane);
    if (onScreen.IsEmpty() || plane.IsEmpty()) return false;
    const float distance = Vector3::Distance(view.eye, v.root->GetTransform().Position());
    if (distance > LABEL_FAR) return false;
    const float perUnit = onScreen.height / plane.height;
    // The range is for a screen REFERENCE_HEIGHT units high; others scale it.
    const float reference = screen.y / REFERENCE_HEIGHT;
    const float most = (IsPlayers(*v.root) ? OWN_LABEL_MAX_SCALE : LABEL_MAX_SCALE) * reference;
    const float scale = std::clamp(perUnit, LABEL_MIN_SCALE * reference, most) / perUnit;
    _batch.UsePlane(view.view * CanvasPlane(*v.root, scale), view.projection, perUnit * scale, WORLD_UI_DEPTH_PULL);
    return true;
  }

  // The canvas hangs from the player (its name and health over its head).
  static bool IsPlayers(const engine::Canvas& canvas) {
    const engine::Transform* t = &canvas.GetTransform();
    while (t->Parent()) t = t->Parent();
    return t->Object().Name() == PLAYER_NAME;
  }

  void Visit(const engine::UiVisit& v) {
    if (!v.root || v.group.alpha <= 0) return;
    const auto* image = v.object->GetComponent<engine::Image>();
    const auto* text = v.object->GetComponent<engine::Text>();
    const bool drawImage = image && image->IsEnabled() && image->GetColor().a > 0 && image->FillAmount() > 0;
    const bool drawText = text && text->IsEnabled() && !text->GetText().empty();
    if (!drawImage && !drawText) return;
    const Rect rect = v.frame.PlaneRect();
    if (rect.IsEmpty() || (v.clipped && v.clip.IsEmpty())) return;
    if (!UsePlaneOf(v)) return;
    const Vector2 screen = _batch.ScreenSize();
    const bool fullScreen = v.screenSpace && rect.width >= screen.x * 0.9f && rect.height >= screen.y * 0.9f;
    if (drawImage) {
      Rect clip = v.clipped ? v.clip : rect;
      // A filled image shows its left part; its outline keeps its shape.
      if (image->FillAmount() < 1)
        clip = Rect::Intersect(clip, {rect.x, rect.y, rect.width * image->FillAmount(), rect.height});
      _batch.SetClip(clip);
      engine::Color color = image->GetColor();
      color.a *= v.group.alpha;
      _batch.FillRect(rect, color, CornerRadius(rect, fullScreen, _batch.PixelsPerUnit()));
    }
    if (drawText) {
      if (v.clipped) _batch.SetClip(v.clip);
      else _batch.ClearClip();
      QueueText(*text, rect, v.group.alpha, IsSquare(rect));
    }
  }

  void QueueText(const engine::Text& text, Rect rect, float alpha, bool round) {
    const std::string& s = text.GetText();
    int lines = 1;
    for (char ch : s) lines += ch == '\n';
    float size = rect.height * (round ? ROUND_TEXT_HEIGHT_SHARE : TEXT_HEIGHT_SHARE) / static_cast<float>(lines);
    const float share = round ? ROUND_TEXT_WIDTH_SHARE : TEXT_WIDTH_SHARE;
    const float width = _font.Measure(s, size).x;
    if (width > rect.width * share && width > 0) size *= rect.width * share / width;
    if (size * _batch.PixelsPerUnit() < MIN_TEXT_PIXELS) return;
    engine::Color color = text.GetColor();
    color.a *= alpha;
    const Vector2 centre = rect.Center();
    // A soft drop shadow keeps light labels readable over bright scenery.
    const float drop = std::max(1.0f / _batch.PixelsPerUnit(), size * 0.06f);
    _batch.DrawText(_font, s, {centre.x + drop, centre.y - drop}, size, engine::Color{0, 0, 0, color.a * 0.45f},
                    TextAlign::Center);
    _batch.DrawText(_font, s, centre, size, color, TextAlign::Center);
  }

  engine::Application& _app;
  Batch2D& _batch;
  const FontAtlas& _font;
  const ViewCamera& _views;
};

}  // namespace

void UiPass::Queue(engine::Application& app, Batch2D& batch, const FontAtlas& font, const ViewCamera& views) {
  Queuer(app, batch, font, views).Run();
}

}  // namespace play
