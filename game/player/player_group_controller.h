#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace Kelvane::Player {

class GroupMemberDestinationHolder;

// Base of the controllers of the player's clones and drones. It sits on an object that moves and
// turns with the player, owns the parent object of the pooled members, finds the ring of places
// (a GroupMemberDestinationHolder on its own object) and remembers where it stood at the end of
// its previous frame step. The concrete controllers keep their own typed lists of members; index
// i of such a list runs to place i of the ring, and the helpers below work on those lists.
class PlayerGroupController : public engine::Component {
 public:
  // Scene setting: the object the pooled members are placed under. The concrete controller
  // detaches it from its parent when it starts, so members move in the world, not with the player.
  void SetGroupMembersParent(engine::Transform* parent);
  engine::Transform* GroupMembersParent() const;
  // Scene setting: the ring to use when the object carries more than one (both controllers on
  // the player's own object). Unset, the first holder on the controller's object is found at
  // creation.
  void SetDestinationHolder(GroupMemberDestinationHolder* holder);
  GroupMemberDestinationHolder* DestinationHolder() const;

  // The controller's world position at the end of its previous frame step.
  engine::Vector3 LastFramePosition() const { return _lastFramePosition; }

 protected:
  // Finds the ring.
  void Created() override;

  // Takes the members' parent out of the player's tree, keeping its world pose.
  void DetachGroupMembersParent();
  // The controller stands elsewhere than at the end of its previous frame step.
  bool IsMovedSinceLastFrame() const;
  // Call at the end of every frame step, with or without members.
  void RememberFramePosition();

  // Re-spaces the ring for all of `members` (the dying ones keep their index and so their gap)
  // and sends each living member i to place i at `speed`; `beforeMove(member)` runs for each
  // living member between the two.
  template <class TMember, class BeforeMove>
  void MoveMembersToPlaces(const std::vector<TMember*>& members, float speed, BeforeMove beforeMove);
  template <class TMember>
  void MoveMembersToPlaces(const std::vector<TMember*>& members, float speed) {
    MoveMembersToPlaces(members, speed, [](TMember&) {});
  }
  // Every living member dies: with its death scene (deactivated DISABLE_DELAY seconds later) or
  // at once; `remove(member)` then takes it off the controller's list and back into the pool.
  // Dying members are left to their own removal. Works over a copy, as `remove` changes the list.
  template <class TMember, class Remove>
  static void KillMembers(const std::vector<TMember*>& members, bool withDeathScene, Remove remove);

 private:
  void UpdateDestinations(int membersCount);
  engine::Vector3 Destination(size_t index) const;

  engine::Handle<engine::GameObject> _groupMembersParent;
  engine::Handle<GroupMemberDestinationHolder> _destinationHolder;
  engine::Vector3 _lastFramePosition;
};

template <class TMember, class BeforeMove>
void PlayerGroupController::MoveMembersToPlaces(const std::vector<TMember*>& members, float speed,
                                                BeforeMove beforeMove) {
  if (!DestinationHolder()) return;
  UpdateDestinations(static_cast<int>(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    TMember* member = members[i];
    if (!member || member->IsDisabled()) continue;
    member->SetMoveSpeed(speed);
    beforeMove(*member);
    member->MoveTo(Destination(i));
  }
}

template <class TMember, class Remove>
void PlayerGroupController::KillMembers(const std::vector<TMember*>& members, bool withDeathScene, Remove remove) {
  // `remove` takes members off `members` itself, so the walk needs a copy of its own.
  const std::vector<TMember*> copy = members;  // NOLINT(performance-unnecessary-copy-initialization)
  for (TMember* member : copy) {
    if (!member || member->IsDisabled()) continue;
    if (withDeathScene) member->KillAndDisable();
    else member->Disable();
    remove(*member);
  }
}

}  // namespace Kelvane::Player
