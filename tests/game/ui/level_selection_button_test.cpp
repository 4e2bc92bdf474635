/*
 * Checks that a level button asks for its level only once two things have happened, in either
 * order: the tap, given by StartWaitingForLoad, and the permission, given by RequestLoad. The
 * button acts on them in a frame, so the tests run one before they expect a selection. The last
 * test taps the real menu buttons through queued pointer events and looks at which scene becomes
 * active.
 */
#include "game/ui/level_selection_button.h"

#include <gtest/gtest.h>

#include "content/levels/level_buttons.h"
#include "content/object_names.h"
#include "content/services/scene_services.h"
#include "engine/core/application.h"
#include "engine/core/control_locator.h"

namespace {

using Kelvane::UI::LevelSelectionButton;

// A button on its own object, counting how often it asks for its level.
class LevelButtonFixture : public ::testing::Test {
 protected:
  LevelButtonFixture() {
    button = &app.ActiveScene().CreateObject("Button").AddComponent<LevelSelectionButton>();
    button->OnLevelSelection.AddListener([this] { ++selections; });
  }
  engine::Application app;
  LevelSelectionButton* button = nullptr;
  int selections = 0;
};

TEST_F(LevelButtonFixture, NeedsBothTheTapAndThePermission) {
  struct Case {
    const char* name;
    bool tap;
    bool allow;
    bool selects;
  };
  const Case cases[] = {{"idle", false, false, false},
                        {"tapped only", true, false, false},
                        {"allowed only", false, true, false},
                        {"both", true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh application and button for each case, so that a tap or permission given in one
    // cannot carry over into the next.
    engine::Application local;
    auto& b = local.ActiveScene().CreateObject("Button").AddComponent<LevelSelectionButton>();
    int n = 0;
    b.OnLevelSelection.AddListener([&] { ++n; });
    if (c.tap) b.StartWaitingForLoad();
    if (c.allow) b.RequestLoad();
    local.RunFrames(1);
    EXPECT_EQ(n > 0, c.selects);
  }
}

TEST_F(LevelButtonFixture, TapBeforePermissionIsActedUponWhenItComes) {
  button->StartWaitingForLoad();
  // The tap alone must neither select nor wear off while it waits.
  app.RunFrames(30);
  EXPECT_EQ(selections, 0);
  button->RequestLoad();
  app.RunFrames(1);
  EXPECT_EQ(selections, 1) << "without another tap";
}

TEST_F(LevelButtonFixture, TapAfterPermissionSelectsAtTheNextFrame) {
  button->RequestLoad();
  app.RunFrames(5);
  button->StartWaitingForLoad();
  // The permission is already there, yet the call itself selects nothing; that is left to the next
  // frame.
  EXPECT_EQ(selections, 0);
  app.RunFrames(1);
  EXPECT_EQ(selections, 1);
}

TEST(LevelButtons, TappingTheMenuButtonOnScreenLoadsItsLevelOncePermitted) {
  struct Case {
    const char* control;
    int level;
  };
  const Case cases[] = {{content::ObjectNames::ARENA_BUTTON, 1},
                        {content::ObjectNames::DEATHMATCH_BUTTON, 2},
                        {content::ObjectNames::TIMER_BUTTON, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    engine::Application app;
    app.Scenes().Register(0, "MainMenu", [](engine::Scene& scene) {
      content::BuildSceneServices(scene);
      content::BuildLevelButtons(scene);
    });
    // Empty scenes under the indices the buttons are expected to load, so the active index alone
    // tells which button worked.
    for (int i = 1; i <= 3; ++i) app.Scenes().Register(i, "Level", [](engine::Scene&) {});
    app.LoadSceneNow(0);
    app.RunFrames(1);
    auto* locator = app.Service<engine::IControlLocator>();
    ASSERT_TRUE(locator);
    auto area = locator->Find(c.control);
    ASSERT_TRUE(area);
    // Press and release are queued at the same point in separate frames and together make one tap.
    app.GetInput().Queue({engine::PointerEvent::Kind::Press, 5, area->centre});
    app.RunFrames(1);
    app.GetInput().Queue({engine::PointerEvent::Kind::Release, 5, area->centre});
    app.RunFrames(1);
    // Taken from the menu scene, so it must not be used after the level has replaced that scene.
    auto* level = app.ActiveScene().Find(c.control)->GetComponent<LevelSelectionButton>();
    EXPECT_TRUE(level->IsWaitingForLoading());
    // Tapped but not permitted: the menu has to stay active over these frames.
    app.RunFrames(3);
    EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 0) << "start-up has not allowed loading";
    level->RequestLoad();
    app.RunFrames(1);
    EXPECT_EQ(app.Scenes().ActiveSceneIndex(), c.level);
  }
}

}  // namespace
