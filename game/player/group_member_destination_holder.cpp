/*
 * Spreads group members' destinations over an arc round this object. Configure sets the radius and
 * spread, InitializeMembersDestinations makes the places, and UpdateMembersDestinations moves them
 * after the object.
 */
#include "game/player/group_member_destination_holder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace Kelvane::Player {

void GroupMemberDestinationHolder::Configure(const Settings& settings) {
  _settings = settings;
  _currentRadius = settings.defaultRadius;
}

// Index 0 lies along +z; with a spread of 360 and four members, index 1 is at 90 degrees, along
// +x. The count must not be zero, which the callers' loops ensure.
engine::Vector3 GroupMemberDestinationHolder::Place(int index, int count, float radius) const {
  const float degrees = _settings.spreadAngle / static_cast<float>(count) * static_cast<float>(index);
  const float angle = degrees * engine::Mathf::DEG_TO_RAD;
  return GetTransform().Position() + engine::Vector3{std::sin(angle), 0, std::cos(angle)} * radius;
}

void GroupMemberDestinationHolder::InitializeMembersDestinations(int membersCount) {
  _currentRadius = _settings.defaultRadius;
  _memberDestinations.clear();
  for (int i = 0; i < membersCount; ++i) _memberDestinations.push_back(Place(i, membersCount, _settings.defaultRadius));
}

void GroupMemberDestinationHolder::UpdateMembersDestinations(int currentMembersAmount) {
  // A controller never has more members than its pool made places for.
  const int count = std::min(currentMembersAmount, static_cast<int>(_memberDestinations.size()));
  // The angles use the full amount passed in, while places past it keep their old positions.
  for (int i = 0; i < count; ++i)
    _memberDestinations[static_cast<size_t>(i)] = Place(i, currentMembersAmount, _currentRadius);
}

}  // namespace Kelvane::Player
