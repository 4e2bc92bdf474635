/*
 * Builds the menu's level buttons from the level table and wires their taps. BuildLevelButtons
 * works out a place for each table entry and BuildButton makes the object there. A press then
 * travels in two steps: the tap starts the wait on the LevelSelectionButton, and that component's
 * selection event asks the scene loader for the level.
 */
#include "content/levels/level_buttons.h"

#include <algorithm>

#include "content/levels/levels.h"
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

// Buttons stand in rows of three, centred, from the first row down. Across they are placed and
// sized in shares of the screen's width (a quarter apart, 400 units wide on a 16:9 screen), so a
// narrow screen holds a row too; down in canvas units.
constexpr int BUTTONS_PER_ROW = 3;
constexpr float BUTTON_SPACING_SHARE = 0.25f;
constexpr float BUTTON_WIDTH_SHARE = 400.0f / 1920.0f;
constexpr float BUTTON_HEIGHT = 160;
constexpr float FIRST_ROW_Y = -120;
constexpr float ROW_SPACING = 200;

struct Place {
  float centreShare;  // of the screen's width
  float y;            // from the middle, canvas units
};

// A short last row is centred by its own count. With five buttons, number 3 falls in row 1 with
// two in the row: column 0 - 0.5 = -0.5, so its centre is at 0.375 of the width and y is -320;
// number 4 lands at 0.625.
Place ButtonPlace(int i, int count) {
  const int row = i / BUTTONS_PER_ROW;
  const int inRow = std::min(BUTTONS_PER_ROW, count - row * BUTTONS_PER_ROW);
  const float column = static_cast<float>(i % BUTTONS_PER_ROW) - static_cast<float>(inRow - 1) * 0.5f;
  return {0.5f + column * BUTTON_SPACING_SHARE, FIRST_ROW_Y - static_cast<float>(row) * ROW_SPACING};
}

void BuildButton(engine::Scene& scene, engine::Transform& canvas, const Level& button, Place at, SceneLoader* loader) {
  engine::GameObject& object = scene.CreateObject(button.button, &canvas);
  auto& rect = object.AddComponent<engine::RectTransform>();
  const float half = BUTTON_WIDTH_SHARE * 0.5f;
  rect.SetAnchors({at.centreShare - half, 0.5f}, {at.centreShare + half, 0.5f});
  rect.SetAnchoredPosition({0, at.y});
  // The anchors already span the button's width, so the x size delta stays 0; any other value
  // would be added to that share.
  rect.SetSizeDelta({0, BUTTON_HEIGHT});
  object.AddComponent<engine::Image>().SetColor(engine::Color{0.95f, 0.75f, 0.2f, 1});
  auto& tap = object.AddComponent<engine::Button>();
  auto& level = object.AddComponent<Kelvane::UI::LevelSelectionButton>();

  // The listeners hold handles and test them when they run, so an event that comes after the
  // target is gone does nothing instead of following a dangling pointer.
  engine::Handle<Kelvane::UI::LevelSelectionButton> levelHandle(&level);
  tap.OnClick.AddListener([levelHandle] {
    if (auto* l = levelHandle.Get()) l->StartWaitingForLoad();
  });
  engine::Handle<SceneLoader> loaderHandle(loader);
  // Copied out so that the listener does not refer to the level table's entry.
  const int index = button.buildIndex;
  level.OnLevelSelection.AddListener([loaderHandle, index] {
    if (SceneLoader* l = loaderHandle.Get()) l->LoadScene(index);
  });

  engine::GameObject& label = scene.CreateObject(button.button + "Label", &object.GetTransform());
  auto& labelRect = label.AddComponent<engine::RectTransform>();
  labelRect.SetAnchors({0, 0}, {1, 1});
  labelRect.SetSizeDelta({0, 0});
  label.AddComponent<engine::Text>().SetText(button.title);
}

}  // namespace

void BuildLevelButtons(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("LevelButtonsCanvas");
  canvas.AddComponent<engine::Canvas>();
  SceneLoader* loader = scene.FindComponent<SceneLoader>(true);
  for (int i = 0; i < LevelCount(); ++i)
    BuildButton(scene, canvas.GetTransform(), LevelAt(i), ButtonPlace(i, LevelCount()), loader);
}

}  // namespace content
