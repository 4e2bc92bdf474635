#include "game/match/flag_invader.h"

#include "game/combat/health.h"
#include "game/match/flag.h"

namespace Kelvane {

void FlagInvader::SetFlag(Flag* flag) { _flag.Reset(flag); }

void FlagInvader::RemoveFlag() { _flag.Reset(); }

Flag* FlagInvader::CurrentFlag() const { return _flag.Get(); }

void FlagInvader::Created() { _health.Reset(GetComponent<Health>()); }

void FlagInvader::Enabled() {
  // A health added after this component (outside scene building) is found here instead.
  if (!_health) _health.Reset(GetComponent<Health>());
  if (Health* health = _health.Get()) _onDead = health->OnDead.Connect(this, &FlagInvader::TryStopCaptureFlag);
}

void FlagInvader::Disabled() { _onDead.Release(); }

void FlagInvader::Destroyed() {
  // A destroyed fighter's collider leaves the zone when this component can no longer be found,
  // so the flag would keep counting it.
  TryStopCaptureFlag();
}

void FlagInvader::TryStopCaptureFlag() {
  Flag* flag = _flag.Get();
  if (!flag) return;
  flag->ForceLeftFromZone(*this);
  _flag.Reset();
}

}  // namespace Kelvane
