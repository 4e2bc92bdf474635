/*
 * Looks controls up by object name through the application's IControlLocator service and checks
 * that the reported area is one a pointer could really press. The scene supplies a single button.
 * Each test changes the scene or adds to it, asks again, and in two cases feeds the answer back as
 * a tap or a drag to see the control respond. The expected numbers follow from a screen 1000 units
 * wide.
 */
#include <gtest/gtest.h>

#include "engine/core/control_locator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_mask.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiScene;

// Kept apart from the gtest fixture so that the table test can build a new scene for each case.
struct LocatorScene : UiScene {
  RectTransform* jumpRect = nullptr;
  Button* jump = nullptr;
  LocatorScene() {
    jumpRect = &Widget("JumpButton", {800, 50, 120, 80});
    jump = &jumpRect->Object().AddComponent<Button>();
  }
  std::optional<IControlLocator::Area> Find(std::string_view name) {
    // The service is absent while there is no interface, so the pointer is checked and the result
    // is then empty, as it is for an unknown name.
    const auto* locator = app.Service<IControlLocator>();
    return locator ? locator->Find(name) : std::nullopt;
  }
};
struct LocatorFixture : ::testing::Test, LocatorScene {};

TEST_F(LocatorFixture, FindsANamedButtonsCentreAndSize) {
  auto area = Find("JumpButton");
  ASSERT_TRUE(area);
  // The rectangle starts at 800, 50 and measures 120 by 80, so its centre is 800 + 60 and 50 + 40.
  EXPECT_EQ(area->centre, (Vector2{860, 90}));
  EXPECT_EQ(area->size, (Vector2{120, 80}));
  EXPECT_FALSE(Find("NoSuchButton"));
  // A tap at the reported centre clicks it.
  int clicks = 0;
  jump->OnClick.AddListener([&] { ++clicks; });
  Tap(area->centre);
  EXPECT_EQ(clicks, 1);
}

TEST(ControlLocator, IsOfferedOnceThereIsAnInterface) {
  Application app;
  EXPECT_EQ(app.Service<IControlLocator>(), nullptr);
  // Adding a Canvas is what brings the service into being. The application alone does not offer
  // it.
  app.ActiveScene().CreateObject("Canvas").AddComponent<Canvas>();
  EXPECT_NE(app.Service<IControlLocator>(), nullptr);
}

TEST(ControlLocator, DoesNotFindControlsAPlayerCannotPress) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing and get the scene as
    // their argument.
    void (*apply)(LocatorScene&);
  };
  const Case cases[] = {
      {"object inactive", [](LocatorScene& f) { f.jump->Object().SetActive(false); }},
      {"button not interactable", [](LocatorScene& f) { f.jump->SetInteractable(false); }},
      {"button disabled", [](LocatorScene& f) { f.jump->SetEnabled(false); }},
      {"canvas disabled", [](LocatorScene& f) { f.canvas->SetEnabled(false); }},
      {"group faded out", [](LocatorScene& f) { f.canvas->Object().AddComponent<CanvasGroup>().SetAlpha(0); }},
      {"group locked", [](LocatorScene& f) { f.canvas->Object().AddComponent<CanvasGroup>().SetInteractable(false); }},
      {"group lets presses through",
       [](LocatorScene& f) { f.canvas->Object().AddComponent<CanvasGroup>().SetBlocksPointerEvents(false); }},
      {"scaled to nothing",
       [](LocatorScene& f) {
         f.jumpRect->GetTransform().SetLocalScale({0, 0, 1});
       }},
      {"off screen",
       [](LocatorScene& f) {
         // At x = 1200 the whole button lies past the right edge at 1000.
         f.jumpRect->SetAnchoredPosition({1200, 50});
       }},
      {"covered by a backdrop",
       [](LocatorScene& f) {
         // Made after the button, so it is drawn over it, and as a pointer target it takes the
         // presses meant for the button.
         f.Widget("Backdrop", {0, 0, 1000, 500}).Object().AddComponent<Image>().SetPointerTarget(true);
       }},
      {"masked out",
       [](LocatorScene& f) {
         auto& mask = f.Widget("Mask", {0, 0, 500, 500});
         mask.Object().AddComponent<RectMask>();
         // The mask shows x from 0 to 500 and the button begins at 800, so none of it remains
         // visible.
         f.jumpRect->GetTransform().SetParent(&mask.GetTransform());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocatorScene f;
    // Found first in the untouched scene, so the later miss can only come from the change. A new
    // scene for each case keeps the changes from adding up.
    ASSERT_TRUE(f.Find("JumpButton"));
    c.apply(f);
    EXPECT_FALSE(f.Find("JumpButton"));
  }
}

TEST_F(LocatorFixture, ReportsTheVisiblePartAndPrefersTheTopmost) {
  // Half the button hangs off the right edge of the screen.
  jumpRect->SetAnchoredPosition({940, 50});
  auto area = Find("JumpButton");
  ASSERT_TRUE(area);
  // The button spans x from 940 to 1060 and the screen ends at 1000. The visible 60 units have
  // their centre at 970, while the height is not cut.
  EXPECT_EQ(area->centre, (Vector2{970, 90}));
  EXPECT_EQ(area->size, (Vector2{60, 80}));
  // A second, later control of the same name is drawn on top and wins.
  auto& other = Widget("JumpButton", {100, 100, 50, 50});
  other.Object().AddComponent<Button>();
  area = Find("JumpButton");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->centre, (Vector2{125, 125}));
}

TEST_F(LocatorFixture, JoystickAreaReportsTheBackgroundSizeSoDragsGiveTheAxes) {
  auto& areaRect = Widget("Joystick", {0, 0, 500, 500});
  auto& stick = areaRect.Object().AddComponent<Joystick>();
  auto& background = Object("Background", &areaRect.Object()).AddComponent<RectTransform>();
  background.SetSizeDelta({160, 160});
  stick.SetBackground(&background);
  auto area = Find("Joystick");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->centre, (Vector2{250, 250}));
  // The centre comes from the touch area and the size from the background inside it.
  EXPECT_EQ(area->size, (Vector2{160, 160}));
  // As the simulator's finger does: press at the centre, drag by axis × half the size.
  Press(area->centre);
  // The drag is 0.5 × 160 × 0.5 = 40 to the right and 20 down, against a radius of 80, which gives
  // 0.5 and -0.25. With the touch area's 500 as the size, the finger would go 125 to the right,
  // far beyond the radius.
  Drag(area->centre + Vector2{0.5f * area->size.x * 0.5f, -0.25f * area->size.y * 0.5f});
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick.Vertical(), -0.25f, 1e-4f);
}

}  // namespace
}  // namespace engine
