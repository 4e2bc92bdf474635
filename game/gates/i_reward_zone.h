#pragma once

namespace Kelvane::Gates {

// A trigger volume that rewards the player for a stay (or at once, when free). The player's
// StayInRewardZoneTimer calls it: for one stay StartProcessGettingReward once, then
// ProcessGettingReward once per frame with a non-decreasing value, then either GetReward once
// (the stay completed) or StopProcessGettingReward (left, or another zone entered). After a
// completed stay StopProcessGettingReward still comes when the player leaves or enters another
// zone. A zone free at the moment of entry gets only GetReward, at entry.
class IRewardZone {
 public:
  virtual ~IRewardZone() = default;
  // The zone gives its reward at once on entry, without a stay.
  virtual bool IsFreeReward() const = 0;
  // Gives the reward now (also called by other parts on their own).
  virtual void GetReward() = 0;
  // A timed stay has begun: show the progress at its start.
  virtual void StartProcessGettingReward() = 0;
  // The stay has reached `normalizedTime`: 0 at its start, 1 at its end.
  virtual void ProcessGettingReward(float normalizedTime) = 0;
  // The stay has ended or been abandoned: reset the progress display.
  virtual void StopProcessGettingReward() = 0;
};

}  // namespace Kelvane::Gates
