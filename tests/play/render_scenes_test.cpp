#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/play/render/scene_renderer.h"
#include "app/sim/simulator.h"
#include "tests/play/render_gl_context.h"

namespace play::test {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The real scenes (the menu as it opens, the levels played a while by the autopilot), drawn and
// saved for a look. The picture is
// written to the system's temporary folder as kelvane_scene_<index>.png.
TEST(RenderScenes, DrawsEveryLevelWithWorldAndInterface) {
  RenderGlContext gl;
  std::string error;
  ASSERT_TRUE(gl.TryCreate(WIDTH, HEIGHT, error)) << error;
  SceneRenderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  struct Case {
    int scene;
    double seconds;
  };
  for (const Case c : {Case{0, 1.0}, Case{1, 12.0}, Case{2, 15.0}, Case{3, 10.0}}) {
    SCOPED_TRACE("scene " + std::to_string(c.scene));
    sim::SimOptions options;
    options.scene = c.scene;
    options.seconds = c.seconds;
    options.autopilot = c.scene != 0;  // the menu stays up to be seen
    options.progress = false;
    options.quiet = true;
    sim::Simulator simulator(options);
    simulator.App().GetInput().SetScreenSize({WIDTH, HEIGHT});
    ASSERT_TRUE(simulator.Prepare(error)) << error;
    while (!simulator.Finished()) ASSERT_TRUE(simulator.StepFrame(1.0 / 60, error)) << error;
    renderer.Draw(simulator.App(), WIDTH, HEIGHT);
    const std::string path = "/tmp/kelvane_scene_" + std::to_string(c.scene) + ".png";
    ASSERT_TRUE(SaveScreenshot(path, WIDTH, HEIGHT, error)) << error;

    // A drawn level has many colours (shaded solids, interface, text), not a cleared screen.
    std::vector<unsigned char> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::set<unsigned> colours;
    for (size_t i = 0; i < pixels.size(); i += size_t{4} * 7)
      colours.insert(pixels[i] >> 3 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3) << 10);
    EXPECT_GT(colours.size(), 200u);
    ASSERT_TRUE(simulator.Finish(error)) << error;
  }
}

}  // namespace
}  // namespace play::test
