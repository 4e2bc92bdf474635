/*
 * Builds a level's weapon pick-ups: a cached template per kind, single placed copies, and the
 * standard ring with a bomb at its centre. A kind reaches its template through PickUpLibrary,
 * whose builder makes the model first, since the trigger and sign parts need the Weapon it
 * returns. The library lives as long as the process, so equal kinds share one template across
 * calls and scenes.
 */
#include "content/weapons/weapon_pick_ups.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "content/weapons/bomb_pick_up.h"
#include "content/weapons/pick_up_parts.h"
#include "content/weapons/weapon_models.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/math/mathf.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapons_holder.h"

namespace content {

namespace {

using Kelvane::Weapons::WeaponType;

constexpr float MODEL_HEIGHT = 1.0f;  // the model floats this high above the pick-up's foot
constexpr engine::Color FREE_SIGN{0.35f, 0.85f, 0.35f, 0.9f};
constexpr engine::Color PAID_SIGN{0.95f, 0.75f, 0.2f, 0.9f};
constexpr engine::Color REWARD_SIGN{0.85f, 0.35f, 0.95f, 0.9f};

// Both suffixes can apply, in this order: the free reward rifle's name ends in "_Free_Reward".
std::string TemplateName(const WeaponPickUpKind& kind) {
  std::string name = "PickUp_" + Kelvane::Weapons::WeaponTypeName(kind.type);
  if (kind.isFree) name += "_Free";
  if (kind.isReward) name += "_Reward";
  return name;
}

void BuildPickUp(engine::GameObject& root, const WeaponPickUpKind& kind) {
  Kelvane::Weapons::Weapon& weapon = BuildWeaponModel(root, kind.type, true);
  weapon.SetIsReward(kind.isReward);
  // The body is set to the height outright, while the muzzle is raised from where the model put it
  // and so keeps its own offset. A model without one of these parts is left as it is.
  if (engine::Transform* body = root.GetTransform().Find("Body")) body->SetLocalPosition({0, MODEL_HEIGHT, 0});
  if (engine::Transform* muzzle = root.GetTransform().Find("Muzzle"))
    muzzle->SetLocalPosition(muzzle->LocalPosition() + engine::Vector3{0, MODEL_HEIGHT, 0});
  std::string label = Kelvane::Weapons::WeaponTypeName(kind.type);
  if (kind.isReward) label += " (ad)";
  // Reward is tested before free, so a kind that is both gets the reward colour, yet is still
  // passed on as free.
  BuildPickUpParts(root, weapon, label, kind.isReward ? REWARD_SIGN : (kind.isFree ? FREE_SIGN : PAID_SIGN),
                   kind.isFree);
}

class PickUpLibrary {
 public:
  const engine::Template& Get(const WeaponPickUpKind& kind) {
    const auto key = std::make_tuple(static_cast<int>(kind.type), kind.isFree, kind.isReward);
    auto& slot = _templates[key];
    // The map holds pointers, so a returned template keeps its address as others are added. The
    // builder copies the kind because it outlives the caller's argument.
    if (!slot)
      slot = std::make_unique<engine::Template>(TemplateName(kind),
                                                [kind](engine::GameObject& root) { BuildPickUp(root, kind); });
    return *slot;
  }

 private:
  std::map<std::tuple<int, bool, bool>, std::unique_ptr<engine::Template>> _templates;
};

}  // namespace

const engine::Template& WeaponPickUpTemplate(WeaponPickUpKind kind) {
  static PickUpLibrary library;
  return library.Get(kind);
}

Kelvane::Weapons::Weapon& BuildWeaponPickUp(engine::Scene& scene, WeaponPickUpKind kind, engine::Vector3 position) {
  engine::GameObject& o = scene.Instantiate(WeaponPickUpTemplate(kind), position, engine::Quaternion::Identity());
  return *o.GetComponent<Kelvane::Weapons::Weapon>();
}

const std::vector<WeaponPickUpKind>& StandardWeaponPickUps() {
  // The order sets each pick-up's place on the ring and the number in its name. Entries 1 and 5,
  // both free pistols, share a template and differ by that number.
  static const std::vector<WeaponPickUpKind> kinds{
      {WeaponType::Pistol, true, false}, {WeaponType::AssaultRifle, true, true},
      {WeaponType::Smg1, true, false},   {WeaponType::Flamethrower, false, false},
      {WeaponType::Pistol, true, false}, {WeaponType::Smg2, false, false},
      {WeaponType::Smg3, true, false},   {WeaponType::Smg4, false, false},
      {WeaponType::Smg5, false, false},
  };
  return kinds;
}

WeaponPickUps BuildWeaponPickUps(engine::Scene& scene, const WeaponPickUpsPlacement& placement) {
  WeaponPickUps out;
  out.holder = &scene.CreateObject("WeaponsHolder").AddComponent<Kelvane::Weapons::WeaponsHolder>();
  const auto& kinds = StandardWeaponPickUps();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Nine kinds stand 40 degrees apart, starting on the +z side: with a radius of 12, the second
    // is about 7.7 along x and 9.2 along z from the centre.
    const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(kinds.size());
    const engine::Vector3 at =
        placement.centre + engine::Vector3{std::sin(angle) * placement.radius, 0, std::cos(angle) * placement.radius};
    Kelvane::Weapons::Weapon& weapon = BuildWeaponPickUp(scene, kinds[i], at);
    // Each pick-up on the ring gets a name of its own, so a script can walk to a given one.
    engine::GameObject& root = weapon.GetTransform().Root().Object();
    root.SetName(root.Name() + "_" + std::to_string(i + 1));
    out.weapons.push_back(&weapon);
    // This takes in the free reward rifle too, so five of the nine standard pick-ups are listed.
    if (kinds[i].isFree) out.holder->AddWeapon(&weapon);
  }
  out.bomb = &BuildBomb(scene, placement.centre, {false, placement.player, placement.enemies});
  return out;
}

}  // namespace content
