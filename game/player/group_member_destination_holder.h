#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Kelvane::Player {

// The ring of places around its object that a group's members run to. Place 0 lies along world
// +z from the centre and each next one is turned clockwise (seen from above) toward +x; the ring
// keeps the centre's height and does not turn with the player.
class GroupMemberDestinationHolder : public engine::Component {
 public:
  // Scene settings: ring radii in world units outside and in attack mode, and the arc in degrees
  // the places are spread over.
  struct Settings {
    float defaultRadius = 5.0f;
    float attackRadius = 5.0f;
    float spreadAngle = 360.0f;
  };
  void Configure(const Settings& settings);
  const Settings& GetSettings() const { return _settings; }
  float CurrentRadius() const { return _currentRadius; }

  // Makes one place per pooled member, spaced for all of them, at the default radius.
  void InitializeMembersDestinations(int membersCount);
  // Re-spaces the first `currentMembersAmount` places for that many members at the current radius;
  // the places beyond keep their values.
  void UpdateMembersDestinations(int currentMembersAmount);
  void SetAttackRadius() { _currentRadius = _settings.attackRadius; }
  void SetDefaultRadius() { _currentRadius = _settings.defaultRadius; }

  // One place per pooled member, index-aligned with the controller's list of members.
  const std::vector<engine::Vector3>& GetMembersDestinations() const { return _memberDestinations; }

 private:
  engine::Vector3 Place(int index, int count, float radius) const;

  Settings _settings;

  float _currentRadius = Settings{}.defaultRadius;
  std::vector<engine::Vector3> _memberDestinations;
};

}  // namespace Kelvane::Player
