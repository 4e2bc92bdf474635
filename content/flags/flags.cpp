/*
 * Builds the capturable flags of a deathmatch and the news line that reports on them. BuildFlag
 * assembles one flag from a trigger zone, meshes, confetti and a world-space label canvas, then
 * connects these parts to the game components on the flag's root object. BuildFlags creates a
 * single news board first, then a flag for each entry of the site table, and gives every flag a
 * FlagNews that points to that board. Materials are created on first use and shared between flags,
 * so changing one of them affects all flags that use it.
 */
#include "content/flags/flags.h"

#include "content/flags/flag_news.h"
#include "content/interface/ui_parts.h"

#include <memory>
#include <string>

#include "content/flags/flag_news.h"
#include "content/interface/ui_parts.h"
#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/match/flag.h"
#include "game/match/flag_color_changer.h"
#include "game/match/flag_money_sender_by_time.h"
#include "game/match/flag_money_sender_by_time_view.h"
#include "game/match/flag_view.h"

namespace content {

namespace {

// Canvas units per world unit, as on the fighters' labels.
constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
// At 100 canvas units per world unit this is a label area 3 units wide and 1.4 high.
constexpr engine::Vector2 CANVAS_SIZE{300, 140};
constexpr float POLE_HEIGHT = 4.5f;
constexpr float CONFETTI_SECONDS = 1.5f;

struct Site {
  const char* name;
  engine::Vector3 position;
  const char* shownName;
};
// Away from the covers and the player's start, each a short run from the others.
constexpr Site DEATHMATCH_SITES[] = {
    {"FlagWest", {-24, 0, 0}, "West flag"},
    {"FlagEast", {24, 0, 0}, "East flag"},
    {"FlagNorth", {0, 0, 26}, "North flag"},
};

// The news line "FlagNewsText" in the upper part of the screen, below the kill feed's rows (which
// reach across it on a narrow screen), in a canvas "FlagNewsCanvas" of its own.
FlagNewsBoard& BuildFlagNewsBoard(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("FlagNewsCanvas");
  root.AddComponent<engine::Canvas>();
  engine::GameObject& line = UiObject(scene, "FlagNewsText", root.GetTransform());
  // Anchors and pivot are all at the top centre, so the line stays centred on any screen width,
  // with its top edge 340 units below the upper border.
  AddRect(line, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -340}, {900, 70});
  auto& text = line.AddComponent<engine::Text>();
  auto& board = root.AddComponent<FlagNewsBoard>();
  // Also hides the text, so nothing is drawn before the first news arrives.
  board.SetText(&text);
  return board;
}

engine::MaterialPtr ClothMaterial(const char* name, engine::Color color) {
  return std::make_shared<engine::Material>(name, color);
}

// The cloth materials, shared by every flag.
struct ClothMaterials {
  engine::MaterialPtr red = ClothMaterial("FlagCloth_Red", {0.85f, 0.1f, 0.1f});
  engine::MaterialPtr yellow = ClothMaterial("FlagCloth_Yellow", {1.0f, 0.84f, 0.0f});
  engine::MaterialPtr blue = ClothMaterial("FlagCloth_Blue", {0.1f, 0.85f, 0.95f});
  engine::MaterialPtr darkBlue = ClothMaterial("FlagCloth_DarkBlue", {0.1f, 0.15f, 0.8f});
  engine::MaterialPtr gray = ClothMaterial("FlagCloth_Gray", {0.6f, 0.6f, 0.6f});
};
const ClothMaterials& Cloths() {
  // A function-local static, so the materials are made once, at the first call, and every later
  // flag gets the same pointers.
  static const ClothMaterials materials;
  return materials;
}
const engine::MaterialPtr& PoleMaterial() {
  static const engine::MaterialPtr material =
      std::make_shared<engine::Material>("FlagPole", engine::Color{0.3f, 0.3f, 0.32f});
  return material;
}
const engine::MaterialPtr& ZoneMaterial() {
  static const engine::MaterialPtr material = std::make_shared<engine::Material>(
      "FlagZone", engine::Color{1, 1, 1, 0.25f}, engine::Material::RenderMode::Transparent);
  return material;
}

// Adds a child object that only draws: it gets a renderer and no collider, so the look of a flag
// does not affect movement. Position and scale are relative to the parent.
engine::GameObject& BuildMesh(engine::GameObject& parent, const char* name, const char* mesh, engine::Vector3 position,
                              engine::Vector3 scale, const engine::MaterialPtr& material) {
  engine::GameObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalScale(scale);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(mesh);
  renderer.SetSharedMaterials({material});
  return object;
}

template <class Widget>
Widget& BuildWidget(engine::GameObject& canvas, const char* name, engine::Vector2 position, engine::Vector2 size) {
  engine::GameObject& object = canvas.GetScene().CreateObject(name, &canvas.GetTransform());
  object.SetLayer(Layers::UI);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return object.template AddComponent<Widget>();
}

engine::GameObject& BuildCanvas(engine::GameObject& flag) {
  engine::GameObject& object = flag.GetScene().CreateObject("FlagCanvas", &flag.GetTransform());
  object.SetLayer(Layers::UI);
  object.GetTransform().SetLocalPosition({0, FLAG_LABEL_HEIGHT, 0});
  // Shrinks canvas units to world units: 1 / 100 = 0.01, so the 120-unit progress label becomes
  // 1.2 world units wide.
  const float scale = 1.0f / CANVAS_UNITS_PER_METRE;
  object.GetTransform().SetLocalScale({scale, scale, scale});
  object.AddComponent<engine::RectTransform>().SetSizeDelta(CANVAS_SIZE);
  object.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);
  return object;
}

}  // namespace

Kelvane::Flag& BuildFlag(engine::Scene& scene, const char* name, engine::Vector3 position) {
  engine::GameObject& flag = scene.CreateObject(name);
  flag.SetLayer(Layers::TRIGGER);
  flag.GetTransform().SetPosition(position);
  auto& zone = flag.AddComponent<engine::BoxCollider>(FLAG_ZONE_SIZE);
  // Raises the box by half its height so that it stands on the ground: with a height of 4 the
  // centre is at 2 and the box spans 0 to 4.
  zone.SetCenter({0, FLAG_ZONE_SIZE.y * 0.5f, 0});
  zone.SetTrigger(true);

  BuildMesh(flag, "ZoneMarker", "disc", {0, 0.02f, 0}, {FLAG_ZONE_SIZE.x, 0.01f, FLAG_ZONE_SIZE.z}, ZoneMaterial());
  BuildMesh(flag, "Pole", "cylinder", {0, POLE_HEIGHT * 0.5f, 0}, {0.12f, POLE_HEIGHT, 0.12f}, PoleMaterial());
  // The cloth starts at the pole's axis and reaches outwards: its centre is at 0.7, half of its
  // width of 1.4. The reference is kept because the colour changer needs this renderer below.
  engine::GameObject& cloth =
      BuildMesh(flag, "Cloth", "flag_cloth", {0.7f, POLE_HEIGHT - 0.5f, 0}, {1.4f, 0.9f, 0.05f}, Cloths().gray);

  engine::GameObject& confettiObject = scene.CreateObject("Confetti", &flag.GetTransform());
  // Places the burst at the top of the pole.
  confettiObject.GetTransform().SetLocalPosition({0, POLE_HEIGHT, 0});
  auto& confetti = confettiObject.AddComponent<engine::ParticleEffect>();
  confetti.SetDuration(CONFETTI_SECONDS);

  engine::GameObject& canvas = BuildCanvas(flag);
  // The widgets form two rows, at y 35 and y -35. With centred pivots neighbours meet without
  // overlapping: the number spans x -90 to 30 and the percent sign 30 to 70.
  auto& progress = BuildWidget<engine::Text>(canvas, "ProgressText", {-30, 35}, {120, 60});
  auto& procent = BuildWidget<engine::Text>(canvas, "ProcentText", {50, 35}, {40, 60});
  procent.SetText("%");
  // The payout row starts hidden, image and text alike; both are handed to the sender view below.
  auto& timerImage = BuildWidget<engine::Image>(canvas, "MoneyTimerImage", {-40, -35}, {50, 50});
  timerImage.SetColor({1.0f, 0.84f, 0.0f, 1});
  timerImage.SetEnabled(false);
  auto& timerText = BuildWidget<engine::Text>(canvas, "MoneyTimerText", {30, -35}, {90, 50});
  timerText.SetEnabled(false);

  auto& changer = flag.AddComponent<Kelvane::FlagColorChanger>();
  // The changer gets the cloth's renderer together with one material per team colour. Gray is the
  // same shared material the cloth was built with, so the flag starts in its neutral look.
  changer.SetFlagMeshRenderer(cloth.GetComponent<engine::MeshRenderer>());
  const ClothMaterials& cloths = Cloths();
  changer.SetRed(cloths.red);
  changer.SetYellow(cloths.yellow);
  changer.SetBlue(cloths.blue);
  changer.SetDarkBlue(cloths.darkBlue);
  changer.SetGray(cloths.gray);

  auto& view = flag.AddComponent<Kelvane::FlagView>();
  view.SetProgressText(&progress);
  view.SetProcentText(&procent);

  auto& senderView = flag.AddComponent<Kelvane::FlagMoneySenderByTimeView>();
  senderView.SetTimerText(&timerText);
  senderView.SetTimerImage(&timerImage);
  flag.AddComponent<Kelvane::FlagMoneySenderByTime>().SetConfettiEffect(&confetti);

  // The Flag comes last, when the components beside it have already been given their parts.
  return flag.AddComponent<Kelvane::Flag>();
}

std::vector<Kelvane::Flag*> BuildFlags(engine::Scene& scene) {
  std::vector<Kelvane::Flag*> flags;
  FlagNewsBoard& board = BuildFlagNewsBoard(scene);
  for (const Site& site : DEATHMATCH_SITES) {
    flags.push_back(&BuildFlag(scene, site.name, site.position));
    // FlagNews looks for a Flag on its own object when it is enabled, so it is added after
    // BuildFlag has put one there. The board and the name are read only when an event fires, so
    // they can be set afterwards.
    auto& news = flags.back()->Object().AddComponent<FlagNews>();
    news.SetBoard(&board);
    news.SetShownName(site.shownName);
  }
  return flags;
}

}  // namespace content
