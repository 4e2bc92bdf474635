/*
 * Draws a frame in layers: a sky gradient, the world over it, then the interface. The sky and
 * interface share one 2D batch, which is flushed after each so that the layers land in that order.
 * Init has to succeed first: until then Draw only clears, and the calls that queue or flush do
 * nothing. Panels queued after Draw stay in the batch until Flush puts them on top of the finished
 * frame.
 */
#include "app/play/render/scene_renderer.h"

#include "app/play/render/batch_2d.h"
#include "app/play/render/fighter_poses.h"
#include "app/play/render/font_atlas.h"
#include "app/play/render/gl.h"
#include "app/play/render/ui_pass.h"
#include "app/play/render/world_collector.h"
#include "app/play/render/world_pass.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"

namespace play {

namespace {

constexpr engine::Color SKY_TOP{0.42f, 0.68f, 0.95f};
constexpr engine::Color SKY_HORIZON{0.80f, 0.90f, 0.98f};
constexpr engine::Color NO_CAMERA{0.16f, 0.18f, 0.22f};

}  // namespace

SceneRenderer::SceneRenderer()
    : _world(std::make_unique<WorldPass>()),
      _batch(std::make_unique<Batch2D>()),
      _font(std::make_unique<FontAtlas>()),
      _poses(std::make_unique<FighterPoses>()) {}

// Defined here, where the classes the header only forward-declares are complete, as unique_ptr
// needs to delete them.
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
  // glGetString gives null when no context is current, so this stops before any other OpenGL call.
  if (!glGetString(GL_VERSION)) {
    error = "no current OpenGL context to draw with";
    return false;
  }
  const std::string font = FontAtlas::FindDefaultFont();
  if (font.empty()) {
    error =
        "no font found: /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf is missing (install the package "
        "fonts-dejavu-core, or run scripts/setup)";
    return false;
  }
  if (!_font->TryLoad(font, error)) return false;
  if (!_world->Init(error) || !_batch->Init(error)) return false;
  // Set last, so a failed font, world pass or batch never turns drawing on.
  _ready = true;
  return true;
}

void SceneRenderer::Draw(engine::Application& app, int widthPx, int heightPx) {
  glViewport(0, 0, widthPx, heightPx);
  // glClear obeys the depth mask: with depth writes left off, the previous frame's depth would
  // survive.
  glDepthMask(GL_TRUE);
  glClearColor(NO_CAMERA.r, NO_CAMERA.g, NO_CAMERA.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!_ready) return;
  // Comes before ScreenSize, which reads the size back from the batch.
  _batch->SetTarget(app.GetInput().ScreenSize(), widthPx, heightPx);
  const engine::Vector2 screen = _batch->ScreenSize();

  if (engine::Camera* camera = engine::Camera::FindMain(app)) {
    _batch->FillGradient({0, 0, screen.x, screen.y}, SKY_HORIZON, SKY_TOP);
    // Flushed now, or the queued sky would come out with the interface and cover the world.
    _batch->Flush(*_font);
    // The engine's own aspect (its screen size) keeps what is drawn where its rays hit.
    const ViewSetup view = ViewSetup::Of(*camera, screen.x / screen.y, _views.PoseFor(*camera));
    glViewport(0, 0, widthPx, heightPx);
    _world->Draw(WorldCollector::Collect(app, *camera, _poses.get()), view);
  }
  UiPass::Queue(app, *_batch, *_font, _views);
  _batch->Flush(*_font);
}

void SceneRenderer::FillRect(engine::Rect rect, engine::Color color) {
  if (_ready) _batch->FillRect(rect, color);
}

void SceneRenderer::DrawText(std::string_view text, engine::Vector2 position, float pixelSize, engine::Color color,
                             TextAlign align) {
  if (_ready) _batch->DrawText(*_font, text, position, pixelSize, color, align);
}

engine::Vector2 SceneRenderer::MeasureText(std::string_view text, float pixelSize) const {
  return _font->Measure(text, pixelSize);
}

void SceneRenderer::Flush() {
  if (_ready) _batch->Flush(*_font);
}

}  // namespace play
