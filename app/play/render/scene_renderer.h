#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "app/play/render/screenshot.h"
#include "app/play/render/text_align.h"
#include "app/play/render/view_camera.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {
class Application;
class Camera;
}  // namespace engine

namespace play {

class Batch2D;
class FighterPoses;
class FontAtlas;
class WorldPass;

// Draws a running application as its main camera sees it, then its interface. Needs a current
// OpenGL 3.3 core context (shaders stay within what OpenGL ES 3.0 accepts).
class SceneRenderer {
 public:
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Compiles shaders, builds meshes, loads the font; false with the reason.
  bool Init(std::string& error);
  // Follows the game by one frame: call after each of its steps (see ViewCamera).
  void Advance(engine::Application& app) { _views.Advance(app); }
  // Where the picture of `camera` is taken from.
  ViewCamera::Pose PoseFor(const engine::Camera& camera) const { return _views.PoseFor(camera); }
  // Clears and draws the whole frame to a framebuffer of widthPx × heightPx. Positions are
  // measured as the engine measures them (its input's screen size), scaled to the framebuffer.
  void Draw(engine::Application& app, int widthPx, int heightPx);

  // Pixel-space drawing on top of the frame (origin bottom left, y up, like engine pointer
  // events), for the window's own panels. Queued until Flush.
  void FillRect(engine::Rect rect, engine::Color color);
  // `position` is the vertical middle of the text; `align` says which end (or the middle) of each
  // line sits at position.x.
  void DrawText(std::string_view text, engine::Vector2 position, float pixelSize, engine::Color color, TextAlign align);
  // Width of the widest line and height of all lines, in pixels.
  engine::Vector2 MeasureText(std::string_view text, float pixelSize) const;
  // Draws what FillRect / DrawText queued.
  void Flush();

 private:
  std::unique_ptr<WorldPass> _world;
  std::unique_ptr<Batch2D> _batch;
  std::unique_ptr<FontAtlas> _font;
  std::unique_ptr<FighterPoses> _poses;  // the fighters' hits, remembered between frames
  ViewCamera _views;
  bool _ready = false;
};

}  // namespace play
