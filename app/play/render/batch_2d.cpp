/*
 * Gathers rectangles and glyphs as triangles in one vertex array and draws them with a single
 * shader. A plane is chosen first; the fill and text methods then build four corners, Quad cuts
 * them to the clip rectangle, and Emit converts each point to clip space and appends it. Drawing
 * waits for Flush, or for a change of depth testing, which flushes by itself. Init must have
 * succeeded before that, and because the atlas is bound only at the flush, glyphs queued between
 * two flushes must share one atlas.
 */
#include "app/play/render/batch_2d.h"

#include <algorithm>
#include <cmath>

namespace play {

namespace {

// clip position (4), u, v, r, g, b, a, local x, y in pixels from the centre, half size (2), radius, kind
constexpr int STRIDE = 16;
// The shader tests against 0.5. All six vertices of a quad carry the same kind, so interpolation
// does not change it.
constexpr float KIND_SHAPE = 0, KIND_GLYPH = 1;

// Positions arrive in clip space already and pass through with their w, from which the GPU
// interpolates the other values in correct perspective. The locations follow the order of the
// sizes in Init.
constexpr const char* VERTEX = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aStyle;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vStyle;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vStyle = aStyle;
  gl_Position = aPosition;
}
)";

// A glyph takes its coverage from the atlas's red channel, a shape with a radius from its distance
// to the outline. For half size 50 x 20 and radius 8, the middle of the right edge (50, 0) gives q
// = (8, -12), d = 0 and half the alpha; the corner (50, 20) gives d = 3.3 and is discarded.
constexpr const char* FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vStyle;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float alpha = vColor.a;
  if (vStyle.y > 0.5) {
    alpha *= texture(uAtlas, vUv).r;
  } else if (vStyle.x > 0.0) {
    // Rounded corners: signed distance to the rounded box, antialiased over about a pixel.
    vec2 q = abs(vShape.xy) - (vShape.zw - vec2(vStyle.x));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vStyle.x;
    alpha *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (alpha <= 0.0) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// The handles are zero if Init did not get as far as creating them. Otherwise the GL context must
// still be current here.
Batch2D::~Batch2D() {
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool Batch2D::Init(std::string& error) {
  if (!_program.TryBuild("interface", VERTEX, FRAGMENT, error)) return false;
  _atlas = _program.Uniform("uAtlas");
  glGenVertexArrays(1, &_vao);
  glBindVertexArray(_vao);
  glGenBuffers(1, &_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const GLsizei stride = STRIDE * sizeof(float);
  // The sizes add up to STRIDE, and the attributes start at bytes 0, 16, 24, 40 and 56. Emit has
  // to append its floats in this same order.
  const int sizes[5] = {4, 2, 4, 4, 2};
  int offset = 0;
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += sizes[i];
  }
  glBindVertexArray(0);
  return true;
}

void Batch2D::SetTarget(engine::Vector2 screenSize, int framebufferWidth, int framebufferHeight) {
  // A window may report a framebuffer of zero size, for instance while minimised; at least 1 keeps
  // the later divisions defined.
  _framebufferWidth = framebufferWidth > 0 ? framebufferWidth : 1;
  _framebufferHeight = framebufferHeight > 0 ? framebufferHeight : 1;
  // Without a usable screen size one unit is one framebuffer pixel.
  _screen = screenSize.x > 0 && screenSize.y > 0
                ? screenSize
                : engine::Vector2{static_cast<float>(_framebufferWidth), static_cast<float>(_framebufferHeight)};
  UseScreenPlane();
}

void Batch2D::UseScreenPlane() {
  _planeToClip = Mat4::Ortho(_screen.x, _screen.y);
  // A framebuffer 1440 high for a screen 720 high gives 2 pixels per unit. Only the height is
  // used, so both axes are taken to scale alike.
  _pixelsPerUnit = static_cast<float>(_framebufferHeight) / _screen.y;
  _planeDepthTested = false;
  ClearClip();
}

// Needs no flush of its own: queued vertices are in clip space already, so several planes can
// share a draw. The clip is dropped because it was measured in the previous plane's units.
void Batch2D::UsePlane(const Mat4& planeToView, const Mat4& projection, float pixelsPerUnit, float depthPull) {
  _planeToView = planeToView;
  _projection = projection;
  _depthPull = depthPull;
  _pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  _planeDepthTested = true;
  ClearClip();
}

// Replaces the current clip and does not intersect with it, so nested masks must be intersected by
// the caller.
void Batch2D::SetClip(engine::Rect clip) {
  _clip = clip;
  _clipped = true;
}

void Batch2D::ClearClip() { _clipped = false; }

void Batch2D::BeginDepth(bool depthTested) {
  // Depth-tested shapes (world-space canvases) and screen shapes go in separate draws.
  if (depthTested != _depthTested && !_vertices.empty()) FlushWith(_lastFont);
  // Changed only after the flush, which reads it to draw the shapes queued so far.
  _depthTested = depthTested;
}

void Batch2D::Emit(const Corner& c, float localX, float localY, float halfW, float halfH, float radius, float kind) {
  float clip[4] = {0, 0, 0, 1};
  if (!_planeDepthTested) {
    const engine::Vector3 p = _planeToClip.TransformPoint({c.x, c.y, 0});
    clip[0] = p.x;
    clip[1] = p.y;
  } else {
    const engine::Vector3 view = _planeToView.TransformPoint({c.x, c.y, 0});
    const float in[4] = {view.x, view.y, view.z, 1};
    // Multiplied out by hand because w is needed as well, and TransformPoint returns only three
    // components.
    for (int row = 0; row < 4; ++row) {
      clip[row] = 0;
      for (int k = 0; k < 4; ++k) clip[row] += _projection.At(row, k) * in[k];
    }
    // Depth as if the point were `_depthPull` nearer, while it stays where it projects.
    const float pulled = view.z - _depthPull;
    // For a point at depth 10 and a pull of 1, the depth is computed for 9 and multiplied by the
    // real w, which the perspective division removes again; x, y and w still belong to 10. Points
    // nearer than the pull keep their own depth, which also avoids dividing by zero.
    if (_depthPull > 0 && pulled > 1e-3f)
      clip[2] = (_projection.At(2, 2) * pulled + _projection.At(2, 3)) / pulled * clip[3];
  }
  _vertices.insert(_vertices.end(), {clip[0], clip[1], clip[2], clip[3], c.u, c.v, c.color.r, c.color.g, c.color.b,
                                     c.color.a, localX, localY, halfW, halfH, radius, kind});
}

// Takes the extent from corners 0 and 2 alone, so the four corners must form an upright rectangle
// in the declared order.
void Batch2D::Quad(const Corner (&c)[4], float radiusPixels, float kind) {
  const float x0 = c[0].x, y0 = c[0].y, x1 = c[2].x, y1 = c[2].y;
  if (x1 <= x0 || y1 <= y0) return;
  float cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
  if (_clipped) {
    cx0 = std::max(cx0, _clip.x);
    cy0 = std::max(cy0, _clip.y);
    cx1 = std::min(cx1, _clip.x + _clip.width);
    cy1 = std::min(cy1, _clip.y + _clip.height);
    if (cx1 <= cx0 || cy1 <= cy0) return;
  }
  // Comes after the early returns, so a quad that is empty or clipped away forces no flush.
  BeginDepth(_planeDepthTested);
  // Everything inside the quad is bilinear in the corners; the cut keeps the original shape.
  const float halfW = (x1 - x0) * 0.5f * _pixelsPerUnit, halfH = (y1 - y0) * 0.5f * _pixelsPerUnit;
  // Half the shorter side is the limit: a 100 x 20 pixel box with radius 30 gets 10. A larger
  // radius would make the shader's inner box negative.
  const float radius = std::min(radiusPixels, std::min(halfW, halfH));
  auto at = [&](float x, float y) {
    // Measured against the uncut quad. If x from 0 to 100 is cut at 25, s is 0.25, u lies a
    // quarter of the way along, and the local x is -25 at one pixel per unit, so rounded corners
    // stay where they were and the cut edge is straight.
    const float s = (x - x0) / (x1 - x0), t = (y - y0) / (y1 - y0);
    auto mix = [&](float bl, float br, float tr, float tl) { return Lerp(Lerp(bl, br, s), Lerp(tl, tr, s), t); };
    Corner k;
    k.x = x;
    k.y = y;
    k.u = mix(c[0].u, c[1].u, c[2].u, c[3].u);
    k.v = mix(c[0].v, c[1].v, c[2].v, c[3].v);
    k.color = {mix(c[0].color.r, c[1].color.r, c[2].color.r, c[3].color.r),
               mix(c[0].color.g, c[1].color.g, c[2].color.g, c[3].color.g),
               mix(c[0].color.b, c[1].color.b, c[2].color.b, c[3].color.b),
               mix(c[0].color.a, c[1].color.a, c[2].color.a, c[3].color.a)};
    Emit(k, (s - 0.5f) * 2 * halfW, (t - 0.5f) * 2 * halfH, halfW, halfH, radius, kind);
  };
  // Two triangles sharing the diagonal from bottom left to top right, six vertices in all, as
  // there is no index buffer.
  at(cx0, cy0);
  at(cx1, cy0);
  at(cx1, cy1);
  at(cx0, cy0);
  at(cx1, cy1);
  at(cx0, cy1);
}

void Batch2D::FillRect(engine::Rect rect, engine::Color color, float radius) {
  if (rect.IsEmpty() || color.a <= 0) return;
  const engine::Vector2 lo = rect.Min(), hi = rect.Max();
  const Corner c[4] = {
      {lo.x, lo.y, 0, 0, color}, {hi.x, lo.y, 0, 0, color}, {hi.x, hi.y, 0, 0, color}, {lo.x, hi.y, 0, 0, color}};
  Quad(c, radius * _pixelsPerUnit, KIND_SHAPE);
}

// Alpha is not tested here, since one end may be transparent while the other shows.
void Batch2D::FillGradient(engine::Rect rect, engine::Color bottom, engine::Color top) {
  if (rect.IsEmpty()) return;
  const engine::Vector2 lo = rect.Min(), hi = rect.Max();
  const Corner c[4] = {
      {lo.x, lo.y, 0, 0, bottom}, {hi.x, lo.y, 0, 0, bottom}, {hi.x, hi.y, 0, 0, top}, {lo.x, hi.y, 0, 0, top}};
  Quad(c, 0, KIND_SHAPE);
}

void Batch2D::DrawText(const FontAtlas& font, std::string_view text, engine::Vector2 position, float size,
                       engine::Color color, TextAlign align) {
  if (!font.IsLoaded() || text.empty() || size <= 0 || color.a <= 0) return;
  _lastFont = &font;
  // A trailing newline counts as one more line. Three lines of height 20 with an ascent of 14
  // around y = 100 put the first baseline at 100 + 20 - 7 = 113.
  int lines = 1;
  for (char ch : text) lines += ch == '\n';
  // Centre the block on the capitals' middle, so a label sits in the middle of its box.
  const float firstBaseline =
      position.y + font.LineHeight(size) * static_cast<float>(lines - 1) * 0.5f - font.Ascent(size) * 0.5f;
  const float alignX = align == TextAlign::Left ? 0.0f : (align == TextAlign::Center ? 0.5f : 1.0f);
  // Kept as a member so that its memory is reused from one text to the next.
  _glyphs.clear();
  font.Layout(text, size, size * _pixelsPerUnit, {position.x, firstBaseline}, alignX, _glyphs);
  for (const PlacedGlyph& g : _glyphs) {
    const Corner c[4] = {{g.x0, g.y0, g.u0, g.v0, color},
                         {g.x1, g.y0, g.u1, g.v0, color},
                         {g.x1, g.y1, g.u1, g.v1, color},
                         {g.x0, g.y1, g.u0, g.v1, color}};
    Quad(c, 0, KIND_GLYPH);
  }
}

void Batch2D::Flush(const FontAtlas& font) {
  _lastFont = &font;
  FlushWith(&font);
}

void Batch2D::FlushWith(const FontAtlas* font) {
  if (_vertices.empty()) return;
  glViewport(0, 0, _framebufferWidth, _framebufferHeight);
  if (_depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // The shapes are tested against the world's depth but do not write their own, so queued shapes
  // cannot hide one another and their order decides what is on top.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _program.Use();
  glActiveTexture(GL_TEXTURE0);
  // A batch of shapes alone may have no font; the shader uses the atlas only for glyphs.
  glBindTexture(GL_TEXTURE_2D, font ? font->Texture() : 0);
  glUniform1i(_atlas, 0);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size() / STRIDE));
  glBindVertexArray(0);
  // Depth writing must come back on, or a later clear of the depth buffer would have no effect.
  // Face culling stays off, so code that wants it has to enable it again.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  _vertices.clear();
}

}  // namespace play
