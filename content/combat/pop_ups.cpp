/*
 * Describes one floating number as a template and sets up the object that shows such numbers. The
 * pool gets that template as its prefab for growing and also a batch of instances made from it in
 * advance, so placed and later views are built alike.
 */
#include "content/combat/pop_ups.h"

#include <vector>

#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/popups/pop_up.h"
#include "game/popups/pop_up_view.h"
#include "game/popups/pop_up_view_pool.h"

namespace content {

namespace {

constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
// At 100 canvas units per world unit a view measures 2 × 0.8 world units.
constexpr engine::Vector2 VIEW_SIZE{200, 80};
constexpr engine::Vector2 COIN_SIZE{60, 60};
constexpr engine::Color COIN_COLOR{1.0f, 0.8f, 0.1f, 1};

void BuildPopUpView(engine::GameObject& root) {
  engine::Scene& scene = root.GetScene();
  root.SetLayer(Layers::UI);
  const float scale = 1.0f / CANVAS_UNITS_PER_METRE;
  root.GetTransform().SetLocalScale({scale, scale, scale});
  root.AddComponent<engine::RectTransform>().SetSizeDelta(VIEW_SIZE);
  root.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);
  auto& view = root.AddComponent<Kelvane::PopUps::PopUpView>();

  engine::GameObject& label = scene.CreateObject("PopUpText", &root.GetTransform());
  label.SetLayer(Layers::UI);
  auto& labelRect = label.AddComponent<engine::RectTransform>();
  labelRect.SetAnchors({0, 0}, {1, 1});
  labelRect.SetSizeDelta({0, 0});
  view.SetText(&label.AddComponent<engine::Text>());

  // The coin sits left of the number.
  engine::GameObject& coin = scene.CreateObject("PopUpCoin", &root.GetTransform());
  coin.SetLayer(Layers::UI);
  auto& coinRect = coin.AddComponent<engine::RectTransform>();
  coinRect.SetAnchors({0, 0.5f}, {0, 0.5f});
  // The pivot on the coin's right edge meets the anchor on the canvas's left edge, so the coin
  // lies wholly outside: measured from the middle of the 200-wide canvas, it covers x from -160 to
  // -100.
  coinRect.SetPivot({1, 0.5f});
  coinRect.SetSizeDelta(COIN_SIZE);
  coin.AddComponent<engine::Image>().SetColor(COIN_COLOR);
  // Off by default, so a plain number shows no coin. The view is given the whole object, not just
  // its image.
  coin.SetActive(false);
  view.SetMoneyTexture(&coin);
}

}  // namespace

const engine::Template& PopUpViewTemplate() {
  // Built on the first call and kept until the program ends, so the pointer handed to the pool
  // stays valid.
  static const engine::Template popUpView("PopUpView", BuildPopUpView);
  return popUpView;
}

Kelvane::PopUps::PopUp& BuildPopUps(engine::Scene& scene, int placedViews) {
  engine::GameObject& object = scene.CreateObject("PopUp");
  auto& pool = object.AddComponent<Kelvane::PopUps::PopUpViewPool>();
  auto& popUp = object.AddComponent<Kelvane::PopUps::PopUp>();
  pool.SetPopUpViewPrefab(&PopUpViewTemplate());

  std::vector<Kelvane::PopUps::PopUpView*> views;
  // A count of zero or less places nothing, and the pool then receives an empty list.
  for (int i = 0; i < placedViews; ++i) {
    engine::GameObject& view = scene.Instantiate(PopUpViewTemplate(), &object.GetTransform());
    view.SetActive(false);
    views.push_back(view.GetComponent<Kelvane::PopUps::PopUpView>());
  }
  pool.SetPopUpViews(views);
  return popUp;
}

}  // namespace content
