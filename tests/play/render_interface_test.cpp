/*
 * Draws interface elements into the small fixture frame and checks where their pixels land. Most
 * tests build canvases in the scene, call DrawFrame and probe single points; the panel tests
 * instead draw straight through the renderer on top of a finished frame and flush before reading
 * back. Text is judged by the bounding box of its bright pixels, so those tests switch the camera
 * off to get a dark background.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "tests/play/render_fixture.h"

namespace play::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

class RenderInterface : public RenderFixture {};

TEST_F(RenderInterface, ImagesLandOnTheirScreenRectangles) {
  struct Probe {
    Vector2 at;
    bool green;
  };
  struct Case {
    const char* name;
    // The fixture comes in as a parameter because the builders capture nothing.
    std::function<void(RenderInterface&, engine::Canvas&)> build;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"corner image anchored top right",
       [](RenderInterface& f, engine::Canvas& canvas) {
         auto& image = f.Picture("Corner", canvas.GetTransform(), {0, 0, 80, 50}, Color::Green());
         auto* rt = image.GetComponent<engine::RectTransform>();
         // Anchor and pivot both move to the top right corner (320, 240), so the offset of -10
         // leaves a margin: the image covers x 230 to 310 and y 180 to 230. The last probe, at x =
         // 315, falls in that margin.
         rt->SetAnchors({1, 1}, {1, 1});
         rt->SetPivot({1, 1});
         rt->SetAnchoredPosition({-10, -10});
       },
       {{{WIDTH - 50.0f, HEIGHT - 35.0f}, true},
        {{WIDTH - 20.0f, HEIGHT - 30.0f}, true},
        {{WIDTH - 100.0f, HEIGHT - 35.0f}, false},
        {{WIDTH - 50.0f, HEIGHT - 70.0f}, false},
        {{WIDTH - 5.0f, HEIGHT - 35.0f}, false}}},
      {"canvas group fades its subtree out",
       [](RenderInterface& f, engine::Canvas& canvas) {
         // The group sits on the canvas object itself, so the image fades only if alpha is passed
         // down to children.
         canvas.Object().AddComponent<engine::CanvasGroup>().SetAlpha(0);
         f.Picture("Faded", canvas.GetTransform(), {100, 100, 60, 40}, Color::Green());
       },
       {{{130, 120}, false}}},
      {"switched-off image is not drawn",
       [](RenderInterface& f, engine::Canvas& canvas) {
         f.Picture("Off", canvas.GetTransform(), {100, 100, 60, 40}, Color::Green()).SetEnabled(false);
       },
       {{{130, 120}, false}}},
      {"mask clips its children, not itself",
       [](RenderInterface& f, engine::Canvas& canvas) {
         auto& mask = f.Picture("Mask", canvas.GetTransform(), {50, 50, 100, 100}, Color{0, 0, 0, 0});
         mask.Object().AddComponent<engine::RectMask>();
         // Placed from the mask's corner at (50, 50), the child spans x 100 to 250 and y 70 to
         // 130. The mask ends at x = 150, so 145 is green while 160 and 230 are cut off.
         f.Picture("Inside", mask.GetTransform(), {50, 20, 150, 60}, Color::Green());
       },
       {{{120, 100}, true}, {{145, 100}, true}, {{160, 100}, false}, {{230, 100}, false}}},
      {"fill amount shows the left part",
       [](RenderInterface& f, engine::Canvas& canvas) {
         // Half of the 200 pixel bar starting at x = 40 ends at x = 140, between the probes at 130
         // and 150.
         f.Picture("Bar", canvas.GetTransform(), {40, 100, 200, 40}, Color::Green()).SetFillAmount(0.5f);
       },
       {{{70, 120}, true}, {{130, 120}, true}, {{150, 120}, false}, {{210, 120}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Canvas& canvas = ScreenCanvas(c.name);
    c.build(*this, canvas);
    DrawFrame();
    for (const Probe& p : c.probes) {
      const Pixel seen = At(p.at);
      EXPECT_EQ(IsGreen(seen), p.green) << "at (" << p.at.x << ", " << p.at.y << "): " << seen;
    }
    canvas.Object().SetActive(false);  // out of the way of the next case
  }
}

TEST_F(RenderInterface, HigherSortOrderDrawsAbove) {
  // The canvas meant to end up above is created first, so drawing in creation order would fail the
  // test.
  engine::Canvas& top = ScreenCanvas("Top", 5);
  Picture("Blue", top.GetTransform(), {100, 80, 80, 80}, Color::Blue());
  engine::Canvas& bottom = ScreenCanvas("Bottom", 0);
  Picture("Green", bottom.GetTransform(), {60, 60, 160, 120}, Color::Green());
  DrawFrame();
  // (140, 120) lies in both pictures, (80, 120) in the green one alone.
  EXPECT_TRUE(IsBlue(At({140, 120}))) << At({140, 120});
  EXPECT_TRUE(IsGreen(At({80, 120}))) << At({80, 120});
}

TEST_F(RenderInterface, ScreenSpaceDrawsOverWorldSpaceAtTheProjectedRectangle) {
  engine::GameObject& worldObject = app.ActiveScene().CreateObject("Bar");
  // Far enough that the label's on-screen size is within the legible range, where it is drawn at
  // the size the engine projects.
  worldObject.GetTransform().SetPosition({0.75f, 0.3f, 6});
  // The 120 by 30 canvas units shrink to 1.2 by 0.3 world units.
  worldObject.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  worldObject.AddComponent<engine::RectTransform>().SetSizeDelta({120, 30});
  worldObject.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);
  engine::Image& fill = Picture("Fill", worldObject.GetTransform(), {0, 0, 120, 30}, Color::Green());
  engine::Canvas& screen = ScreenCanvas("Screen");
  Picture("Cover", screen.GetTransform(), {0, 0, 40, HEIGHT}, Color::Blue());
  DrawFrame();
  // Probing relative to the projected rectangle keeps the test independent of the camera's field
  // of view.
  const Rect r = fill.GetComponent<engine::RectTransform>()->ScreenRect();
  ASSERT_FALSE(r.IsEmpty());
  EXPECT_TRUE(IsGreen(At(r.Center()))) << At(r.Center());
  EXPECT_FALSE(IsGreen(At({r.x + r.width + 6, r.Center().y})));
  EXPECT_FALSE(IsGreen(At({r.Center().x, r.y - 6})));
  // Moved under the screen-space cover, the world bar is hidden by it.
  worldObject.GetTransform().SetPosition({-3.3f, 0, 6});
  DrawFrame();
  // Read again after the move, since the first rectangle describes the old place. The assertion
  // that follows makes sure the probed point lies under the 40 pixel cover; otherwise a missing
  // blue would say nothing about the order.
  const Rect moved = fill.GetComponent<engine::RectTransform>()->ScreenRect();
  ASSERT_LT(moved.x + 5, 40.0f);
  EXPECT_TRUE(IsBlue(At({moved.x + 5, moved.Center().y}))) << At({moved.x + 5, moved.Center().y});
}

TEST_F(RenderInterface, WorldSpaceInterfaceHidesBehindNearerGeometry) {
  struct Case {
    const char* name;
    float wallZ;  // the bar hangs at z = 6
    bool barSeen;
  };
  // A negative wallZ switches the wall off. At 5.6 the wall is still nearer than the bar, yet the
  // bar must show: a gap of 0.4 is tolerated, a gap of 3 hides it.
  const Case cases[] = {{"no wall", -1, true}, {"wall well in front", 3, false}, {"wall just in front", 5.6f, true}};
  engine::GameObject& bar = app.ActiveScene().CreateObject("Bar");
  bar.GetTransform().SetPosition({0, 0, 6});
  bar.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  bar.AddComponent<engine::RectTransform>().SetSizeDelta({100, 40});
  bar.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);
  Picture("Fill", bar.GetTransform(), {0, 0, 100, 40}, Color::Green());
  engine::MeshRenderer& wall = Mesh("Wall", "cube", {0, 0, 0}, {4, 4, 0.1f}, Color::Blue());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wall.SetEnabled(c.wallZ > 0);
    wall.GetTransform().SetPosition({0, 0, c.wallZ});
    DrawFrame();
    EXPECT_EQ(IsGreen(AtWorld({0, 0, 6})), c.barSeen) << AtWorld({0, 0, 6});
  }
}

// The extent of bright pixels (text on the dark empty frame) in screen pixels.
struct Ink {
  // The bounds start inverted, so the first bright pixel sets all four. They are inclusive, and
  // without ink maxX stays at -1.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  bool Any() const { return maxX >= 0; }
};

// Scans the whole frame for pixels whose green byte exceeds 160, so a bright background would
// count as ink. Rows arrive bottom first, which gives y the same direction as the positions passed
// to the renderer. Four bytes per pixel also mean that GL's default row alignment adds no padding.
Ink FindInk(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  Ink ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[(static_cast<size_t>(y) * width + x) * 4 + 1] > 160) {
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

TEST_F(RenderInterface, PanelTextIsAlignedAtItsPosition) {
  struct Case {
    const char* name;
    TextAlign align;
    float anchor;  // which share of the ink's width sits at position.x
  };
  const Case cases[] = {
      {"left", TextAlign::Left, 0}, {"centre", TextAlign::Center, 0.5f}, {"right", TextAlign::Right, 1}};
  camera->Object().SetActive(false);  // no world: the dark empty frame
  const Vector2 at{160, 120};
  const float size = 32;
  const float measured = renderer.MeasureText("Hello", size).x;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Redrawn for each case, or the previous alignment's text would widen the ink.
    DrawFrame();
    renderer.DrawText("Hello", at, size, Color::White(), c.align);
    // Must come before FindInk, which sees only what has reached the framebuffer.
    renderer.Flush();
    const Ink ink = FindInk(WIDTH, HEIGHT);
    ASSERT_TRUE(ink.Any());
    const float width = static_cast<float>(ink.maxX - ink.minX);
    // With anchor 0 this compares the left edge with x = 160, with 0.5 the middle and with 1 the
    // right edge.
    EXPECT_NEAR(static_cast<float>(ink.minX) + width * c.anchor, at.x, 4.0f);
    EXPECT_NEAR(width, measured, 6.0f);
    EXPECT_NEAR((ink.minY + ink.maxY) * 0.5f, at.y, 4.0f);  // capitals centred on the line
    EXPECT_GT(ink.maxY - ink.minY, size * 0.5f);
  }
}

TEST_F(RenderInterface, TextStaysInsideItsRectangle) {
  camera->Object().SetActive(false);
  engine::Canvas& canvas = ScreenCanvas("Canvas");
  // Fully transparent, so the box adds no ink of its own; it spans x 60 to 260 and y 90 to 150.
  engine::Image& box = Picture("Box", canvas.GetTransform(), {60, 90, 200, 60}, Color{0, 0, 0, 0});
  // The escapes are the two UTF-8 bytes of an accented e. Each hex escape runs on while hex digits
  // follow; it ends here because t is not one.
  box.Object().AddComponent<engine::Text>().SetText("Time's up! \xC3\xA9t\xC3\xA9");
  box.GetComponent<engine::Text>()->SetColor(Color::White());
  DrawFrame();
  const Ink ink = FindInk(WIDTH, HEIGHT);
  ASSERT_TRUE(ink.Any());
  EXPECT_GE(ink.minX, 60);
  EXPECT_LE(ink.maxX, 260);
  EXPECT_GE(ink.minY, 90);
  EXPECT_LE(ink.maxY, 150);
  EXPECT_GT(ink.maxX - ink.minX, 120);  // fills most of the box's width
}

TEST_F(RenderInterface, PanelRectanglesDrawOverTheFrame) {
  DrawFrame();
  // Covers x 10 to 40 and y 10 to 30, so the second probe is 5 pixels past the right edge.
  renderer.FillRect({10, 10, 30, 20}, Color::Green());
  renderer.Flush();
  EXPECT_TRUE(IsGreen(At({25, 20})));
  EXPECT_FALSE(IsGreen(At({45, 20})));
}

}  // namespace
}  // namespace play::test
