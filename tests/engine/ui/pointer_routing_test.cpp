/*
 * Feeds pointer events into an application's input, runs frames, and checks which object the UI
 * system hands each press, drag and release to. The receivers are either a Button, judged by its
 * click count, or a Recorder, judged by the order and contents of its log. The fixture's Press,
 * Drag and Release each run one frame, so an expectation that follows them sees the event already
 * handled. Where several events have to fall into one frame, the test queues them on the input
 * itself and then runs that frame. Widget rectangles are x, y, width and height, measured from the
 * bottom-left corner of the parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/pointer_up_handler.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// Writes down every pointer event it gets.
class Recorder : public PointerTarget, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  // Holds the event data by value, so a test can still inspect it after the handler call has
  // returned.
  struct Entry {
    std::string kind;
    PointerEventData data;
  };
  std::vector<Entry> log;
  void OnPointerDown(const PointerEventData& e) override { log.push_back({"down", e}); }
  void OnDrag(const PointerEventData& e) override { log.push_back({"drag", e}); }
  void OnPointerUp(const PointerEventData& e) override { log.push_back({"up", e}); }
  // Joins the kinds with single spaces, so a press, a drag and a lift read "down drag up". An
  // empty log gives an empty string, which the tests use to show that nothing arrived.
  std::string Kinds() const {
    std::string s;
    for (const auto& e : log) s += (s.empty() ? "" : " ") + e.kind;
    return s;
  }
};

// The button covers x 100 to 200 and y 100 to 150, which makes {150, 125} its centre and {300,
// 125} a point well outside. The listener counts clicks in the fixture, so a test can reset the
// count between cases.
struct ButtonFixture : UiFixture {
  Button* button = nullptr;
  int clicks = 0;
  ButtonFixture() {
    button = &Widget("Jump", {100, 100, 100, 50}).Object().AddComponent<Button>();
    button->OnClick.AddListener([this] { ++clicks; });
  }
};

TEST_F(ButtonFixture, PressAndLiftOnAButtonRaisesItsClickOnce) {
  Press({150, 125});
  EXPECT_EQ(clicks, 0) << "the click comes with the lift";
  Release({150, 125});
  EXPECT_EQ(clicks, 1);
  // Further frames without input must not raise the same click again.
  app.RunFrames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, ClicksOnlyWhenPressedAndLiftedOverAPressableButton) {
  struct Case {
    const char* name;
    Vector2 press, release;
    bool interactable, groupInteractable;
    int clicks;
  };
  const Case cases[] = {
      {"tap", {150, 125}, {150, 125}, true, true, 1},
      {"slid within the button", {110, 110}, {190, 140}, true, true, 1},
      {"lifted outside", {150, 125}, {300, 125}, true, true, 0},
      {"pressed outside, lifted on it", {300, 125}, {150, 125}, true, true, 0},
      {"not interactable", {150, 125}, {150, 125}, false, true, 0},
      {"group not interactable", {150, 125}, {150, 125}, true, false, 0},
  };
  // The group sits on the canvas, an ancestor of the button, so its flag has to take effect from
  // further up the tree.
  auto& group = canvas->Object().AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counter, button and group are shared by all cases, so each case sets all three before it
    // sends anything.
    clicks = 0;
    button->SetInteractable(c.interactable);
    group.SetInteractable(c.groupInteractable);
    // IsInteractable tells the button's own flag only: in the last case it is true although the
    // group keeps the button from being clicked.
    EXPECT_EQ(button->IsInteractable(), c.interactable);
    Press(c.press);
    // The drag takes the pointer to the place of the release first. In the slid case it ends at
    // {190, 140}, still within the button, and the click counts; at {300, 125} it has left the
    // button and the click is lost.
    Drag(c.release);
    Release(c.release);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonFixture, DeactivatedButtonGetsNothing) {
  button->Object().SetActive(false);
  Tap({150, 125});
  EXPECT_EQ(clicks, 0);
  // A null result shows that the inactive button is not even found under the point, rather than
  // found and then ignored.
  EXPECT_EQ(app.GetSystem<UiSystem>().Raycast({150, 125}), nullptr);
  button->Object().SetActive(true);
  Tap({150, 125});
  EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, PressGoesToTheTopmostTarget) {
  struct Case {
    const char* name;
    int lowerSort, upperSort;  // canvas sort orders of the first and second button
    bool secondIsSibling;      // both under one canvas, the second later
    bool expectSecond;
  };
  const Case cases[] = {
      {"later sibling on top", 0, 0, true, true},
      {"higher sort order on top", 5, 0, false, false},
      {"equal sort, later canvas on top", 0, 0, false, true},
      {"higher sort on the later canvas", 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh application for each case keeps the canvases and buttons of one case from covering
    // those of the next.
    Application local;
    local.GetInput().SetScreenSize({1000, 500});
    Scene& scene = local.ActiveScene();
    auto& first = scene.CreateObject("First Canvas");
    first.AddComponent<Canvas>().SetSortOrder(c.lowerSort);
    GameObject* secondParent = &first;
    // Only with a second canvas does upperSort come into play. As siblings, both buttons hang
    // under the first canvas and their order of creation decides.
    if (!c.secondIsSibling) {
      secondParent = &scene.CreateObject("Second Canvas");
      secondParent->AddComponent<Canvas>().SetSortOrder(c.upperSort);
    }
    // Only the size is set; the default anchors, pivot and position centre the rectangle. Both
    // buttons therefore cover 200 by 200 around {500, 250}, exactly where the press lands, and
    // nothing but the stacking order can tell them apart.
    auto place = [&](GameObject& parent, const char* name) -> Button& {
      auto& o = scene.CreateObject(name, &parent.GetTransform());
      auto& rt = o.AddComponent<RectTransform>();
      rt.SetSizeDelta({200, 200});
      return o.AddComponent<Button>();
    };
    Button& a = place(first, "A");
    Button& b = place(*secondParent, "B");
    int aClicks = 0, bClicks = 0;
    a.OnClick.AddListener([&] { ++aClicks; });
    b.OnClick.AddListener([&] { ++bClicks; });
    // Press and release are queued together, so a click must also come out when both are handled
    // within a single frame.
    local.GetInput().Queue({PointerEvent::Kind::Press, 1, {500, 250}});
    local.GetInput().Queue({PointerEvent::Kind::Release, 1, {500, 250}});
    local.RunFrames(1);
    EXPECT_EQ(aClicks, c.expectSecond ? 0 : 1);
    EXPECT_EQ(bClicks, c.expectSecond ? 1 : 0);
  }
}

TEST_F(UiFixture, PressBubblesFromAChildGraphicToTheNearestHandler) {
  auto& area = Widget("Area", {100, 100, 300, 300});
  auto& recorder = area.Object().AddComponent<Recorder>();
  auto& label = Widget("Label", {0, 0, 50, 50}, &area.Object());
  // An image lets presses through until it is made a pointer target, so without this call the
  // label could not catch the press.
  label.Object().AddComponent<Image>().SetPointerTarget(true);
  // The label pokes out of the area; a press on that part still reaches the area's handler.
  label.SetAnchoredPosition({-40, -40});
  // The label now covers 60 to 110 on both axes, while the area starts at 100, so {70, 70} touches
  // the label alone. The label has no handler of its own, and the press climbs to the Recorder on
  // its parent.
  Press({70, 70});
  EXPECT_EQ(recorder.Kinds(), "down");
}

TEST_F(UiFixture, PointerTargetGraphicsBlockWhatLiesBeneath) {
  auto& below = Widget("Below", {0, 0, 1000, 500}).Object().AddComponent<Recorder>();
  // Created later, the cover lies above the other widget, but only on the left half of the screen.
  // The press at x 700 further down shows that the blocking ends with the image's rectangle.
  auto& cover = Widget("Cover", {0, 0, 500, 500});
  auto& image = cover.Object().AddComponent<Image>();
  Press({100, 100});
  Release({100, 100});
  EXPECT_EQ(below.Kinds(), "down up") << "an image that is no pointer target lets presses through";
  below.log.clear();
  image.SetPointerTarget(true);
  Press({100, 100});
  Release({100, 100});
  EXPECT_EQ(below.Kinds(), "") << "a pointer-target image stops them";
  Press({700, 100});
  EXPECT_EQ(below.Kinds(), "down");
}

TEST_F(UiFixture, CanvasGroupThatDoesNotBlockLetsPressesThrough) {
  auto& below = Widget("Below", {0, 0, 1000, 500}).Object().AddComponent<Recorder>();
  auto& board = Widget("Board", {0, 0, 1000, 500});
  auto& group = board.Object().AddComponent<CanvasGroup>();
  auto& boardButton = Widget("Button", {0, 0, 1000, 500}, &board.Object()).Object().AddComponent<Button>();
  int clicks = 0;
  boardButton.OnClick.AddListener([&] { ++clicks; });
  // With blocking off, the board's button is passed over although it lies on top and fills the
  // screen, and the recorder beneath gets both the press and the lift.
  group.SetBlocksPointerEvents(false);
  group.SetAlpha(0);
  group.SetInteractable(false);
  Tap({500, 250});
  EXPECT_EQ(below.Kinds(), "down up");
  EXPECT_EQ(clicks, 0);
  below.log.clear();
  group.SetAlpha(1);
  group.SetInteractable(true);
  group.SetBlocksPointerEvents(true);
  Tap({500, 250});
  EXPECT_EQ(below.Kinds(), "");
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, DragAndReleaseGoToTheWidgetThatGotThePress) {
  auto& left = Widget("Left", {0, 0, 500, 500}).Object().AddComponent<Recorder>();
  auto& right = Widget("Right", {500, 0, 500, 500}).Object().AddComponent<Recorder>();
  Press({100, 100});
  Drag({300, 150});
  Drag({800, 400});  // over the other widget
  Release({900, 450});
  EXPECT_EQ(left.Kinds(), "down drag drag up");
  EXPECT_EQ(right.Kinds(), "");
  ASSERT_EQ(left.log.size(), 4u);
  // A delta is measured from the pointer's previous event, not from the press: {300, 150} less
  // {100, 100} is {200, 50}, and {800, 400} less {300, 150} is {500, 250}. The press itself has
  // nothing before it and carries zero.
  EXPECT_EQ(left.log[0].data.delta, Vector2::Zero());
  EXPECT_EQ(left.log[1].data.delta, (Vector2{200, 50}));
  EXPECT_EQ(left.log[2].data.delta, (Vector2{500, 250}));
  EXPECT_EQ(left.log[3].data.position, (Vector2{900, 450}));
  // The press position and the pointer id stay the same for the whole gesture; 1 is the id the
  // fixture's helpers send by default.
  for (const auto& e : left.log) {
    EXPECT_EQ(e.data.pressPosition, (Vector2{100, 100}));
    EXPECT_EQ(e.data.pointerId, 1);
  }
  // After the release the pointer is free: drags of it go nowhere.
  Drag({100, 100});
  EXPECT_EQ(left.log.size(), 4u);
}

TEST_F(UiFixture, PointersAreRoutedIndependently) {
  auto& left = Widget("Left", {0, 0, 500, 500}).Object().AddComponent<Recorder>();
  auto& right = Widget("Right", {500, 0, 500, 500}).Object().AddComponent<Recorder>();
  // All four events fall into one frame, so only the ids keep the two gestures apart. Pointer 2 is
  // dragged to {50, 50}, over the left widget, yet the drag belongs to the right one, where that
  // pointer went down.
  app.GetInput().Queue({PointerEvent::Kind::Press, 1, {100, 100}});
  app.GetInput().Queue({PointerEvent::Kind::Press, 2, {600, 100}});
  app.GetInput().Queue({PointerEvent::Kind::Drag, 2, {50, 50}});
  app.GetInput().Queue({PointerEvent::Kind::Release, 1, {100, 100}});
  app.RunFrames(1);
  EXPECT_EQ(left.Kinds(), "down up");
  EXPECT_EQ(right.Kinds(), "down drag");
  EXPECT_TRUE(app.GetSystem<UiSystem>().IsPointerDown(2));
  EXPECT_FALSE(app.GetSystem<UiSystem>().IsPointerDown(1));
}

TEST_F(UiFixture, DeactivatedWhileHeldGetsNoDragOrRelease) {
  auto& widget = Widget("Widget", {0, 0, 500, 500});
  auto& recorder = widget.Object().AddComponent<Recorder>();
  Press({100, 100});
  widget.Object().SetActive(false);
  Drag({120, 100});
  Release({120, 100});
  EXPECT_EQ(recorder.Kinds(), "down");
  // The release that was never delivered must not leave the pointer stuck: once the widget is
  // active again, a new press reaches it as usual.
  widget.Object().SetActive(true);
  Press({100, 100});
  EXPECT_EQ(recorder.Kinds(), "down down");
}

TEST_F(UiFixture, DestroyedWhileHeldIsSafe) {
  auto& widget = Widget("Widget", {0, 0, 500, 500});
  widget.Object().AddComponent<Recorder>();
  Press({100, 100});
  widget.Object().Destroy();
  // The frame lets the destruction go through before the drag and the release arrive for a press
  // target that is gone. No reference to the recorder is kept, as it would dangle from here on.
  app.RunFrames(1);
  Drag({120, 100});
  Release({120, 100});
  // Even with nobody left to receive it, the release has to clear the pointer's down state.
  EXPECT_FALSE(app.GetSystem<UiSystem>().IsPointerDown(1));
}

TEST_F(UiFixture, DisabledCanvasTakesNoPresses) {
  auto& recorder = Widget("Widget", {0, 0, 500, 500}).Object().AddComponent<Recorder>();
  // Only the canvas component is switched off; the widget and its recorder stay active and still
  // get nothing.
  canvas->SetEnabled(false);
  Press({100, 100});
  EXPECT_EQ(recorder.Kinds(), "");
}

}  // namespace
}  // namespace engine
