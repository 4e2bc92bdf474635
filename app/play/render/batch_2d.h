#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/play/render/font_atlas.h"
#include "app/play/render/mat4.h"
#include "app/play/render/shader_program.h"
#include "app/play/render/text_align.h"
#include "engine/math/color.h"
#include "engine/ui/rect.h"

namespace play {

// Queues flat shapes and text lying in a plane (the screen in pixels, or a world-space canvas)
// and draws them in the order queued. Shapes are clipped to the plane's clip rectangle before they
// are queued, so masks cost no state changes, and each plane's points go to clip space on the way
// in, so a tilted canvas keeps its perspective.
class Batch2D {
 public:
  Batch2D() = default;
  Batch2D(const Batch2D&) = delete;
  Batch2D& operator=(const Batch2D&) = delete;
  ~Batch2D();

  bool Init(std::string& error);
  // The screen the engine measures in, and the framebuffer it is drawn to (they differ on
  // high-density displays). Also selects the screen as the plane.
  void SetTarget(engine::Vector2 screenSize, int framebufferWidth, int framebufferHeight);
  engine::Vector2 ScreenSize() const { return _screen; }

  // Shapes after this lie in the screen plane: pixels, origin bottom left, y up.
  void UseScreenPlane();
  // Shapes after this lie in a plane of the world: `planeToView` takes it to the camera's view
  // space, `projection` on to clip space, at about `pixelsPerUnit` screen pixels per plane unit.
  // They are hidden behind world geometry more than `depthPull` world units nearer the camera
  // (so a fighter's own head does not hide its name).
  void UsePlane(const Mat4& planeToView, const Mat4& projection, float pixelsPerUnit, float depthPull);
  float PixelsPerUnit() const { return _pixelsPerUnit; }

  // Shapes after this are cut to `clip` (plane units), until ClearClip.
  void SetClip(engine::Rect clip);
  void ClearClip();

  // A rectangle with rounded corners of `radius` plane units (0: square).
  void FillRect(engine::Rect rect, engine::Color color, float radius = 0);
  // A rectangle shading from `bottom` to `top`.
  void FillGradient(engine::Rect rect, engine::Color bottom, engine::Color top);
  // `position` is the vertical middle of the text block; `align` says which of each line's
  // horizontal ends (or its middle) sits at position.x. Sizes in plane units.
  void DrawText(const FontAtlas& font, std::string_view text, engine::Vector2 position, float size, engine::Color color,
                TextAlign align);
  void Flush(const FontAtlas& font);

 private:
  struct Corner {
    float x, y, u, v;
    engine::Color color;
  };
  // An axis-aligned quad of the plane (corners bottom-left, bottom-right, top-right, top-left),
  // cut to the clip rectangle; `shape` rounds it (half size and radius in pixels).
  void Quad(const Corner (&c)[4], float radiusPixels, float kind);
  void Emit(const Corner& c, float localX, float localY, float halfW, float halfH, float radius, float kind);
  void BeginDepth(bool depthTested);
  void FlushWith(const FontAtlas* font);

  ShaderProgram _program;
  GLuint _vao = 0, _vbo = 0;
  GLint _atlas = -1;
  std::vector<float> _vertices;
  std::vector<PlacedGlyph> _glyphs;
  const FontAtlas* _lastFont = nullptr;
  engine::Vector2 _screen{1, 1};
  int _framebufferWidth = 1, _framebufferHeight = 1;
  Mat4 _planeToClip;               // the screen plane
  Mat4 _planeToView, _projection;  // a world plane
  float _depthPull = 0;
  float _pixelsPerUnit = 1;
  bool _depthTested = false;  // of what is queued now
  bool _planeDepthTested = false;
  engine::Rect _clip;
  bool _clipped = false;
};

}  // namespace play
