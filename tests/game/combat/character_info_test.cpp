/*
 * Checks that a fighter's name label takes its text and colour from CharacterInfo, that showing
 * and hiding work without a label, and that health bars are drawn in the world through the level's
 * main camera.
 */
#include <gtest/gtest.h>

#include "combat_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace {

TEST(CharacterInfo, ItsLabelShowsTheNameInItsColourAndCanBeBlanked) {
  engine::Application app;
  app.Scenes().Register(2, "Level", [](engine::Scene& scene) {
    engine::GameObject& fighter = scene.CreateObject("Fighter");
    auto& info = fighter.AddComponent<Kelvane::CharacterInfo>();
    info.SetCharacterName("Rex");
    // Byte colours map to 0 to 1, so 51 becomes 51 / 255 = 0.2 in the label, and converting back
    // gives the same bytes.
    info.SetNameColor({255, 0, 51, 255});
    info.SetView(&content::BuildNameLabel(fighter, 2.4f));
  });
  app.LoadSceneNow(2);
  auto* info = app.ActiveScene().FindComponent<Kelvane::CharacterInfo>();
  engine::Text* label = info->View();
  EXPECT_EQ(label->GetText(), "Rex");
  EXPECT_EQ(label->GetColor(), (engine::Color{1, 0, 0.2f, 1}));
  EXPECT_EQ(engine::Color32(label->GetColor()), info->NameColor());
  EXPECT_FALSE(info->IsMain());
  info->Hide();
  EXPECT_EQ(label->GetText(), "");
  info->Show();
  EXPECT_EQ(label->GetText(), "Rex");
}

TEST(CharacterInfo, WithoutALabelShowAndHideDoNothing) {
  engine::Application app;
  auto& info = app.ActiveScene().CreateObject("Fighter").AddComponent<Kelvane::CharacterInfo>();
  info.Show();
  info.Hide();
  EXPECT_EQ(info.NameColor(), (engine::Color32{0, 0, 0, 0}));
}

TEST(HealthView, TheBarsCanvasIsSeenThroughTheMainCamera) {
  combat_test::CombatLevel level(2);
  // The casts give the list one element type, since the three fighters have different classes.
  for (Health* health : {level.target, static_cast<Health*>(level.hero), static_cast<Health*>(level.enemy)}) {
    engine::Canvas* canvas = health->View()->Canvas();
    EXPECT_EQ(canvas->Mode(), engine::Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(canvas->WorldCamera(), level.camera);
  }
}

}  // namespace
