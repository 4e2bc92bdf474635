/*
 * Checks the parts around a flag without playing a capture: how colours map to team slots, what
 * the progress and countdown views write, which material the cloth wears, and how the deathmatch
 * flags are put together. The view tests call the components directly on widgets made by
 * ViewsFixture and run no frames. The content test loads a scene filled by BuildFlags and inspects
 * each flag with its companions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/flags/flags.h"
#include "content/layers.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/match/flag.h"
#include "game/match/flag_color_changer.h"
#include "game/match/flag_money_sender_by_time.h"
#include "game/match/flag_money_sender_by_time_view.h"
#include "game/match/flag_view.h"

namespace {

using Kelvane::Flag;
using Kelvane::FlagColor;

// The mapping does not reverse for every colour: gray and values outside the enum fall into slot
// 0, and slot 0 gives back red.
TEST(FlagTeams, SlotsAndTheirColours) {
  struct Case {
    FlagColor color;
    int slot;
    FlagColor slotColor;
  };
  const Case cases[] = {
      {FlagColor::Gray, 0, FlagColor::Red},          {FlagColor::Red, 0, FlagColor::Red},
      {FlagColor::Yellow, 1, FlagColor::Yellow},     {FlagColor::Blue, 2, FlagColor::Blue},
      {FlagColor::DarkBlue, 3, FlagColor::DarkBlue}, {static_cast<FlagColor>(9), 0, FlagColor::Red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.color));
    EXPECT_EQ(Flag::TeamSlot(c.color), c.slot);
    EXPECT_EQ(Flag::SlotColor(c.slot), c.slotColor);
  }
  // Valid slots run from 0 to 3, so -1 and 4 are the nearest misses on either side, and both give
  // gray instead of a team.
  EXPECT_EQ(Flag::SlotColor(-1), FlagColor::Gray);
  EXPECT_EQ(Flag::SlotColor(4), FlagColor::Gray);
  // Pins the numeric values, so reordering the enumerators fails here. For the four teams the slot
  // is the value minus one, as with DarkBlue, 4 and slot 3.
  EXPECT_EQ(static_cast<int>(FlagColor::Gray), 0);
  EXPECT_EQ(static_cast<int>(FlagColor::Red), 1);
  EXPECT_EQ(static_cast<int>(FlagColor::Yellow), 2);
  EXPECT_EQ(static_cast<int>(FlagColor::Blue), 3);
  EXPECT_EQ(static_cast<int>(FlagColor::DarkBlue), 4);
}

// One object with the views of a flag and their widgets, in a running application.
class ViewsFixture : public ::testing::Test {
 protected:
  // Each widget sits on its own object, while the three components under test share one. Every
  // reference is set by hand here, so a test can call a component straight away.
  ViewsFixture() {
    engine::Scene& scene = app.ActiveScene();
    engine::GameObject& o = scene.CreateObject("FlagParts");
    progress = &scene.CreateObject("Progress").AddComponent<engine::Text>();
    procent = &scene.CreateObject("Procent").AddComponent<engine::Text>();
    // The view is expected to recolour this label but leave its text alone, so the text has to be
    // there before the first update.
    procent->SetText("%");
    timerText = &scene.CreateObject("TimerText").AddComponent<engine::Text>();
    timerImage = &scene.CreateObject("TimerImage").AddComponent<engine::Image>();
    cloth = &scene.CreateObject("Cloth").AddComponent<engine::MeshRenderer>();
    view = &o.AddComponent<Kelvane::FlagView>();
    view->SetProgressText(progress);
    view->SetProcentText(procent);
    timerView = &o.AddComponent<Kelvane::FlagMoneySenderByTimeView>();
    timerView->SetTimerText(timerText);
    timerView->SetTimerImage(timerImage);
    changer = &o.AddComponent<Kelvane::FlagColorChanger>();
    changer->SetFlagMeshRenderer(cloth);
    changer->SetRed(red);
    changer->SetYellow(yellow);
    changer->SetBlue(blue);
    changer->SetDarkBlue(darkBlue);
    changer->SetGray(gray);
  }

  static engine::MaterialPtr Make(const char* name) { return std::make_shared<engine::Material>(name); }

  engine::Application app;
  // These initialisers run before the constructor body, so the materials already exist when the
  // body hands them to the changer.
  engine::MaterialPtr red = Make("red"), yellow = Make("yellow"), blue = Make("blue"), darkBlue = Make("darkBlue"),
                      gray = Make("gray");
  // The scene owns the objects behind these pointers. They are borrowed, are filled in by the
  // constructor and must not be deleted here.
  engine::Text* progress = nullptr;
  engine::Text* procent = nullptr;
  engine::Text* timerText = nullptr;
  engine::Image* timerImage = nullptr;
  engine::MeshRenderer* cloth = nullptr;
  Kelvane::FlagView* view = nullptr;
  Kelvane::FlagMoneySenderByTimeView* timerView = nullptr;
  Kelvane::FlagColorChanger* changer = nullptr;
};

TEST_F(ViewsFixture, TheBarReadsAWholeNumberInTheFollowedTeamsColour) {
  struct Case {
    float progress;
    FlagColor color;
    const char* shown;
    engine::Color tint;
  };
  // Progress rounds to the nearest whole number with halves going up: 12.4 reads 12, 12.5 reads 13
  // and 99.5 already reads 100. A colour outside the enum is tinted white, the same as gray.
  const Case cases[] = {
      {0, FlagColor::Gray, "0", {1, 1, 1, 1}},
      {12.4f, FlagColor::Red, "12", {1, 0, 0, 1}},
      {12.5f, FlagColor::Yellow, "13", {1, 0.92156863f, 0.015686275f, 1}},
      {99.5f, FlagColor::Blue, "100", {0, 1, 1, 1}},
      {100, FlagColor::DarkBlue, "100", {0, 0, 1, 1}},
      {0.49f, static_cast<FlagColor>(7), "0", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    view->UpdateView(c.progress, c.color);
    EXPECT_EQ(progress->GetText(), c.shown);
    EXPECT_EQ(procent->GetText(), "%") << "the percent label keeps the scene's text";
    EXPECT_EQ(progress->GetColor(), c.tint);
    EXPECT_EQ(procent->GetColor(), c.tint);
  }
  view->Initialize();
  EXPECT_EQ(progress->GetText(), "0");
  EXPECT_EQ(progress->GetColor(), engine::Color::White());
  EXPECT_EQ(procent->GetColor(), engine::Color::White());
}

TEST_F(ViewsFixture, TheCountdownShowsWholeSecondsAndHidesBothWidgets) {
  timerView->Hide();
  EXPECT_FALSE(timerText->IsEnabled());
  EXPECT_FALSE(timerImage->IsEnabled());
  timerView->Show();
  EXPECT_TRUE(timerText->IsEnabled());
  EXPECT_TRUE(timerImage->IsEnabled());
  // Rounding to the nearest second means 29.5 still reads 30 and 29.49 reads 29. The label
  // therefore reaches 0 while a little time is left, as 0.2 shows.
  const std::pair<float, const char*> cases[] = {{30, "30"}, {29.5f, "30"}, {29.49f, "29"}, {0.2f, "0"}, {0, "0"}};
  for (const auto& [time, shown] : cases) {
    timerView->UpdateView(time);
    EXPECT_EQ(timerText->GetText(), shown) << time;
  }
}

TEST_F(ViewsFixture, TheClothTakesTheMaterialOfTheColourInItsFirstSlotOnly) {
  engine::MaterialPtr trim = Make("trim");
  // The second material is there to be left alone: a changer that replaced the whole list would
  // lose the trim or change the slot count.
  cloth->SetSharedMaterials({gray, trim});
  // The table points at the fixture's own material members, so each row names the exact object
  // expected. The value 5 is one past the last colour and falls back to gray.
  const std::pair<FlagColor, engine::MaterialPtr*> cases[] = {
      {FlagColor::Red, &red},           {FlagColor::Yellow, &yellow}, {FlagColor::Blue, &blue},
      {FlagColor::DarkBlue, &darkBlue}, {FlagColor::Gray, &gray},     {static_cast<FlagColor>(5), &gray},
  };
  for (const auto& [color, material] : cases) {
    SCOPED_TRACE(static_cast<int>(color));
    changer->ChangeColor(color);
    ASSERT_EQ(cloth->MaterialCount(), 2u);
    // This compares pointers, so a different material with the same name would not pass.
    EXPECT_EQ(cloth->SharedMaterials()[0], *material);
    EXPECT_EQ(cloth->SharedMaterials()[1], trim);
  }
  // A cloth without slots gets one; a changer without a cloth does nothing.
  cloth->SetSharedMaterials({});
  changer->ChangeColor(FlagColor::Blue);
  ASSERT_EQ(cloth->MaterialCount(), 1u);
  EXPECT_EQ(cloth->SharedMaterial(), blue);
  // Only the changer loses its reference. The cloth itself lives on and must still wear the blue
  // from the call before.
  changer->SetFlagMeshRenderer(nullptr);
  changer->ChangeColor(FlagColor::Red);
  EXPECT_EQ(cloth->SharedMaterial(), blue);
}

TEST(FlagContent, TheDeathmatchFlagsStandApartWithTheirCompanionsWired) {
  engine::Application app;
  content::Layers::Install(app);
  std::vector<Flag*> flags;
  // The callback runs inside LoadSceneNow and fills the vector through the captured reference, so
  // the vector has to outlive the load.
  app.Scenes().Register(2, "Deathmatch", [&flags](engine::Scene& scene) { flags = content::BuildFlags(scene); });
  app.LoadSceneNow(2);
  app.RunFrames(1);
  ASSERT_EQ(flags.size(), 3u);
  // A repeated name would collapse in the set and make the comparison at the end fail.
  std::set<std::string> names;
  for (size_t i = 0; i < flags.size(); ++i) {
    Flag& flag = *flags[i];
    SCOPED_TRACE(flag.Object().Name());
    names.insert(flag.Object().Name());
    EXPECT_EQ(flag.Object().Layer(), content::Layers::TRIGGER);
    auto* zone = flag.GetComponent<engine::BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsTrigger());
    EXPECT_TRUE(zone->IsRegistered());
    EXPECT_NE(flag.GetComponent<Kelvane::FlagMoneySenderByTime>(), nullptr);
    // This is the interval that the built scene is expected to carry, in seconds of holding the
    // flag per payment.
    EXPECT_EQ(flag.GetComponent<Kelvane::FlagMoneySenderByTime>()->CapturedTimeForGetMoney(), 30.0f);
    EXPECT_NE(flag.GetComponent<Kelvane::FlagMoneySenderByTime>()->ConfettiEffect(), nullptr);
    auto* view = flag.GetComponent<Kelvane::FlagView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ProgressText()->GetText(), "0");
    EXPECT_EQ(view->ProgressText()->GetColor(), engine::Color::White());
    EXPECT_EQ(view->ProcentText()->GetText(), "%");
    auto* timerView = flag.GetComponent<Kelvane::FlagMoneySenderByTimeView>();
    ASSERT_NE(timerView, nullptr);
    EXPECT_FALSE(timerView->TimerText()->IsEnabled());
    EXPECT_FALSE(timerView->TimerImage()->IsEnabled());
    auto* changer = flag.GetComponent<Kelvane::FlagColorChanger>();
    ASSERT_NE(changer, nullptr);
    ASSERT_NE(changer->FlagMeshRenderer(), nullptr);
    // Nobody holds a fresh flag, so its cloth has to start with the changer's own gray material.
    EXPECT_EQ(changer->FlagMeshRenderer()->SharedMaterial(), changer->MaterialOf(FlagColor::Gray));
    std::set<const engine::Material*> materials;
    for (FlagColor c : {FlagColor::Gray, FlagColor::Red, FlagColor::Yellow, FlagColor::Blue, FlagColor::DarkBlue})
      materials.insert(changer->MaterialOf(c).get());
    // Five distinct pointers mean that no two colours share a material. A null could be one of the
    // five, which is why it is ruled out separately.
    EXPECT_EQ(materials.size(), 5u);
    EXPECT_EQ(materials.count(nullptr), 0u);
    EXPECT_EQ(flag.CurrentFlagColor(), FlagColor::Gray);
    // Zones must not overlap: a fighter is counted by one flag at a time.
    for (size_t j = i + 1; j < flags.size(); ++j) {
      // Two equal zones are apart once their centres differ by more than one full zone size along
      // x or z, because each reaches half a size towards the other. With zones 6 wide, centres 7
      // apart on x would pass whatever their z. Starting j after i compares each pair once.
      const engine::Vector3 d = flag.GetTransform().Position() - flags[j]->GetTransform().Position();
      EXPECT_TRUE(std::abs(d.x) > content::FLAG_ZONE_SIZE.x || std::abs(d.z) > content::FLAG_ZONE_SIZE.z);
    }
  }
  // Comparing sets checks the names without fixing the order in which the flags are built.
  EXPECT_EQ(names, (std::set<std::string>{"FlagWest", "FlagEast", "FlagNorth"}));
}

}  // namespace
