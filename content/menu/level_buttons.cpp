/*
 * Lays out a row of level buttons from a table and connects each to a SceneLoader method. A tap
 * doesn't load directly: it calls StartWaitingForLoad on the button's LevelSelectionButton, whose
 * OnLevelSelection event then runs the load. The loader is found once, while the buttons are
 * built, and shared by all of them.
 */
#include "content/menu/level_buttons.h"

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/scene_loader.h"
#include "game/ui/level_selection_button.h"

namespace content {

namespace {

using Kelvane::Core::SceneLoader;

// One table row. The load member is a pointer to a SceneLoader method, so a new level needs just a
// new row and no branch in BuildButton.
struct LevelButton {
  const char* name;
  const char* label;
  void (SceneLoader::*load)();
  float x;  // offset from the screen centre, canvas units
};

// Buttons are 400 wide with centres 480 apart, which leaves gaps of 80; the row spans -680 to 680.
// A fourth entry needs the offsets spread again.
constexpr LevelButton LEVEL_BUTTONS[] = {
    {"ArenaButton", "Arena", &SceneLoader::LoadArenaScene, -480},
    {"DeathmatchButton", "Deathmatch", &SceneLoader::LoadDeathmatchScene, 0},
    {"TimerButton", "Timer", &SceneLoader::LoadTimerScene, 480},
};

void BuildButton(engine::Scene& scene, engine::Transform& canvas, const LevelButton& button, SceneLoader* loader) {
  engine::GameObject& object = scene.CreateObject(button.name, &canvas);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchoredPosition({button.x, -120});
  rect.SetSizeDelta({400, 160});
  object.AddComponent<engine::Image>().SetColor(engine::Color{0.95f, 0.75f, 0.2f, 1});
  auto& tap = object.AddComponent<engine::Button>();
  auto& level = object.AddComponent<Kelvane::UI::LevelSelectionButton>();

  // The handlers hold handles rather than raw pointers and check them when they run, so an event
  // that comes after the target is gone does nothing.
  engine::Handle<Kelvane::UI::LevelSelectionButton> levelHandle(&level);
  tap.OnClick.AddListener([levelHandle] {
    if (auto* l = levelHandle.Get()) l->StartWaitingForLoad();
  });
  engine::Handle<SceneLoader> loaderHandle(loader);
  // Copied out so the handler keeps the method pointer itself and not a reference to the table
  // row.
  const auto load = button.load;
  level.OnLevelSelection.AddListener([loaderHandle, load] {
    if (SceneLoader* l = loaderHandle.Get()) (l->*load)();
  });

  engine::GameObject& label = scene.CreateObject(std::string(button.name) + "Label", &object.GetTransform());
  auto& labelRect = label.AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size delta stretch the label over the whole button.
  labelRect.SetAnchors({0, 0}, {1, 1});
  labelRect.SetSizeDelta({0, 0});
  label.AddComponent<engine::Text>().SetText(button.label);
}

}  // namespace

void BuildLevelButtons(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("LevelButtonsCanvas");
  canvas.AddComponent<engine::Canvas>();
  // Looked up here and not at the tap, so the loader must already exist. With none found, the
  // buttons still appear but their selection loads nothing.
  SceneLoader* loader = scene.FindComponent<SceneLoader>(true);
  for (const auto& button : LEVEL_BUTTONS) BuildButton(scene, canvas.GetTransform(), button, loader);
}

}  // namespace content
