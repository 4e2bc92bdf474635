/*
 * Assembles what a fighter needs to attack: the attacker component, a model per weapon kind and
 * two visual effects, all placed under the fighter and handed to the attacker by pointer. The
 * settings decide on the finder, the targets of bare-handed blows and the optional cooldown
 * display. BuildAttackCooldown makes that display, so for a fighter that shows it, it runs first
 * and its result goes into the settings.
 */
#include "content/weapons/fighter_weapons.h"

#include "content/weapons/weapon_models.h"
#include "engine/core/scene.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/player/player_attacker.h"
#include "game/ui/custom_attack_button.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_finder.h"

namespace content {

namespace {

using Kelvane::Weapons::WeaponType;

constexpr float MUZZLE_FLASH_SECONDS = 0.05f;
constexpr engine::Color COOLDOWN_SHADE{0, 0, 0, 0.55f};

}  // namespace

Kelvane::Player::PlayerAttacker& EquipFighterWeapons(engine::GameObject& fighter,
                                                     const FighterWeaponsSettings& settings) {
  engine::Scene& scene = fighter.GetScene();
  auto& attacker = fighter.AddComponent<Kelvane::Player::PlayerAttacker>();
  if (settings.withFinder) attacker.SetWeaponFinder(&fighter.AddComponent<Kelvane::Weapons::WeaponFinder>());

  // Instantiates the kind's template as a child of the fighter. The lookup is dereferenced
  // directly because BuildWeaponModel puts a Weapon on the root for every kind.
  auto model = [&](WeaponType type) -> Kelvane::Weapons::Weapon& {
    engine::GameObject& o = scene.Instantiate(WeaponModelTemplate(type), &fighter.GetTransform());
    return *o.GetComponent<Kelvane::Weapons::Weapon>();
  };
  attacker.SetPistol(&model(WeaponType::Pistol));
  attacker.SetAssaultRifle(&model(WeaponType::AssaultRifle));
  // Kept in a variable because the flame further down hangs on this model.
  Kelvane::Weapons::Weapon& flamethrower = model(WeaponType::Flamethrower);
  attacker.SetFlamethrower(&flamethrower);
  // Relies on the submachine guns having consecutive values from Smg1 on: i = 2 gives Smg3. A kind
  // inserted between them would put the wrong model in a slot.
  for (int i = 0; i < Kelvane::Player::PlayerAttacker::SMG_COUNT; ++i)
    attacker.SetSmg(i, &model(static_cast<WeaponType>(static_cast<int>(WeaponType::Smg1) + i)));

  // Lives in world space once the attacker is initialized; each firearm shot moves it to the muzzle.
  engine::GameObject& flash = scene.CreateObject("MuzzleFlash", &fighter.GetTransform());
  auto& flashEffect = flash.AddComponent<engine::ParticleEffect>();
  flashEffect.SetDuration(MUZZLE_FLASH_SECONDS);
  attacker.SetShootingVisualEffect(&flashEffect);

  // Looks the muzzle up by the name BuildWeaponModel gives it; if there is none, the flame goes on
  // the weapon's root.
  engine::Transform* muzzle = flamethrower.GetTransform().Find("Muzzle");
  engine::GameObject& flame = scene.CreateObject("Flame", muzzle ? muzzle : &flamethrower.GetTransform());
  auto& flameEffect = flame.AddComponent<engine::ParticleEffect>();
  // Looping together with play-on-enable makes the object's active flag the switch for the flame,
  // which is why the object is turned off below and the attacker is given the object, not the
  // effect.
  flameEffect.SetLooping(true);
  flameEffect.SetPlayOnEnable(true);
  flame.SetActive(false);
  attacker.SetFlamethrowEffect(&flame);

  attacker.SetUnarmedAttackTargetLayers(settings.unarmedAttackTargetLayers);
  // This and the button are null unless the caller filled them in.
  attacker.SetUnarmedAttackCooldownView(settings.cooldownView);
  attacker.SetAttackButton(settings.attackButton);
  return attacker;
}

AttackCooldown BuildAttackCooldown(Kelvane::UI::CustomAttackButton& attackButton) {
  engine::GameObject& button = attackButton.Object();
  AttackCooldown out;
  out.button = button.GetComponent<engine::Button>();
  // A Button already on the object is reused, so a second one is not added.
  if (!out.button) out.button = &button.AddComponent<engine::Button>();

  // Created anew on each call, so call this once per attack button.
  engine::GameObject& shade = button.GetScene().CreateObject("AttackCooldown", &button.GetTransform());
  auto& rect = shade.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto& image = shade.AddComponent<engine::Image>();
  image.SetColor(COOLDOWN_SHADE);
  image.SetFillAmount(0);
  out.view = &image;
  return out;
}

}  // namespace content
