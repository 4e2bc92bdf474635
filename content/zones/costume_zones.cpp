/*
 * Builds the four costume zones as templates and places one of each in a level. The LOOKS table
 * drives the work: a kind picks its row, and BuildZone turns the row into a trigger box, a ground
 * pad, a sign and a CostumeGiver that is handed the sign's progress mask. Templates and pad
 * materials are made once and kept, and placed zones take their object names from the same table.
 */
#include "content/zones/costume_zones.h"
#include "content/interface/ui_parts.h"

#include <iterator>
#include <memory>
#include <string>

#include "content/layers.h"
#include "content/player/costumes.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/costume_giver.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The settings of one zone kind. LOOKS fills the fields by position, so a field added or moved
// here must be matched in its rows.
struct ZoneLook {
  CostumeZoneKind kind;
  const char* templateName;
  const char* objectName;
  const char* costume;
  const char* title;
  const char* tag;
  bool isFree;
  bool isGiant;
  Color color;
};

// The reward row has the same flags as the paid one; the table tells them apart by costume, names,
// texts and colour alone.
constexpr ZoneLook LOOKS[] = {
    {CostumeZoneKind::Free,
     "FreeCostumeZone",
     "CostumeZone_Ninja",
     "Costume_Ninja",
     "NINJA",
     "FREE",
     true,
     false,
     {0.80f, 0.10f, 0.10f}},
    {CostumeZoneKind::Paid,
     "PaidCostumeZone",
     "CostumeZone_Knight",
     "Costume_Knight",
     "KNIGHT",
     "STAY",
     false,
     false,
     {0.85f, 0.65f, 0.15f}},
    {CostumeZoneKind::Reward,
     "RewardCostumeZone",
     "CostumeZone_Astronaut",
     "Costume_Astronaut",
     "ASTRONAUT",
     "AD",
     false,
     false,
     {0.20f, 0.60f, 0.95f}},
    {CostumeZoneKind::Giant,
     "GiantCostumeZone",
     "CostumeZone_Giant",
     "Costume_Giant",
     "GIANT",
     "GIANT",
     false,
     true,
     {0.35f, 0.60f, 0.25f}},
};

// Searches by kind, so it does not depend on the order of the rows. A kind with no row falls back
// to the first, the free zone.
const ZoneLook& LookOf(CostumeZoneKind kind) {
  for (const ZoneLook& look : LOOKS)
    if (look.kind == kind) return look;
  return LOOKS[0];
}

// Canvas units per world unit, as the fighters' labels use.
constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
constexpr Vector2 SIGN_SIZE{160, 220};
constexpr float SIGN_HEIGHT = 3.4f;
constexpr float LINE_HEIGHT = 36;
// Tied to the mask's starting padding: a top padding of 140 on a mask 140 high leaves nothing of
// the fill. With a taller mask, a strip would already show at the start of a stay.
constexpr float MASK_SIDE = ZONE_MASK_MIN;
constexpr Color SIGN_BACKGROUND{0.08f, 0.08f, 0.1f, 0.8f};

engine::RectMask& BuildSign(engine::GameObject& zone, const ZoneLook& look) {
  engine::Scene& scene = zone.GetScene();
  engine::GameObject& sign = UiObject(scene, "ZoneSign", zone.GetTransform());
  sign.GetTransform().SetLocalPosition({0, SIGN_HEIGHT, 0});
  const float scale = 1.0f / CANVAS_UNITS_PER_METRE;
  sign.GetTransform().SetLocalScale({scale, scale, scale});
  sign.AddComponent<engine::RectTransform>().SetSizeDelta(SIGN_SIZE);
  sign.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);

  engine::GameObject& background = UiObject(scene, "SignBackground", sign.GetTransform());
  AddRect(background, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  background.AddComponent<engine::Image>().SetColor(SIGN_BACKGROUND);

  engine::GameObject& title = UiObject(scene, "SignTitle", sign.GetTransform());
  // Anchored to the sign's top edge and stretched across its width. The tag uses the same anchors
  // one line height (36) lower, so the two lines do not overlap.
  AddRect(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, LINE_HEIGHT});
  title.AddComponent<engine::Text>().SetText(look.title);

  engine::GameObject& tag = UiObject(scene, "SignTag", sign.GetTransform());
  AddRect(tag, {0, 1}, {1, 1}, {0.5f, 1}, {0, -LINE_HEIGHT}, {0, LINE_HEIGHT});
  auto& tagText = tag.AddComponent<engine::Text>();
  tagText.SetText(look.tag);
  tagText.SetColor(look.color);

  // The fill shows through the mask: a top padding of the mask's full height hides it all.
  engine::GameObject& maskObject = UiObject(scene, "ProgressMask", sign.GetTransform());
  AddRect(maskObject, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {MASK_SIDE, MASK_SIDE});
  auto& mask = maskObject.AddComponent<engine::RectMask>();
  mask.SetPadding(0, 0, 0, ZONE_MASK_MAX);
  engine::GameObject& fill = UiObject(scene, "ProgressFill", maskObject.GetTransform());
  AddRect(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill.AddComponent<engine::Image>().SetColor(look.color);
  return mask;
}

// One shared material per kind of zone, made on first use and kept for the process.
const engine::MaterialPtr& PadMaterial(const ZoneLook& look) {
  static engine::MaterialPtr materials[std::size(LOOKS)];
  // The row's offset in LOOKS is the index, 1 for the knight, so the argument must be a row of the
  // table itself: a copy would give a meaningless offset.
  engine::MaterialPtr& m = materials[static_cast<size_t>(&look - LOOKS)];
  if (!m)
    m = std::make_shared<engine::Material>(std::string(look.templateName) + "_Pad", look.color.WithAlpha(0.5f),
                                           engine::Material::RenderMode::Transparent);
  return m;
}

void BuildZone(engine::GameObject& zone, const ZoneLook& look) {
  engine::Scene& scene = zone.GetScene();
  zone.SetLayer(Layers::TRIGGER);
  auto& trigger = zone.AddComponent<engine::BoxCollider>(ZONE_SIZE);
  // Raised by half the height, 1.25 of 2.5, so the box stands on the ground instead of being sunk
  // halfway into it.
  trigger.SetCenter({0, ZONE_SIZE.y * 0.5f, 0});
  trigger.SetTrigger(true);

  // The pad marks the zone on the ground; it has no collider of its own.
  engine::GameObject& pad = scene.CreateObject("ZonePad", &zone.GetTransform());
  pad.SetLayer(Layers::TRIGGER);
  pad.GetTransform().SetLocalPosition({0, 0.02f, 0});
  // Width and depth come from the trigger's size, so the visible pad follows when ZONE_SIZE
  // changes.
  pad.GetTransform().SetLocalScale({ZONE_SIZE.x, 0.04f, ZONE_SIZE.z});
  auto& renderer = pad.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh("cube");
  renderer.SetSharedMaterials({PadMaterial(look)});

  auto& giver = zone.AddComponent<Kelvane::Player::CostumeGiver>();
  giver.SetCostumePrefab(FindCostume(look.costume));
  giver.SetIsGiantCostume(look.isGiant);
  giver.SetIsFree(look.isFree);
  giver.SetViewMask(&BuildSign(zone, look));
  giver.SetMaskValues(ZONE_MASK_MIN, ZONE_MASK_MAX);
}

// Holds each kind's template at the kind's enum value, so the array size and the enum must grow
// together. The builders keep references to rows of LOOKS, which last as long as the process.
struct Templates {
  std::unique_ptr<engine::Template> byKind[4];
  Templates() {
    for (const ZoneLook& look : LOOKS)
      byKind[static_cast<int>(look.kind)] = std::make_unique<engine::Template>(
          look.templateName, [&look](engine::GameObject& root) { BuildZone(root, look); });
  }
};

Kelvane::Player::CostumeGiver* Place(engine::Scene& scene, CostumeZoneKind kind, Vector3 at, float yaw) {
  // The yaw turns the whole zone about the vertical axis, so the sign, the pad and the trigger box
  // turn together.
  engine::GameObject& zone = scene.Instantiate(CostumeZoneTemplate(kind), at, engine::Quaternion::Euler(0, yaw, 0));
  zone.SetName(CostumeZoneName(kind));
  return zone.GetComponent<Kelvane::Player::CostumeGiver>();
}

}  // namespace

const engine::Template& CostumeZoneTemplate(CostumeZoneKind kind) {
  // Built on the first call, all four together, and kept; later calls only index the array.
  static const Templates templates;
  return *templates.byKind[static_cast<int>(kind)];
}

const char* CostumeZoneName(CostumeZoneKind kind) { return LookOf(kind).objectName; }

CostumeZones BuildCostumeZones(engine::Scene& scene, const CostumeZonePlaces& places) {
  CostumeZones zones;
  zones.free = Place(scene, CostumeZoneKind::Free, places.free, places.yaw);
  zones.paid = Place(scene, CostumeZoneKind::Paid, places.paid, places.yaw);
  zones.reward = Place(scene, CostumeZoneKind::Reward, places.reward, places.yaw);
  zones.giant = Place(scene, CostumeZoneKind::Giant, places.giant, places.yaw);
  return zones;
}

}  // namespace content
