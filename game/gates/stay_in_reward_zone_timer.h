#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

class Health;

namespace Kelvane::Gates {

class IRewardZone;

// On the player character: times its stay in the reward zone it entered, on the level clock,
// and calls the zone (see IRewardZone for the order of calls). A free zone gives its reward at
// entry and abandons the stay being timed elsewhere; any other zone gives it on the first frame
// more than the waiting time after entry.
//
// Entries and exits reported by the physics step are handled in order at the start of this
// frame step, on the same level time: by then the zone itself has also seen the entry, whatever
// order the engine told the two sides in, so a free zone already knows who is asking.
//
// A stay ends when the fighter on this object dies, and a dead fighter starts none.
class StayInRewardZoneTimer : public engine::Component {
 public:
  static constexpr float DEFAULT_WAITING_TIME = 5.0f;

  // Seconds of level clock a paid zone needs.
  float WaitingTime() const { return _waitingTime; }
  void SetWaitingTime(float seconds) { _waitingTime = seconds; }

  // For observers (the window's inspector): a timed stay is running, and its share of the
  // waiting time so far.
  bool IsStaying() const { return _currentZone.Get() != nullptr; }
  float NormalizedTime() const;

  // For observers (the simulator's trace): a timed stay began in a zone.
  engine::Event<IRewardZone&> OnStayStarted;
  // A timed stay reached its end; the reward follows at once.
  engine::Event<IRewardZone&> OnStayCompleted;
  // A zone was asked for its reward: at entry (a free zone) or after a completed stay.
  engine::Event<IRewardZone&, bool> OnRewardGiven;
  // A timed stay stopped before it completed, at this share of the waiting time.
  engine::Event<IRewardZone&, float> OnStayAbandoned;

 protected:
  void Enabled() override;
  void Disabled() override;
  void FrameStep() override;
  void TriggerEntered(engine::Collider& other) override;
  void TriggerLeft(engine::Collider& other) override;

 private:
  struct Contact {
    engine::Handle<IRewardZone> zone;
    bool entered;
  };

  void Enter(IRewardZone& zone);
  void Leave(IRewardZone& zone);
  void StopTimer();
  void FighterDied();
  bool IsFighterDead() const;
  double Now() const;

  float _waitingTime = DEFAULT_WAITING_TIME;
  engine::Handle<IRewardZone> _currentZone;
  double _startGettingRewardTime = 0;
  double _timeToGetReward = 0;
  bool _isActive = false;
  engine::PoolVector<Contact> _contacts;  // handed over each frame: pooled memory
  engine::Handle<Health> _health;
};

}  // namespace Kelvane::Gates
