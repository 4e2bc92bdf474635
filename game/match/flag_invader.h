#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/match/flag_color.h"

class Health;

namespace Kelvane {

class Flag;

// A fighter's team membership in flag zones. It sits on the object whose collider enters the
// zones, beside the fighter's health: a death inside a zone takes the fighter out of the count at
// once, without waiting for its collider to leave.
class FlagInvader : public engine::Component {
 public:
  // Scene setting; Gray by default (counted with red).
  FlagColor TeamColor() const { return _teamColor; }
  void SetTeamColor(FlagColor teamColor) { _teamColor = teamColor; }

  // The flag whose zone counts this fighter now, or none. Set and cleared by the flag.
  void SetFlag(Flag* flag);
  void RemoveFlag();
  Flag* CurrentFlag() const;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void Destroyed() override;

 private:
  // Handler of the health's OnDead.
  void TryStopCaptureFlag();

  FlagColor _teamColor = FlagColor::Gray;
  engine::Handle<Health> _health;
  // The handler on the health's OnDead, while enabled.
  engine::ScopedConnection _onDead;
  engine::Handle<Flag> _flag;
};

}  // namespace Kelvane
