/*
 * Follows weapons from two sides: fighters picking up, throwing and firing, and pick-ups on the
 * map being taken or returning. On each scene load it searches the active scene and adds listeners
 * to the components found. The listeners hold handles rather than raw pointers and test them
 * before use, so a callback whose component has gone writes nothing.
 */
#include "app/sim/weapons_trace.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/player/player_attacker.h"
#include "game/weapons/bomb.h"
#include "game/weapons/pickupable_weapon.h"
#include "game/weapons/weapon.h"

namespace sim {

namespace {

using Kelvane::Player::PlayerAttacker;
using Kelvane::Weapons::PickupableWeapon;
using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponTypeName;

// The fighter's shown name, else its object's name.
std::string Who(const PlayerAttacker& attacker) {
  // Looked up anew for each line, so a fighter renamed during play appears under the current name.
  // An empty shown name counts as none.
  if (const auto* info = attacker.GetComponent<Kelvane::CharacterInfo>())
    if (!info->CharacterName().empty()) return info->CharacterName();
  return attacker.Object().Name();
}

void TraceAttacker(Trace& trace, PlayerAttacker& attacker) {
  engine::Handle<PlayerAttacker> handle(&attacker);
  attacker.OnPickUpWeapon.AddListener([&trace, handle] {
    const PlayerAttacker* a = handle.Get();
    // With no weapon in hand there is no type or ammo to report, so the line is skipped.
    if (!a || !a->CurrentWeapon()) return;
    trace.Write(
        TraceEvent::WEAPON_PICK_UP,
        {{"who", Who(*a)}, {"weapon", WeaponTypeName(a->CurrentWeaponType())}, {"ammo", a->CurrentWeaponAmoCount()}});
  });
  attacker.OnThrowWeapon.AddListener([&trace, handle] {
    if (const PlayerAttacker* a = handle.Get()) trace.Write(TraceEvent::WEAPON_THROW, {{"who", Who(*a)}});
  });
  // Each own model's rounds, read after the shot took one.
  for (Weapon* model : attacker.OwnWeapons()) {
    engine::Handle<Weapon> weapon(model);
    // The shot is heard on the model, but the line also names the fighter, so both handles must
    // still be alive.
    model->OnShoot.AddListener([&trace, handle, weapon] {
      const PlayerAttacker* a = handle.Get();
      const Weapon* w = weapon.Get();
      if (!a || !w) return;
      trace.Write(TraceEvent::WEAPON_SHOT,
                  {{"who", Who(*a)}, {"weapon", WeaponTypeName(w->Type())}, {"ammo", w->CurrentAmoCount()}});
    });
  }
}

// Rounds each coordinate to tenths, which keeps lines short: 1.26 becomes 12.6, then 13, and is
// written as 1.3.
Json Position(engine::Vector3 p) {
  auto round = [](float v) { return std::round(v * 10.0) / 10.0; };
  return Json::array({round(p.x), round(p.y), round(p.z)});
}

void TracePickUp(Trace& trace, PickupableWeapon& pickUp) {
  engine::Handle<PickupableWeapon> handle(&pickUp);
  // Settled once at attach time, since an object's type does not change, and copied into the
  // callbacks.
  const bool isBomb = dynamic_cast<Kelvane::Weapons::Bomb*>(&pickUp) != nullptr;
  // Shared by both listeners below. It uses the handle without testing it, so callers must do that
  // first. The position and weapon are read when the event fires, not when the listener is added.
  auto fields = [handle, isBomb] {
    Json line{{"name", handle->Object().Name()}};
    if (isBomb) line["kind"] = "bomb";
    else if (const Weapon* w = handle->GetWeapon()) line["weapon"] = WeaponTypeName(w->Type());
    line["position"] = Position(handle->GetTransform().Position());
    return line;
  };
  pickUp.OnPickUp.AddListener([&trace, handle, fields] {
    if (handle) trace.Write(TraceEvent::PICK_UP_TAKEN, fields());
  });
  pickUp.OnSpawn.AddListener([&trace, handle, fields] {
    if (handle) trace.Write(TraceEvent::PICK_UP_RESPAWNED, fields());
  });
}

}  // namespace

void AttachWeaponsTrace(engine::Application& app, Trace& trace) {
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    engine::Scene& scene = app.ActiveScene();
    std::vector<PlayerAttacker*> attackers;
    scene.FindComponents(attackers, true);
    for (PlayerAttacker* attacker : attackers) TraceAttacker(trace, *attacker);
    // Pick-ups on the map: every pick-up that no fighter owns as its model.
    std::vector<PickupableWeapon*> pickUps;
    scene.FindComponents(pickUps, true);
    // A fighter's own weapon models can be pick-ups too. Those found under a PlayerAttacker are
    // left out here, as TraceAttacker already follows the fighter's weapons.
    for (PickupableWeapon* pickUp : pickUps)
      if (!pickUp->Object().GetComponentInParent<PlayerAttacker>()) TracePickUp(trace, *pickUp);
  });
}

}  // namespace sim
