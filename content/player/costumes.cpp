/*
 * Turns a fixed table of looks into costume templates and hands them out by position or by name.
 * The first request builds the whole library: each table row gets one set of materials and one
 * template whose builder captures both. Running that builder on a root object creates the model,
 * its renderers and the weapon points beneath it, then puts the material changer and the costume
 * component on the root with pointers to those parts. The lookups return pointers into the
 * library, so callers must not delete them.
 */
#include "content/player/costumes.h"

#include <cstring>
#include <memory>

#include "content/player/costume_animator.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/player/costume.h"
#include "game/player/costume_template.h"
#include "game/player/player_animator.h"
#include "game/player/player_materials_changer.h"

namespace content {

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialPtr;

// Row order matters: the first row becomes the default costume, so new rows belong after it. Names
// must stay distinct, because a lookup stops at the first match.
constexpr CostumeLook LOOKS[] = {
    {"Costume_Default", {0.20f, 0.45f, 0.90f}, {0.95f, 0.85f, 0.20f}, false},
    {"Costume_Ninja", {0.10f, 0.10f, 0.12f}, {0.80f, 0.10f, 0.10f}, false},
    {"Costume_Knight", {0.70f, 0.72f, 0.75f}, {0.85f, 0.65f, 0.15f}, false},
    {"Costume_Astronaut", {0.95f, 0.95f, 0.95f}, {0.20f, 0.60f, 0.95f}, true},
    {"Costume_Giant", {0.35f, 0.60f, 0.25f}, {0.55f, 0.35f, 0.15f}, false},
};

// The body has two material slots (suit, trim), the head one (skin); the lists run in that order.
struct Materials {
  engine::Renderer::MaterialList normal;
  engine::Renderer::MaterialList transparent;
};

Materials MakeMaterials(const CostumeLook& look) {
  Materials m;
  const Color skin{0.96f, 0.78f, 0.62f};
  // Each pass appends to both lists, which keeps their indices aligned. For the ninja the first
  // pass yields Costume_Ninja_Suit in the plain colour and Costume_Ninja_Suit_Transparent in the
  // same colour with alpha 0.3.
  for (auto [name, color] : {std::pair{"Suit", look.body}, std::pair{"Trim", look.trim}, std::pair{"Skin", skin}}) {
    std::string base = std::string(look.name) + "_" + name;
    m.normal.push_back(std::make_shared<Material>(base, color));
    m.transparent.push_back(
        std::make_shared<Material>(base + "_Transparent", color.WithAlpha(0.3f), Material::RenderMode::Transparent));
  }
  return m;
}

void BuildCostume(engine::GameObject& root, const CostumeLook& look, const Materials& materials) {
  engine::Scene& scene = root.GetScene();
  engine::GameObject& model = scene.CreateObject("Model", &root.GetTransform());
  auto& animator = model.AddComponent<engine::Animator>();
  animator.SetController(CostumeAnimatorController());
  auto& playerAnimator = model.AddComponent<Kelvane::Player::PlayerAnimator>();
  playerAnimator.SetAnimator(&animator);

  engine::GameObject& body = scene.CreateObject("Body", &model.GetTransform());
  auto& bodyRenderer = body.AddComponent<engine::SkinnedMeshRenderer>();
  bodyRenderer.SetMesh("capsule");
  bodyRenderer.SetSharedMaterials({materials.normal[0], materials.normal[1]});
  engine::GameObject& head = scene.CreateObject("Head", &model.GetTransform());
  head.GetTransform().SetLocalPosition({0, 1.6f, 0});
  auto& headRenderer = head.AddComponent<engine::MeshRenderer>();
  headRenderer.SetMesh("sphere");
  headRenderer.SetSharedMaterials({materials.normal[2]});

  auto point = [&](const char* name, engine::Vector3 at) {
    engine::GameObject& o = scene.CreateObject(name, &model.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return &o.GetTransform();
  };
  // The points hang from the model, not from the root, so they keep their offsets from the body
  // when the model itself moves.
  engine::Transform* pistol = point("PistolParent", {0.35f, 1.2f, 0.3f});
  engine::Transform* rifle = point("AssaultRifleParent", {0.25f, 1.25f, 0.35f});
  engine::Transform* flamethrower = point("FlamethrowerParent", {0.25f, 1.15f, 0.35f});

  // Body (two slots) then head (one slot) read the lists in that order: suit, trim, skin.
  auto& changer = root.AddComponent<Kelvane::Player::PlayerMaterialsChanger>();
  changer.Configure({{&bodyRenderer, &headRenderer}, {}, materials.normal, materials.transparent});

  auto& costume = root.AddComponent<Kelvane::Player::Costume>();
  costume.Configure({&playerAnimator, pistol, rifle, flamethrower, &changer, look.isReward});
}

struct Library {
  // The templates live on the heap, so growth of this vector moves the owning pointers but not the
  // templates, and the raw addresses kept in the second list stay valid.
  std::vector<std::unique_ptr<Kelvane::Player::CostumeTemplate>> owned;
  std::vector<const Kelvane::Player::CostumeTemplate*> all;
  Library() {
    for (const CostumeLook& look : LOOKS) {
      // One set serves all objects built from this costume, and the builder's shared pointer keeps
      // it alive. Changing one of these materials in place would therefore show on every wearer.
      auto materials = std::make_shared<Materials>(MakeMaterials(look));
      owned.push_back(std::make_unique<Kelvane::Player::CostumeTemplate>(
          look.name, look.isReward,
          [look, materials](engine::GameObject& root) { BuildCostume(root, look, *materials); }));
      all.push_back(owned.back().get());
    }
  }
};

const Library& Costumes() {
  static const Library library;
  return library;
}

}  // namespace

// The table has at least one row, so the front element exists.
const Kelvane::Player::CostumeTemplate& DefaultCostume() { return *Costumes().all.front(); }

const std::vector<const Kelvane::Player::CostumeTemplate*>& AllCostumes() { return Costumes().all; }

const Kelvane::Player::CostumeTemplate* FindCostume(const char* name) {
  for (const auto* c : Costumes().all)
    if (c->Name() == name) return c;
  return nullptr;
}

}  // namespace content
