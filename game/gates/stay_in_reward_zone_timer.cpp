/*
 * Turns trigger contacts into timed stays in reward zones. The trigger callbacks only queue
 * contacts; FrameStep replays them in order, starting and stopping stays, and then advances the
 * running one. A completed stay clears _isActive but keeps _currentZone, so leaving the zone still
 * resets its display without reporting an abandoned stay.
 */
#include "game/gates/stay_in_reward_zone_timer.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "game/combat/health.h"
#include "game/gates/i_reward_zone.h"

namespace Kelvane::Gates {

double StayInRewardZoneTimer::Now() const { return App().GetTime().LevelTime(); }

void StayInRewardZoneTimer::TriggerEntered(engine::Collider& other) {
  if (!IsActiveAndEnabled()) return;
  if (auto* zone = other.Object().GetComponent<IRewardZone>())
    _contacts.push_back({engine::Handle<IRewardZone>(zone), true});
}

void StayInRewardZoneTimer::TriggerLeft(engine::Collider& other) {
  if (!IsActiveAndEnabled()) return;
  if (auto* zone = other.Object().GetComponent<IRewardZone>())
    _contacts.push_back({engine::Handle<IRewardZone>(zone), false});
}

void StayInRewardZoneTimer::Enabled() {
  _health.Reset(GetComponent<Health>());
  if (Health* health = _health.Get()) health->OnDead.Add(this, &StayInRewardZoneTimer::FighterDied);
}

void StayInRewardZoneTimer::Disabled() {
  if (Health* health = _health.Get()) health->OnDead.Remove(this, &StayInRewardZoneTimer::FighterDied);
  // Disabling ends the stay as death does, so no queued contact survives until the next enabling.
  FighterDied();
}

// Ends the stay as leaving the zone would, and drops the contacts not yet handled.
void StayInRewardZoneTimer::FighterDied() {
  _contacts.clear();
  // StopTimer needs _currentZone to reset the zone's display, so the handle is cleared only
  // afterwards.
  StopTimer();
  _currentZone.Reset();
}

bool StayInRewardZoneTimer::IsFighterDead() const {
  const Health* health = _health.Get();
  return health && health->CurrentHealth() <= 0;
}

void StayInRewardZoneTimer::FrameStep() {
  if (!_contacts.empty()) {
    // Contacts reported while these run wait for the next frame.
    engine::PoolVector<Contact> contacts;
    contacts.swap(_contacts);
    for (const Contact& c : contacts) {
      if (c.entered) {
        if (IRewardZone* zone = c.zone.Get(); zone && !IsFighterDead()) Enter(*zone);
      } else if (c.zone.Get() == _currentZone.Get()) {
        // Only the current zone's exit counts: after walking from A into an overlapping B, leaving
        // A changes nothing.
        StopTimer();
        _currentZone.Reset();
      }
    }
  }
  if (!_isActive) return;
  IRewardZone* zone = _currentZone.Get();
  // The zone went away during the stay, so the stay ends without a reward or an event.
  if (!zone) {
    _isActive = false;
    return;
  }
  zone->ProcessGettingReward(NormalizedTime());
  // Entered at 10 s with a 5 s wait, the zone pays on the first frame past 15 s.
  if (engine::Time::IsLater(Now(), _timeToGetReward)) {
    // Cleared before the events and the reward, so a StopTimer call made from them does not report
    // this stay as abandoned.
    _isActive = false;
    OnStayCompleted.Raise(*zone);
    OnRewardGiven.Raise(*zone, false);
    zone->GetReward();
  }
}

void StayInRewardZoneTimer::Enter(IRewardZone& zone) {
  if (_currentZone) StopTimer();
  if (zone.IsFreeReward()) {
    OnRewardGiven.Raise(zone, true);
    zone.GetReward();
    return;
  }
  _currentZone.Reset(&zone);
  zone.StartProcessGettingReward();
  _startGettingRewardTime = Now();
  _isActive = true;
  _timeToGetReward = _startGettingRewardTime + _waitingTime;
  OnStayStarted.Raise(zone);
}

void StayInRewardZoneTimer::StopTimer() {
  const bool wasActive = _isActive;
  _isActive = false;
  IRewardZone* zone = _currentZone.Get();
  if (!zone) return;
  zone->StopProcessGettingReward();
  if (wasActive) OnStayAbandoned.Raise(*zone, NormalizedTime());
}

float StayInRewardZoneTimer::NormalizedTime() const {
  const double span = _timeToGetReward - _startGettingRewardTime;
  // A waiting time of zero or less reports 0 instead of dividing by it.
  if (span <= 0) return 0;
  return static_cast<float>(std::clamp((Now() - _startGettingRewardTime) / span, 0.0, 1.0));
}

}  // namespace Kelvane::Gates
