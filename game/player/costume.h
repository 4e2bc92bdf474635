/*
 * Holds the references that make a costume usable by its wearer, set together through Configure
 * and read through plain getters. PlayerClone takes the animator and the three weapon attach
 * points from here after each costume change.
 */
#pragma once
#include "engine/core/component.h"

namespace engine {
class Transform;
}

namespace Kelvane::Player {

class PlayerAnimator;
class PlayerMaterialsChanger;

// The root of a costume template: its animator, weapon attach points and materials changer.
class Costume : public engine::Component {
 public:
  // The pointers are not owned. Configure replaces the whole set, so a field left out goes back to
  // null or false instead of keeping its earlier value.
  struct Settings {
    PlayerAnimator* animator = nullptr;
    engine::Transform* pistolParent = nullptr;
    engine::Transform* assaultRifleParent = nullptr;
    engine::Transform* flamethrowerParent = nullptr;
    PlayerMaterialsChanger* materialsChanger = nullptr;
    bool isReward = false;
  };
  void Configure(const Settings& settings) { _settings = settings; }

  PlayerAnimator* Animator() const { return _settings.animator; }
  engine::Transform* PistolParent() const { return _settings.pistolParent; }
  engine::Transform* AssaultRifleParent() const { return _settings.assaultRifleParent; }
  engine::Transform* FlamethrowerParent() const { return _settings.flamethrowerParent; }
  PlayerMaterialsChanger* MaterialsChanger() const { return _settings.materialsChanger; }
  bool IsReward() const { return _settings.isReward; }

 private:
  Settings _settings;
};

}  // namespace Kelvane::Player
