/*
 * Builds the bomb pick-up in two stages. The template's builder puts together what bombs have in
 * common: the Bomb component, the model and the parts shared with other pick-ups. BuildBomb then
 * instantiates that template and adds what belongs to one scene: the player, the enemies, the free
 * or paid setting and a screen flash.
 */
#include "content/weapons/bomb_pick_up.h"

#include "content/layers.h"
#include "content/weapons/pick_up_parts.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/weapons/bomb.h"
#include "game/weapons/bomb_view.h"

namespace content {

namespace {

constexpr engine::Color BOMB_SIGN{0.95f, 0.25f, 0.2f, 0.9f};
// The flash colour; clear until the bomb goes off (the view shows it opaque).
constexpr engine::Color FLASH{1.0f, 0.95f, 0.85f, 0.0f};
// Higher than the wallet canvas's sort order of 5.
constexpr int FLASH_SORT_ORDER = 50;

void BuildBombObject(engine::GameObject& root) {
  engine::Scene& scene = root.GetScene();
  // Has to be on the root before BuildPickUpParts, which takes the Bomb by reference and wires the
  // trigger and sign to it.
  auto& bomb = root.AddComponent<Kelvane::Weapons::Bomb>();
  engine::GameObject& model = scene.CreateObject("BombModel", &root.GetTransform());
  model.GetTransform().SetLocalPosition({0, 0.6f, 0});
  auto& renderer = model.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh("bomb");
  // Created on the first build and kept from then on, so the bombs share one material object.
  static const engine::MaterialPtr material =
      std::make_shared<engine::Material>("Bomb_Body", engine::Color{0.1f, 0.1f, 0.1f});
  renderer.SetSharedMaterials({material});
  // Starts out paid; BuildBomb overwrites this with the isFree of its settings.
  BuildPickUpParts(root, bomb, "Bomb (ad)", BOMB_SIGN, false);

  // The listeners hold a handle instead of a plain pointer and ask it again on each event, so they
  // do nothing when it yields null.
  engine::Handle<engine::GameObject> modelHandle(&model);
  bomb.OnPickUp.AddListener([modelHandle] {
    if (engine::GameObject* m = modelHandle.Get()) m->SetActive(false);
  });
  bomb.OnSpawn.AddListener([modelHandle] {
    if (engine::GameObject* m = modelHandle.Get()) m->SetActive(true);
  });
}

Kelvane::Weapons::BombView& BuildFlash(engine::Scene& scene) {
  engine::GameObject& flash = scene.CreateObject("BombFlash");
  // Configured before its creation hooks run, so the view takes the flash colour.
  flash.SetActive(false);
  flash.SetLayer(Layers::UI);
  flash.AddComponent<engine::RectTransform>();
  auto& canvas = flash.AddComponent<engine::Canvas>();
  canvas.SetSortOrder(FLASH_SORT_ORDER);
  engine::GameObject& imageObject = scene.CreateObject("BombFlashImage", &flash.GetTransform());
  auto& rect = imageObject.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto& image = imageObject.AddComponent<engine::Image>();
  image.SetColor(FLASH);
  auto& view = flash.AddComponent<Kelvane::Weapons::BombView>();
  view.SetImage(&image);
  // Has to stay after SetImage, or the view would wake without an image to take the colour from.
  flash.SetActive(true);
  return view;
}

}  // namespace

const engine::Template& BombTemplate() {
  static const engine::Template bomb(BOMB_NAME, BuildBombObject);
  return bomb;
}

Kelvane::Weapons::Bomb& BuildBomb(engine::Scene& scene, engine::Vector3 position, const BombSettings& settings) {
  engine::GameObject& o = scene.Instantiate(BombTemplate(), position, engine::Quaternion::Identity());
  // The component is there because BuildBombObject puts a Bomb on the root; without that this
  // would dereference null.
  auto& bomb = *o.GetComponent<Kelvane::Weapons::Bomb>();
  bomb.SetIsFree(settings.isFree);
  bomb.SetPlayerCharacterInfo(settings.player);
  bomb.SetEnemiesHolder(settings.enemies);
  // The flash is a new object for each bomb and has no parent, so moving or hiding the bomb leaves
  // it alone.
  bomb.SetView(&BuildFlash(scene));
  return bomb;
}

}  // namespace content
