#pragma once
#include "game/player/group_member_destination_holder.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Kelvane::Player {
class PlayerGroupController;
class PlayerGroupMemberTimerView;
}  // namespace Kelvane::Player

namespace content {

// Ring radii of the player's group: wide enough that four followers do not crowd the player.
inline constexpr float GROUP_DEFAULT_RADIUS = 2.5f;
inline constexpr float GROUP_ATTACK_RADIUS = 3.0f;

// Gives a group controller its ring of places: a destination holder on the controller's object,
// handed to the controller (so two controllers may share one object, each with its own ring).
Kelvane::Player::GroupMemberDestinationHolder& AddDestinationRing(
    Kelvane::Player::PlayerGroupController& controller,
    const Kelvane::Player::GroupMemberDestinationHolder::Settings& settings = {GROUP_DEFAULT_RADIUS,
                                                                               GROUP_ATTACK_RADIUS, 360.0f});

// The parent object `name` of a controller's pooled members, under the controller's object and
// handed to it; the controller detaches it when it starts.
engine::Transform& BuildGroupMembersParent(Kelvane::Player::PlayerGroupController& controller, const char* name);

// A member's life timer: a small filled image "LifeTimer" in a world-space canvas `height` units
// above the member's root, and the timer view on the member itself.
Kelvane::Player::PlayerGroupMemberTimerView& BuildGroupMemberTimer(engine::GameObject& member, float height);

}  // namespace content
