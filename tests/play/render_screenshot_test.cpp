/*
 * Saves a drawn frame as a PNG, decodes it again with stb_image and compares known spots, then
 * checks that impossible saves fail with a message. GL hands out rows bottom first while the file
 * starts at the top, so a marker in one corner exposes a missing flip.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>

#include "tests/play/render_fixture.h"

namespace play::test {
namespace {

class RenderScreenshot : public RenderFixture {};

TEST_F(RenderScreenshot, WritesThePngTopRowFirst) {
  DrawFrame();
  // Covers y 220 to 240 in GL's upward coordinates, which are rows 0 to 19 of the file.
  renderer.FillRect({0, HEIGHT - 20.0f, 20, 20}, engine::Color::Red());  // top left
  renderer.Flush();
  const std::string path = ::testing::TempDir() + "render_screenshot_test.png";
  std::string error;
  ASSERT_TRUE(SaveScreenshot(path, WIDTH, HEIGHT, error)) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* image = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(image, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, WIDTH);
  EXPECT_EQ(h, HEIGHT);
  // Four bytes per pixel whatever the file holds, because stbi_load was asked for 4 channels.
  auto pixel = [&](int x, int y) { return image + (static_cast<size_t>(y) * w + x) * 4; };
  EXPECT_GT(pixel(5, 5)[0], 200);  // the first row in the file is the top of the frame
  EXPECT_LT(pixel(5, 5)[1], 60);
  EXPECT_GT(pixel(5, HEIGHT - 5)[1], 150);  // sky at the bottom of the file
  EXPECT_EQ(pixel(100, 100)[3], 255);
  stbi_image_free(image);
  std::remove(path.c_str());
}

TEST_F(RenderScreenshot, RefusesWithAReason) {
  struct Case {
    const char* name;
    std::string path;
    int width, height;
  };
  const Case cases[] = {
      {"empty frame", ::testing::TempDir() + "empty.png", 0, HEIGHT},
      {"unwritable place", "/nonexistent-directory/shot.png", WIDTH, HEIGHT},
  };
  DrawFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(SaveScreenshot(c.path, c.width, c.height, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace play::test
