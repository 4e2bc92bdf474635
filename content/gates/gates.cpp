/*
 * Builds the gates a player runs through and places them in a level, either as a row or one by
 * one. GateTemplate keeps one template per kind, whose builder makes the trigger, frame, sign and
 * the matching Gate component. BuildGate instantiates such a template and then applies the
 * settings that differ between gates: name, delay, value and title. Both BuildGates overloads
 * collect the results and finish by creating the enabler for the complete list. The LOOKS table
 * drives names, titles and colours, and must have one row for each GateKind.
 */
#include "content/gates/gates.h"
#include "content/interface/ui_parts.h"

#include <iterator>
#include <memory>
#include <string>

#include "content/layers.h"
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
#include "game/gates/drone_spawn_gate.h"
#include "game/gates/gate.h"
#include "game/gates/gates_ad_view_enabler.h"
#include "game/gates/invisibility_making_gates.h"
#include "game/gates/player_adding_clones_gate.h"
#include "game/gates/player_multiply_clones_gate.h"
#include "game/gates/speed_up_gate.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

struct GateLook {
  GateKind kind;
  const char* templateName;
  const char* title;
  Color color;
};

// The titles are the defaults of the templates; BuildGate rewrites them from the settings, so a
// clone gate with another value shows that value. The rows must stay in this array, because
// PanelMaterial derives an index from a row's address.
constexpr GateLook LOOKS[] = {
    {GateKind::AddClones, "AddClonesGate", "+2", {0.20f, 0.75f, 0.30f}},
    {GateKind::MultiplyClones, "MultiplyClonesGate", "x2", {0.15f, 0.55f, 0.95f}},
    {GateKind::Drones, "DroneSpawnGate", "DRONE", {0.90f, 0.45f, 0.10f}},
    {GateKind::SpeedUp, "SpeedUpGate", "SPEED", {0.95f, 0.85f, 0.15f}},
    {GateKind::Invisibility, "InvisibilityGate", "INVISIBLE", {0.65f, 0.35f, 0.90f}},
};

const GateLook& LookOf(GateKind kind) {
  for (const GateLook& look : LOOKS)
    if (look.kind == kind) return look;
  // Falls back to the first row, so the returned reference is valid for an unlisted kind too.
  return LOOKS[0];
}

// Canvas units per world unit, as the zones' and fighters' signs use.
constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
constexpr Vector2 SIGN_SIZE{200, 180};
constexpr float LINE_HEIGHT = 40;
constexpr float POST_SIDE = 0.3f;
// Beam top plus one unit: 3 + 0.3 + 1 = 4.3 above the ground.
constexpr float SIGN_HEIGHT = GATE_SIZE.y + POST_SIDE + 1.0f;
constexpr Color FRAME_COLOR{0.85f, 0.85f, 0.9f};
constexpr Color SIGN_BACKGROUND{0.08f, 0.08f, 0.1f, 0.8f};
constexpr Color BADGE_COLOR{1.0f, 0.8f, 0.1f};

engine::Text& AddLabel(engine::Scene& scene, const char* name, engine::Transform& parent, Vector2 position,
                       const std::string& text, Color color) {
  engine::GameObject& o = UiObject(scene, name, parent);
  // The anchors span the parent's top edge and the width delta is 0, so the label is as wide as
  // its parent and LINE_HEIGHT tall, hanging down from the given position.
  AddRect(o, {0, 1}, {1, 1}, {0.5f, 1}, position, {0, LINE_HEIGHT});
  auto& label = o.AddComponent<engine::Text>();
  label.SetText(text);
  label.SetColor(color);
  return label;
}

// The parts of a sign that the Gate component needs later; both pointers refer to objects under
// the gate and own nothing.
struct Sign {
  engine::RectMask* mask = nullptr;
  engine::GameObject* adsView = nullptr;
};

Sign BuildSign(engine::GameObject& gate, const GateLook& look) {
  engine::Scene& scene = gate.GetScene();
  engine::GameObject& sign = UiObject(scene, "GateSign", gate.GetTransform());
  sign.GetTransform().SetLocalPosition({0, SIGN_HEIGHT, 0});
  // One canvas unit becomes 0.01 world units, so the 200 by 180 sign measures 2 by 1.8 in the
  // world.
  const float scale = 1.0f / CANVAS_UNITS_PER_METRE;
  sign.GetTransform().SetLocalScale({scale, scale, scale});
  sign.AddComponent<engine::RectTransform>().SetSizeDelta(SIGN_SIZE);
  sign.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);

  // Created before the title, mask and badge, so it comes first among the sign's children and they
  // draw over it.
  engine::GameObject& background = UiObject(scene, "SignBackground", sign.GetTransform());
  AddRect(background, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  background.AddComponent<engine::Image>().SetColor(SIGN_BACKGROUND);

  AddLabel(scene, "SignTitle", sign.GetTransform(), {0, 0}, look.title, look.color);

  // The fill shows through the mask: a top padding of the mask's full height hides it all.
  engine::GameObject& maskObject = UiObject(scene, "CooldownMask", sign.GetTransform());
  // The mask's height equals GATE_MASK_MIN, which ties the two together: a top padding of 100
  // covers all of its 100 units, and 0 leaves the fill fully visible. Changing the size alone
  // would break that range.
  AddRect(maskObject, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {GATE_MASK_MIN, GATE_MASK_MIN});
  auto& mask = maskObject.AddComponent<engine::RectMask>();
  mask.SetPadding(0, 0, 0, GATE_MASK_MAX);
  engine::GameObject& fill = UiObject(scene, "CooldownFill", maskObject.GetTransform());
  // The fill is a child of the mask and stretches over it, so clipping the mask clips the fill.
  AddRect(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill.AddComponent<engine::Image>().SetColor(look.color.WithAlpha(0.6f));

  // The badge sits on the sign's top right corner.
  engine::GameObject& badge = UiObject(scene, "AdsView", sign.GetTransform());
  AddRect(badge, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {56, 36});
  badge.AddComponent<engine::Image>().SetColor(BADGE_COLOR);
  engine::GameObject& badgeText = UiObject(scene, "AdsViewText", badge.GetTransform());
  AddRect(badgeText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& text = badgeText.AddComponent<engine::Text>();
  text.SetText("AD");
  text.SetColor(Color::Black());
  // Deactivates the whole object, which hides the background and the text inside it together.
  badge.SetActive(false);
  return {&mask, &badge};
}

// Shared materials, made on first use and kept for the process.
const engine::MaterialPtr& FrameMaterial() {
  static const engine::MaterialPtr material = std::make_shared<engine::Material>("Gate_Frame", FRAME_COLOR);
  return material;
}

const engine::MaterialPtr& PanelMaterial(const GateLook& look) {
  static engine::MaterialPtr materials[std::size(LOOKS)];
  // Subtracting the array start from the row's address gives its index, for example 2 for the
  // drone row. The argument must therefore be a reference into LOOKS; a copy would give a
  // meaningless index.
  engine::MaterialPtr& m = materials[static_cast<size_t>(&look - LOOKS)];
  // Filled at the first request for a kind; later gates of that kind share the same material.
  if (!m)
    m = std::make_shared<engine::Material>(std::string(look.templateName) + "_Panel", look.color.WithAlpha(0.35f),
                                           engine::Material::RenderMode::Transparent);
  return m;
}

// The box is a unit cube scaled to the wanted size and centred on the given point, with a renderer
// and no collider.
void AddBox(engine::GameObject& parent, const char* name, Vector3 centre, Vector3 size,
            const engine::MaterialPtr& material) {
  engine::GameObject& o = parent.GetScene().CreateObject(name, &parent.GetTransform());
  o.SetLayer(Layers::TRIGGER);
  o.GetTransform().SetLocalPosition(centre);
  o.GetTransform().SetLocalScale(size);
  auto& renderer = o.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh("cube");
  renderer.SetSharedMaterials({material});
}

// Picks the component class for a kind. AddClones leaves the switch and shares the final return
// with any value not listed, so a Gate is always added.
Kelvane::Gates::Gate& AddGateComponent(engine::GameObject& o, GateKind kind) {
  switch (kind) {
    case GateKind::MultiplyClones: return o.AddComponent<Kelvane::Gates::PlayerMultiplyClonesGate>();
    case GateKind::Drones: return o.AddComponent<Kelvane::Gates::DroneSpawnGate>();
    case GateKind::SpeedUp: return o.AddComponent<Kelvane::Gates::SpeedUpGate>();
    case GateKind::Invisibility: return o.AddComponent<Kelvane::Gates::InvisibilityMakingGates>();
    case GateKind::AddClones: break;
  }
  return o.AddComponent<Kelvane::Gates::PlayerAddingClonesGate>();
}

void BuildGateObject(engine::GameObject& root, const GateLook& look) {
  root.SetLayer(Layers::TRIGGER);
  auto& trigger = root.AddComponent<engine::BoxCollider>(GATE_SIZE);
  // The box spans 0 to GATE_SIZE.y, because its centre is lifted by half the height.
  trigger.SetCenter({0, GATE_SIZE.y * 0.5f, 0});
  trigger.SetTrigger(true);

  // The frame is for the eye only: nothing bumps into it, so a group running through does not jam.
  const float postX = (GATE_SIZE.x + POST_SIDE) * 0.5f;
  AddBox(root, "GatePostLeft", {-postX, GATE_SIZE.y * 0.5f, 0}, {POST_SIDE, GATE_SIZE.y, POST_SIDE}, FrameMaterial());
  AddBox(root, "GatePostRight", {postX, GATE_SIZE.y * 0.5f, 0}, {POST_SIDE, GATE_SIZE.y, POST_SIDE}, FrameMaterial());
  AddBox(root, "GateBeam", {0, GATE_SIZE.y + POST_SIDE * 0.5f, 0}, {GATE_SIZE.x + 2 * POST_SIDE, POST_SIDE, POST_SIDE},
         FrameMaterial());
  AddBox(root, "GatePanel", {0, GATE_SIZE.y * 0.5f, 0}, {GATE_SIZE.x, GATE_SIZE.y, 0.05f}, PanelMaterial(look));

  Kelvane::Gates::Gate& gate = AddGateComponent(root, look.kind);
  const Sign sign = BuildSign(root, look);
  // Connects the sign to the gate, which needs both the component and the finished sign. The mask
  // values are passed as minimum and maximum of the cooldown, although the minimum is the larger
  // number, since they are paddings.
  gate.SetViewMask(sign.mask);
  gate.SetMaskValues(GATE_MASK_MIN, GATE_MASK_MAX);
  gate.SetAdsView(sign.adsView);
}

struct Templates {
  // Indexed by the number of the enum value, not by the row in LOOKS, so the values must run from
  // 0 without gaps and stay below the row count.
  std::unique_ptr<engine::Template> byKind[std::size(LOOKS)];
  Templates() {
    // Capturing the row by reference is sound because LOOKS has static storage and outlives the
    // templates.
    for (const GateLook& look : LOOKS)
      byKind[static_cast<int>(look.kind)] = std::make_unique<engine::Template>(
          look.templateName, [&look](engine::GameObject& root) { BuildGateObject(root, look); });
  }
};

// Call this once the gate list is complete, since the enabler is given the list as it stands at
// that moment.
void AddEnabler(engine::Scene& scene, Gates& gates) {
  gates.enabler = &scene.CreateObject("GatesAdViewEnabler").AddComponent<Kelvane::Gates::GatesAdViewEnabler>();
  gates.enabler->SetGates(gates.gates);
}

// The clone kinds show their value, so AddClones with 3 gives "+3" and MultiplyClones with 3 gives
// "x3"; the other kinds keep their fixed title.
std::string TitleOf(const GateSettings& settings) {
  switch (settings.kind) {
    case GateKind::AddClones: return "+" + std::to_string(settings.value);
    case GateKind::MultiplyClones: return "x" + std::to_string(settings.value);
    default: return LookOf(settings.kind).title;
  }
}

}  // namespace

const engine::Template& GateTemplate(GateKind kind) {
  // All templates are made together at the first call and stay alive afterwards, so the returned
  // reference remains valid for later gates.
  static const Templates templates;
  return *templates.byKind[static_cast<int>(kind)];
}

Kelvane::Gates::Gate& BuildGate(engine::Scene& scene, const GateSettings& settings, Vector3 position, float yaw) {
  engine::GameObject& o =
      scene.Instantiate(GateTemplate(settings.kind), position, engine::Quaternion::Euler(0, yaw, 0));
  o.SetName(settings.name);
  // Dereferenced without a null test because the template's builder adds a Gate to every root.
  auto* gate = o.GetComponent<Kelvane::Gates::Gate>();
  gate->SetIsHasDelay(settings.isHasDelay);
  // Only the clone gates have a use for the value; for the other kinds both casts give null and it
  // is ignored.
  if (auto* add = dynamic_cast<Kelvane::Gates::PlayerAddingClonesGate*>(gate)) add->SetAddClonesCount(settings.value);
  if (auto* multiply = dynamic_cast<Kelvane::Gates::PlayerMultiplyClonesGate*>(gate))
    multiply->SetClonesMultiplier(settings.value);
  // The path must match the object names given in BuildSign. If either is renamed, the lookup
  // finds nothing and the gate silently keeps its template title.
  if (engine::Transform* title = o.GetTransform().Find("GateSign/SignTitle"))
    if (auto* text = title->Object().GetComponent<engine::Text>()) text->SetText(TitleOf(settings));
  return *gate;
}

const std::vector<GateSettings>& StandardGates() {
  static const std::vector<GateSettings> gates = {
      {GateKind::Invisibility, "Gate_Invisibility", -8, false, 0},
      {GateKind::Drones, "Gate_Drones", -4, true, 0},
      {GateKind::AddClones, "Gate_AddClones", 0, true, 2},
      {GateKind::MultiplyClones, "Gate_MultiplyClones", 4, true, 2},
      {GateKind::SpeedUp, "Gate_SpeedUp", 8, false, 0},
  };
  return gates;
}

// Returns the first gate whose object has this exact name, skipping null entries, or null when
// there is none. With duplicate names the later ones cannot be reached this way.
Kelvane::Gates::Gate* Gates::Find(std::string_view name) const {
  for (Kelvane::Gates::Gate* gate : gates)
    if (gate && gate->Object().Name() == name) return gate;
  return nullptr;
}

Gates BuildGates(engine::Scene& scene, const GatesPlacement& placement, const std::vector<GateSettings>& gates) {
  Gates out;
  const engine::Quaternion rotation = engine::Quaternion::Euler(0, placement.yaw, 0);
  for (const GateSettings& settings : gates) {
    // Turns the offset along with the row, so the gates stay in line across the direction they
    // face. With yaw 0 and the centre at (0, 0, 10), an offset of -8 gives (-8, 0, 10).
    const Vector3 at = placement.centre + rotation * Vector3{settings.offset, 0, 0};
    out.gates.push_back(&BuildGate(scene, settings, at, placement.yaw));
  }
  AddEnabler(scene, out);
  return out;
}

Gates BuildGates(engine::Scene& scene, const std::vector<PlacedGate>& gates) {
  Gates out;
  for (const PlacedGate& placed : gates)
    out.gates.push_back(&BuildGate(scene, placed.settings, placed.position, placed.yaw));
  // An empty list still yields an enabler, with no gates to handle.
  AddEnabler(scene, out);
  return out;
}

}  // namespace content
