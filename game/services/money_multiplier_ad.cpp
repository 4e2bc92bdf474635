#include "game/services/money_multiplier_ad.h"

#include "game/economy/wallet.h"
#include "game/match/leaderboard.h"
#include "game/services/ad_manager.h"

namespace Kelvane::Ads {

void MoneyMultiplierAd::SetLeaderboard(Leaderboard* leaderboard) { _leaderboard.Reset(leaderboard); }

Leaderboard* MoneyMultiplierAd::GetLeaderboard() const { return _leaderboard.Get(); }

void MoneyMultiplierAd::AddMoneyForReward() {
  // The reward may come after this board is gone; the money watched for is paid all the same.
  engine::Handle<MoneyMultiplierAd> self(this);
  const int multiplier = _multiplier;
  AdManager::TryShowRewardedAd(REWARD_PLACEMENT, [self, multiplier] {
    Wallet::MultiplyMoney(multiplier);
    if (MoneyMultiplierAd* ad = self.Get()) ad->RewardGranted();
  });
}

void MoneyMultiplierAd::RewardGranted() {
  if (Leaderboard* leaderboard = _leaderboard.Get()) leaderboard->AddMoneyForPlayer();
  OnAdsComplete.Raise();
}

}  // namespace Kelvane::Ads
