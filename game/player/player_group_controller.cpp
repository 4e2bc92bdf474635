/*
 * Gives clone and drone controllers their shared base: the members' parent, the ring of places and
 * the movement check. A move first has the ring re-spaced for the member count, then reads one
 * place per index.
 */
#include "game/player/player_group_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/player/group_member_destination_holder.h"

namespace Kelvane::Player {

void PlayerGroupController::SetGroupMembersParent(engine::Transform* parent) {
  _groupMembersParent.Reset(parent ? &parent->Object() : nullptr);
}

engine::Transform* PlayerGroupController::GroupMembersParent() const {
  engine::GameObject* parent = _groupMembersParent.Get();
  return parent ? &parent->GetTransform() : nullptr;
}

void PlayerGroupController::SetDestinationHolder(GroupMemberDestinationHolder* holder) {
  _destinationHolder.Reset(holder);
}

GroupMemberDestinationHolder* PlayerGroupController::DestinationHolder() const { return _destinationHolder.Get(); }

void PlayerGroupController::Created() {
  // A ring set before creation wins over the lookup.
  if (!_destinationHolder) _destinationHolder.Reset(GetComponent<GroupMemberDestinationHolder>());
}

void PlayerGroupController::DetachGroupMembersParent() {
  if (engine::Transform* parent = GroupMembersParent()) parent->SetParent(nullptr, true);
}

bool PlayerGroupController::IsMovedSinceLastFrame() const {
  // Exact test with no tolerance: the smallest measurable shift counts as movement, while turning
  // on the spot does not.
  return (GetTransform().Position() - _lastFramePosition).SqrMagnitude() > 0;
}

// Overwrites the position the movement check compares with, so run that check earlier in the step.
void PlayerGroupController::RememberFramePosition() { _lastFramePosition = GetTransform().Position(); }

void PlayerGroupController::UpdateDestinations(int membersCount) {
  if (GroupMemberDestinationHolder* holder = DestinationHolder()) holder->UpdateMembersDestinations(membersCount);
}

engine::Vector3 PlayerGroupController::Destination(size_t index) const {
  GroupMemberDestinationHolder* holder = DestinationHolder();
  // Without a ring, or past its end (index 3 of 3 places), the member is sent to the controller's
  // own position.
  if (!holder || index >= holder->GetMembersDestinations().size()) return GetTransform().Position();
  return holder->GetMembersDestinations()[index];
}

}  // namespace Kelvane::Player
