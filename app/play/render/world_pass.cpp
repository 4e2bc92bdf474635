/*
 * Draws a collected frame with OpenGL through two shader programs: one for lit solids, one for
 * flat-coloured glowing strips and sprites. Init must succeed before the first Draw, as it builds
 * the programs, looks up their uniforms and sets up the vertex layout. Draw depends on its order:
 * opaque solids fill the depth buffer, then everything blended is tested against it without
 * writing to it. Strips and sprites are rebuilt as triangles on the CPU each frame and share one
 * streamed vertex buffer.
 */
#include "app/play/render/world_pass.h"

#include <algorithm>
#include <cmath>

#include "app/play/render/world_shaders.h"

namespace play {

namespace {

using engine::Vector3;

// Floats per vertex: 3 for position, 2 for uv, 4 for colour. Push, the attribute offsets in Init
// and the vertex count in DrawGlow must all agree with it.
constexpr int GLOW_STRIDE = 9;
// Points towards the light and has unit length, because the shader uses it in dot products without
// normalising it.
const Vector3 LIGHT_DIRECTION = Vector3{0.35f, 0.85f, -0.4f}.Normalized();
const Vector3 HAZE_COLOR{0.75f, 0.86f, 0.96f};

void Push(std::vector<float>& out, Vector3 p, float u, float v, engine::Color c) {
  out.insert(out.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}

}  // namespace

// Returns an empty list for fewer than two points or a line of no length; DrawGlow then skips it.
std::vector<float> BuildRibbon(const LineItem& line, Vector3 eye) {
  std::vector<float> out;
  const auto& p = line.points;
  if (p.size() < 2) return out;
  std::vector<float> along(p.size(), 0.0f);
  // Running length up to each point: segments of 3 and 1 give 0, 3, 4 and so u values of 0, 0.75
  // and 1. The texture stays even however unevenly the points are spaced.
  for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(p[i - 1], p[i]);
  const float total = along.back();
  if (total <= 1e-6f) return out;
  const float half = line.width * 0.5f;
  std::vector<Vector3> left(p.size()), right(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    // Uses the neighbours on both sides, so the strip bends smoothly at inner points; the ends use
    // their single segment.
    const Vector3 tangent = (p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1]).Normalized();
    Vector3 side = Vector3::Cross(tangent, eye - p[i]).Normalized();
    // A normalised side has length 1 unless the line points straight at the eye and the cross
    // product vanishes. World up then serves in place of the eye direction.
    if (side.SqrMagnitude() < 0.5f) side = Vector3::Cross(tangent, Vector3::Up()).Normalized();
    left[i] = p[i] - side * half;
    right[i] = p[i] + side * half;
  }
  // Two triangles per segment; neighbouring segments share the same edge points, so no gaps open
  // at the bends.
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const float u0 = along[i] / total, u1 = along[i + 1] / total;
    Push(out, left[i], u0, 0, line.color);
    Push(out, right[i], u0, 1, line.color);
    Push(out, right[i + 1], u1, 1, line.color);
    Push(out, left[i], u0, 0, line.color);
    Push(out, right[i + 1], u1, 1, line.color);
    Push(out, left[i + 1], u1, 0, line.color);
  }
  return out;
}

// Handles stay 0 until Init creates them, so an instance that was never initialised deletes
// nothing. The GL context must still be current here.
WorldPass::~WorldPass() {
  if (_glowVbo) glDeleteBuffers(1, &_glowVbo);
  if (_glowVao) glDeleteVertexArrays(1, &_glowVao);
}

bool WorldPass::Init(std::string& error) {
  if (!_lit.TryBuild("lit", shaders::LIT_VERTEX, shaders::LIT_FRAGMENT, error)) return false;
  if (!_glow.TryBuild("glow", shaders::GLOW_VERTEX, shaders::GLOW_FRAGMENT, error)) return false;
  // Filled by position: the order must match the field order of the uniform struct in the header.
  _litUniforms = {_lit.Uniform("uViewProjection"),
                  _lit.Uniform("uModel"),
                  _lit.Uniform("uNormalMatrix"),
                  _lit.Uniform("uColor"),
                  _lit.Uniform("uPattern"),
                  _lit.Uniform("uLightDirection"),
                  _lit.Uniform("uEye"),
                  _lit.Uniform("uHazeColor")};
  _glowUniforms = {_glow.Uniform("uViewProjection"), _glow.Uniform("uPattern"), _glow.Uniform("uTiling"),
                   _glow.Uniform("uOffset")};
  _meshes.Upload();
  glGenVertexArrays(1, &_glowVao);
  glBindVertexArray(_glowVao);
  glGenBuffers(1, &_glowVbo);
  glBindBuffer(GL_ARRAY_BUFFER, _glowVbo);
  const GLsizei stride = GLOW_STRIDE * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void WorldPass::Draw(const WorldFrame& frame, const ViewSetup& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Meshes wind counter-clockwise around their outward normals in the engine's left-handed world,
  // which is clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawSolids(frame.opaque, view);

  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.3 drawn over 1 gives 0.3 +
  // 0.7 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on, so walls still hide blended items, but these no longer hide one
  // another.
  glDepthMask(GL_FALSE);
  DrawSolids(frame.transparent, view);

  // Ribbons may show either side to the camera, so culling would drop some of them.
  glDisable(GL_CULL_FACE);
  _glow.Use();
  glUniformMatrix4fv(_glowUniforms.viewProjection, 1, GL_FALSE, view.viewProjection.m);
  for (const LineItem& line : frame.lines)
    DrawGlow(BuildRibbon(line, view.eye), static_cast<int>(line.pattern), line.tiling, line.offset);
  if (!frame.billboards.empty()) {
    std::vector<float> sprites;
    for (const BillboardItem& b : frame.billboards) {
      const Vector3 r = view.right * (b.size * 0.5f), u = view.up * (b.size * 0.5f);
      const Vector3 c = b.position;
      Push(sprites, c - r - u, 0, 0, b.color);
      Push(sprites, c + r - u, 1, 0, b.color);
      Push(sprites, c + r + u, 1, 1, b.color);
      Push(sprites, c - r - u, 0, 0, b.color);
      Push(sprites, c + r + u, 1, 1, b.color);
      Push(sprites, c - r + u, 0, 1, b.color);
    }
    // Pattern 2 has no LinePattern value; it selects the shader's last branch, the round spark.
    DrawGlow(sprites, 2, {1, 1}, {0, 0});
  }
  // Depth writes must be back on before the next depth clear, which obeys this mask.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void WorldPass::DrawSolids(const std::vector<SolidItem>& items, const ViewSetup& view) {
  if (items.empty()) return;
  _lit.Use();
  glUniformMatrix4fv(_litUniforms.viewProjection, 1, GL_FALSE, view.viewProjection.m);
  glUniform3f(_litUniforms.light, LIGHT_DIRECTION.x, LIGHT_DIRECTION.y, LIGHT_DIRECTION.z);
  glUniform3f(_litUniforms.eye, view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(_litUniforms.haze, HAZE_COLOR.x, HAZE_COLOR.y, HAZE_COLOR.z);
  float normal[9];
  bool mirrored = false;
  for (const SolidItem& item : items) {
    // A mirroring scale turns the winding around; keep culling the faces that look away.
    const Mat4& m = item.model;
    // Determinant of the upper 3x3 part; it is negative when the scale mirrors an odd number of
    // axes.
    const float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                      m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                      m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
    if ((det < 0) != mirrored) {
      mirrored = det < 0;
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    glUniformMatrix4fv(_litUniforms.model, 1, GL_FALSE, item.model.m);
    item.model.NormalMatrix(normal);
    glUniformMatrix3fv(_litUniforms.normalMatrix, 1, GL_FALSE, normal);
    glUniform4f(_litUniforms.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1i(_litUniforms.pattern, static_cast<int>(item.pattern));
    _meshes.Draw(item.primitive);
  }
  // The next call starts with `mirrored` false and so relies on clockwise being set.
  glFrontFace(GL_CW);
}

void WorldPass::DrawGlow(const std::vector<float>& vertices, int pattern, engine::Vector2 tiling,
                         engine::Vector2 offset) {
  if (vertices.empty()) return;
  glUniform1i(_glowUniforms.pattern, pattern);
  glUniform2f(_glowUniforms.tiling, tiling.x, tiling.y);
  glUniform2f(_glowUniforms.offset, offset.x, offset.y);
  glBindVertexArray(_glowVao);
  glBindBuffer(GL_ARRAY_BUFFER, _glowVbo);
  // Replaces the whole buffer on each call, so the previous strip's data needn't be kept.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / GLOW_STRIDE));
}

}  // namespace play
