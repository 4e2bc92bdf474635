/*
 * Checks where rectangles end up on screen and how screen points map back into them, under
 * screen-space canvases, a world-space canvas seen through a camera, grid layouts and masks.
 * Rectangles are x, y, width and height with y growing upwards, and ExpectRect compares them
 * within a small tolerance for float rounding. Anchors, pivots, scales and paddings take effect as
 * soon as they are set, so those tests read the result without running a frame. A grid moves its
 * children when it is switched on, when LayOut is called or in the course of a frame. The aliases
 * of UiFixture share one setup and only give each group of tests its own suite name.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::ExpectRect;
using testing::UiFixture;

using RectLayout = UiFixture;

TEST_F(RectLayout, ScreenSizeComesFromTheApplication) {
  EXPECT_EQ(Screen::Width(), 1000);
  EXPECT_EQ(Screen::Height(), 500);
  // The static getters follow the new size at once, with no frame in between.
  app.GetInput().SetScreenSize({1081, 720});
  EXPECT_EQ(Screen::Width(), 1081);
  EXPECT_EQ(Screen::Size(), (Vector2{1081, 720}));
}

// The size is the span between the anchors plus sizeDelta, and the pivot lies at the anchors plus
// the position. For the strip across the top that makes 1000 + 0 by 0 + 80, with its pivot on the
// top edge at y 500 - 5 = 495, and so its bottom at 415. With insets, the negative sizeDelta
// leaves 980 by 460, centred, hence 10 and 20 from the edges.
TEST_F(RectLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // Scaling leaves the pivot where it is. The 100 by 50 box with its pivot in the corner at
    // {100, 100} becomes 50 by 100 from that same corner, and a scale of zero leaves an empty
    // rectangle at the pivot, {500, 250}.
    Vector3 scale;
    Rect expected;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1, 1}, {450, 200, 100, 100}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {1, 1, 1}, {10, 20, 980, 460}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 50}, {1, 1, 1}, {790, 440, 200, 50}},
      {"bottom-left from its corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {60, 20}, {1, 1, 1}, {30, 40, 60, 20}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}, {1, 1, 1}, {0, 415, 1000, 80}},
      {"scaled about its pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {2, 2, 1},
       {400, 150, 200, 200}},
      {"scaled about its corner", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 50}, {0.5f, 2, 1}, {100, 100, 50, 100}},
      {"scaled to nothing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0, 1}, {500, 250, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The objects of earlier cases stay under the canvas; as siblings they have no bearing on this
    // one's rectangle.
    auto& rt = Object(c.name).AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.sizeDelta);
    rt.GetTransform().SetLocalScale(c.scale);
    ExpectRect(rt.ScreenRect(), c.expected);
  }
}

TEST_F(RectLayout, ChildrenLieInTheirParentsRectangleAndScale) {
  auto& panel = Widget("Panel", {100, 100, 400, 200});
  auto& right = Object("Right half", &panel.Object()).AddComponent<RectTransform>();
  // Anchored from the panel's middle to its right edge with no size added, the child takes exactly
  // the right half: it starts at x 100 + 400 / 2 = 300 and is 200 wide and 200 high.
  right.SetAnchors({0.5f, 0}, {1, 1});
  right.SetSizeDelta({0, 0});
  ExpectRect(right.ScreenRect(), {300, 100, 200, 200});
  // Local rectangles are measured from the pivot, in the object's own units.
  ExpectRect(right.LocalRect(), {-100, -100, 200, 200});

  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // about the panel's bottom-left pivot
  // The panel now covers 200 by 100 from {100, 100}, so its right half starts at x 200 and is 100
  // by 100.
  ExpectRect(right.ScreenRect(), {200, 100, 100, 100});
  // An object without a RectTransform passes its parent's rectangle through.
  auto& plain = Object("Plain", &panel.Object());
  // The panel's scale reaches through the plain object as well: 40 units become 20 pixels,
  // starting at the panel's corner.
  auto& inner = Widget("Inner", {0, 0, 40, 40}, &plain);
  ExpectRect(inner.ScreenRect(), {100, 100, 20, 20});
}

TEST_F(RectLayout, CanvasScaleFactorScalesCanvasUnits) {
  canvas->SetScaleFactor(2);
  auto& rt = Object("Box").AddComponent<RectTransform>();
  // The untouched defaults give a centred box of 100 by 100 units, which doubles to 200 by 200
  // pixels around {500, 250}. Positions are scaled like sizes: the corner widget at {10, 10} lands
  // on {20, 20}.
  ExpectRect(rt.ScreenRect(), {400, 150, 200, 200});
  auto& corner = Widget("Corner", {10, 10, 20, 20});
  ExpectRect(corner.ScreenRect(), {20, 20, 40, 40});
}

TEST_F(RectLayout, ScreenPointsMapToLocalPoints) {
  auto& rt = Widget("Box", {200, 100, 100, 50});
  // Moving the pivot alone would shift the box, so the position moves with it, from the corner
  // {200, 100} to the centre {250, 125}. On screen the rectangle stays the same.
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({250, 125});
  Vector2 local;
  // Local points are counted from the pivot: {260, 135} less {250, 125} is {10, 10}.
  ASSERT_TRUE(rt.TryScreenPointToLocalPoint({260, 135}, local));
  EXPECT_EQ(local, (Vector2{10, 10}));
  // The left edge is at x 200, so a single pixel to either side of it decides.
  EXPECT_TRUE(rt.ContainsScreenPoint({201, 101}));
  EXPECT_FALSE(rt.ContainsScreenPoint({199, 101}));
  Vector2 pivot;
  ASSERT_TRUE(rt.TryGetScreenPivot(pivot));
  EXPECT_EQ(pivot, (Vector2{250, 125}));
  // Not under a canvas: nothing maps.
  auto& loose = app.ActiveScene().CreateObject("Loose").AddComponent<RectTransform>();
  EXPECT_FALSE(loose.TryScreenPointToLocalPoint({0, 0}, local));
  EXPECT_TRUE(loose.ScreenRect().IsEmpty());
}

// A world-space canvas two units wide and one high, ten units in front of the main camera.
struct WorldCanvas : UiFixture {
  Camera* camera = nullptr;
  Canvas* world = nullptr;
  RectTransform* centre = nullptr;

  // The new objects are created on the scene directly, because the Object helper would put them
  // under the screen-space canvas by default. At a scale of 0.01, the root's 200 by 100 units make
  // 2 by 1 in the world, and the centre's 100 by 50 make 1 by 0.5.
  WorldCanvas() {
    camera = &app.ActiveScene().CreateObject("Main Camera").AddComponent<Camera>();
    auto& root = app.ActiveScene().CreateObject("World Canvas");
    world = &root.AddComponent<Canvas>();
    world->SetMode(Canvas::RenderMode::WorldSpace);
    root.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    root.GetTransform().SetPosition({0, 0, 10});
    root.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    centre = &app.ActiveScene().CreateObject("Centre", &root.GetTransform()).AddComponent<RectTransform>();
    centre->SetSizeDelta({100, 50});
  }
  // Projects two opposite corners with the camera itself, so the tests need no pixel numbers of
  // their own. This holds only while the canvas faces the camera squarely, since two corners then
  // span the whole projected rectangle.
  Rect Expected(Vector3 worldMin, Vector3 worldMax) const {
    Vector3 a = camera->WorldToScreenPoint(worldMin), b = camera->WorldToScreenPoint(worldMax);
    return Rect::MinMax({a.x, a.y}, {b.x, b.y});
  }
};

TEST_F(WorldCanvas, ProjectsThroughTheMainCamera) {
  // Half of 1 by 0.5 to each side of the centre gives the corners at x 0.5 and y 0.25. The
  // tolerance is wider than the default because both sides go through the projection's float
  // arithmetic.
  ExpectRect(centre->ScreenRect(), Expected({-0.5f, -0.25f, 10}, {0.5f, 0.25f, 10}), 0.05f);
  EXPECT_TRUE(centre->ContainsScreenPoint({500, 250}));
  Vector2 local;
  ASSERT_TRUE(centre->TryScreenPointToLocalPoint({500, 250}, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  // Turned away, the canvas is behind the camera and off screen.
  camera->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
  EXPECT_TRUE(centre->ScreenRect().IsEmpty());
  EXPECT_FALSE(centre->ContainsScreenPoint({500, 250}));
}

TEST_F(WorldCanvas, UsesItsWorldCameraWhenSet) {
  auto& other = app.ActiveScene().CreateObject("Other Camera").AddComponent<Camera>();
  // With the second camera not being main, the canvas can come to use it only through
  // SetWorldCamera.
  other.SetMain(false);
  other.GetTransform().SetPosition({0.5f, 0, 0});
  world->SetWorldCamera(&other);
  // From half a unit to the right, the canvas centre is left of the screen centre.
  Vector2 pivot;
  ASSERT_TRUE(centre->TryGetScreenPivot(pivot));
  // Through the main camera the pivot would sit at x 500, so a value below 499 shows that the
  // other camera was used. That camera has moved sideways only, which leaves the height at 250.
  EXPECT_LT(pivot.x, 499);
  EXPECT_NEAR(pivot.y, 250, 1e-2f);
}

TEST_F(WorldCanvas, ScreenSpaceCanvasesTakePressesBeforeWorldOnes) {
  auto& worldButton = centre->Object().AddComponent<Button>();
  auto& overlay = Widget("Overlay", {450, 200, 100, 100});
  auto& overlayButton = overlay.Object().AddComponent<Button>();
  // The world canvas comes later and has the higher sort order; screen space still wins.
  world->SetSortOrder(10);
  auto& system = app.GetSystem<UiSystem>();
  EXPECT_EQ(system.Raycast({500, 250}), &overlayButton.Object());
  // With the overlay gone, the same point finds the world button, so it was within reach all along
  // and merely ranked behind.
  overlay.Object().SetActive(false);
  EXPECT_EQ(system.Raycast({500, 250}), &worldButton.Object());
}

using GridLayoutTest = UiFixture;

TEST_F(GridLayoutTest, LaysOutChildrenInChildOrder) {
  auto& gridRect = Widget("Grid", {0, 0, 1000, 500});
  auto& grid = gridRect.Object().AddComponent<GridLayout>();
  // The layout stays off while the rows are added. Switching it on places them, and the rectangles
  // are read without running a frame.
  grid.SetEnabled(false);
  grid.SetCellSize({100, 50});
  grid.SetSpacing({10, 5});
  // The first number insets the cells from the left and the third from the top, as the 7 and the 3
  // in the cell formula show.
  grid.SetPadding({7, 0, 3, 0});
  grid.SetConstraint(GridLayout::Constraint::FixedColumnCount, 2);
  RectTransform* rows[5];
  for (int i = 0; i < 5; ++i) rows[i] = &Widget("Row " + std::to_string(i), {0, 0, 10, 10}, &gridRect.Object());
  grid.SetEnabled(true);
  // Rows count downwards from the grid's top edge at 500. A column step is 100 + 10 = 110 and a
  // row step 50 + 5 = 55, so the fifth child, in column 0 of row 2, starts at x 7 and y 500 - 3 -
  // 110 - 50 = 337.
  auto cell = [](int column, int row) {
    return Rect{7.0f + column * 110.0f, 500.0f - 3.0f - row * 55.0f - 50.0f, 100, 50};
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ExpectRect(rows[i]->ScreenRect(), cell(i % 2, i / 2));
  }

  // Reordered while the layout is off, the rows stay put; switched on, they follow the new order.
  grid.SetEnabled(false);
  // The order becomes 4, 0, 1, 2, 3: row 4 will move to the first cell, row 0 to the one beside
  // it, and row 3 to the last, where row 4 was.
  rows[4]->GetTransform().SetSiblingIndex(0);
  ExpectRect(rows[4]->ScreenRect(), cell(0, 2));
  grid.SetEnabled(true);
  ExpectRect(rows[4]->ScreenRect(), cell(0, 0));
  ExpectRect(rows[0]->ScreenRect(), cell(1, 0));
  ExpectRect(rows[3]->ScreenRect(), cell(0, 2));
}

TEST_F(GridLayoutTest, SkipsInactiveChildrenAndFollowsChangesWhileOn) {
  auto& gridRect = Widget("Grid", {0, 0, 330, 500});
  auto& grid = gridRect.Object().AddComponent<GridLayout>();
  grid.SetCellSize({100, 100});
  grid.SetSpacing({10, 0});
  RectTransform* items[4];
  for (int i = 0; i < 4; ++i) items[i] = &Widget("Item " + std::to_string(i), {0, 0, 1, 1}, &gridRect.Object());
  // An inactive child takes up no cell, so items 2 and 3 each move one place forward and all three
  // fit the first line.
  items[1]->Object().SetActive(false);
  app.RunFrames(1);
  // Flexible: 330 wide holds three cells of 100 with gaps of 10.
  ExpectRect(items[0]->ScreenRect(), {0, 400, 100, 100});
  ExpectRect(items[2]->ScreenRect(), {110, 400, 100, 100});
  ExpectRect(items[3]->ScreenRect(), {220, 400, 100, 100});
  // Item 1 gets the second cell back. Item 3 is fourth again and no longer fits, as four cells
  // would need 430, so it starts the second line at y 500 - 200 = 300.
  items[1]->Object().SetActive(true);
  app.RunFrames(1);
  ExpectRect(items[1]->ScreenRect(), {110, 400, 100, 100});
  ExpectRect(items[3]->ScreenRect(), {0, 300, 100, 100});
}

TEST_F(GridLayoutTest, FixedRowCountFillsRowsLeftToRight) {
  auto& gridRect = Widget("Grid", {0, 0, 1000, 500});
  auto& grid = gridRect.Object().AddComponent<GridLayout>();
  grid.SetCellSize({50, 50});
  // The row count only settles how many columns there are; the children still fill one row after
  // the other. Item 2 closes the first row at x 2 * 50 = 100, and item 3 opens the second instead
  // of going below item 0's neighbour.
  grid.SetConstraint(GridLayout::Constraint::FixedRowCount, 2);
  RectTransform* items[5];
  for (int i = 0; i < 5; ++i) items[i] = &Widget("Item " + std::to_string(i), {0, 0, 1, 1}, &gridRect.Object());
  // Places the children right away, so no frame is needed before the rectangles are read.
  grid.LayOut();
  // Three columns for five children in two rows.
  ExpectRect(items[2]->ScreenRect(), {100, 450, 50, 50});
  ExpectRect(items[3]->ScreenRect(), {0, 400, 50, 50});
}

using RectMaskTest = UiFixture;

TEST_F(RectMaskTest, PaddingShrinksTheClipAndClippedPartsTakeNoPresses) {
  auto& maskRect = Widget("Mask", {100, 100, 200, 100});
  auto& mask = maskRect.Object().AddComponent<RectMask>();
  // The order is left, bottom, right, top. From a mask of 200 by 100 at {100, 100} that leaves a
  // clip at {110, 120}, with a width of 200 - 10 - 30 = 160 and a height of 100 - 20 - 40 = 40.
  mask.SetPadding(10, 20, 30, 40);
  EXPECT_EQ(mask.GetPadding(), (RectMask::Padding{10, 20, 30, 40}));
  ExpectRect(mask.ScreenClipRect(), {110, 120, 160, 40});
  // The button fills the whole mask, so where it stops taking presses is decided by the clip and
  // not by its own edges.
  auto& inside = Widget("Button", {0, 0, 200, 100}, &maskRect.Object());
  inside.Object().AddComponent<Button>();
  auto& system = app.GetSystem<UiSystem>();
  EXPECT_EQ(system.Raycast({150, 140}), &inside.Object());
  EXPECT_EQ(system.Raycast({150, 180}), nullptr);  // under the top padding

  // Only the top padding moves; the other three keep their values.
  RectMask::Padding p = mask.GetPadding();
  // The clip now reaches up to y 200, which takes in y 180, while its left edge stays at 110, to
  // the right of x 105.
  p.top = 0;
  mask.SetPadding(p);
  EXPECT_EQ(system.Raycast({150, 180}), &inside.Object());
  EXPECT_EQ(system.Raycast({105, 140}), nullptr);  // still under the left padding
  // A top padding of 100 uses up the mask's full height. The clip is empty, and even a point in
  // the middle of the button finds nothing.
  mask.SetPadding(0, 0, 0, 100);
  EXPECT_TRUE(mask.ScreenClipRect().IsEmpty());
  EXPECT_EQ(system.Raycast({150, 140}), nullptr);
}

}  // namespace
}  // namespace engine
