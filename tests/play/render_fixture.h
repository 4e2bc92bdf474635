/*
 * Gives each render test an offscreen frame and the means to fill it and read it back. SetUp
 * brings up the GL context, then the renderer, then the camera. A test adds solids, canvases and
 * images to the active scene, calls DrawFrame, and samples single pixels by screen or world
 * position, judging them with the colour predicates.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/play/render/scene_renderer.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/play/render_gl_context.h"

namespace play::test {

// Bands rather than exact values, so a shaded face still counts: (0.6, 0.2, 0.1) is red, (0.6,
// 0.4, 0.1) is none of the three.
inline bool IsRed(Pixel p) { return p.r > 0.5f && p.g < 0.3f && p.b < 0.3f; }
inline bool IsGreen(Pixel p) { return p.g > 0.6f && p.r < 0.3f && p.b < 0.3f; }
inline bool IsBlue(Pixel p) { return p.b > 0.6f && p.r < 0.3f && p.g < 0.3f; }

inline std::ostream& operator<<(std::ostream& os, Pixel p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A 320 × 240 frame with a renderer ready, an application whose screen matches it and a main
// camera at the origin looking along +z.
class RenderFixture : public ::testing::Test {
 public:
  static constexpr int WIDTH = 320;
  static constexpr int HEIGHT = 240;

  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // camera.
    ASSERT_TRUE(gl.TryCreate(WIDTH, HEIGHT, error))
        << error << " (the render tests need an OpenGL 3.3 context: SDL_VIDEODRIVER=offscreen, or xvfb-run)";
    ASSERT_TRUE(renderer.Init(error)) << error;
    // AtWorld reads the pixel the camera projects to, so the engine's screen must have the frame's
    // size.
    app.GetInput().SetScreenSize({WIDTH, HEIGHT});
    camera = &app.ActiveScene().CreateObject("Main Camera").AddComponent<engine::Camera>();
  }

  engine::MeshRenderer& Mesh(const char* name, const char* mesh, engine::Vector3 at, engine::Vector3 scale,
                             engine::Color color,
                             engine::Material::RenderMode mode = engine::Material::RenderMode::Opaque) {
    engine::GameObject& o = app.ActiveScene().CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(mesh);
    r.SetSharedMaterial(std::make_shared<engine::Material>(name, color, mode));
    return r;
  }

  engine::Canvas& ScreenCanvas(const char* name, int sortOrder = 0) {
    auto& c = app.ActiveScene().CreateObject(name).AddComponent<engine::Canvas>();
    c.SetSortOrder(sortOrder);
    return c;
  }

  // An image whose rectangle is `r`, measured from the parent's bottom-left corner.
  engine::Image& Picture(const char* name, engine::Transform& parent, engine::Rect r, engine::Color color) {
    engine::GameObject& o = app.ActiveScene().CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    // Coinciding anchors keep the parent's size out of the result, so the size delta is the size
    // itself; {100, 100, 60, 40} covers x 100 to 160 and y 100 to 140.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(r.Min());
    rt.SetSizeDelta(r.Size());
    auto& image = o.AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
  }

  void DrawFrame() { renderer.Draw(app, WIDTH, HEIGHT); }
  Pixel At(engine::Vector2 p) const { return ReadPixel(p.x, p.y); }
  // Yields whatever is frontmost at that pixel, not necessarily the surface at `world`; the point
  // must project inside the frame.
  Pixel AtWorld(engine::Vector3 world) const {
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    return ReadPixel(s.x, s.y);
  }

  RenderGlContext gl;  // first in, last out: everything below needs the context
  engine::Application app;
  SceneRenderer renderer;
  engine::Camera* camera = nullptr;
};

}  // namespace play::test
