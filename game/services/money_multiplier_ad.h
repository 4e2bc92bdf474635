#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Kelvane {
class Leaderboard;
}

namespace Kelvane::Ads {

// Behind a button of the big end-of-match board: the "x2 money" reward multiplies the player's
// money and doubles the money of the player's leaderboard row, once a rewarded advertisement
// has been watched. It can be asked for again and again; every reward multiplies again.
class MoneyMultiplierAd : public engine::Component {
 public:
  static constexpr const char* REWARD_PLACEMENT = "x2 money";
  static constexpr int DEFAULT_MULTIPLIER = 2;

  // Scene settings.
  void SetMultiplier(int multiplier) { _multiplier = multiplier; }
  int Multiplier() const { return _multiplier; }
  void SetLeaderboard(Leaderboard* leaderboard);
  Leaderboard* GetLeaderboard() const;

  // Bound to the button: asks the ad front for the reward.
  void AddMoneyForReward();

  // Raised after the reward has been granted.
  engine::Event<> OnAdsComplete;

 private:
  // The board's part of a granted reward, once the money is multiplied.
  void RewardGranted();

  int _multiplier = DEFAULT_MULTIPLIER;
  engine::Handle<Leaderboard> _leaderboard;
};

}  // namespace Kelvane::Ads
