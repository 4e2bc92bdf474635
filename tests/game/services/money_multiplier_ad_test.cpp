/*
 * Plays out taps on the board's money button and follows the reward into three separate amounts:
 * this run's wallet, the stored total and the player's row. The wallet is multiplied, the stored
 * total grows by the same gain, and the row is doubled on its own. MoneyRewardWorld puts a minimal
 * board on top of the shared ad fixture; its Start must run before kills or taps, since loading
 * the level fills the component pointers. The last test repeats the flow on the board content
 * builds, where the button answers only once the big board is open.
 */
#include "game/services/money_multiplier_ad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"
#include "content/dressing/ads.h"
#include "content/match/leaderboard_boards.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/core/save_data.h"
#include "game/economy/wallet.h"
#include "game/match/leaderboard.h"
#include "game/match/leaderboard_string.h"

namespace {

using Kelvane::Leaderboard;
using Kelvane::LeaderboardString;
using Kelvane::Wallet;
using Kelvane::Core::SaveData;

constexpr int TIMER_LEVEL = 3;
// Money kept in the store from earlier runs.
constexpr int EARLIER_RUNS_MONEY = 5000;
constexpr int KILL_MONEY = 1000;  // a kill in the timed level

// The timed level's board at the end of a match: the player's row and a bot's, the fireworks,
// and the big board's "x2 money" button.
struct MoneyRewardWorld : AdsWorld {
  // These pointers are set by Build during the scene load and refer to components the scene owns,
  // so they are valid only while those objects exist.
  Leaderboard* board = nullptr;
  LeaderboardString* playerRow = nullptr;
  LeaderboardString* botRow = nullptr;
  engine::ParticleEffect* fireworks = nullptr;
  engine::Button* button = nullptr;
  Kelvane::Ads::MoneyMultiplierAd* ad = nullptr;
  int completed = 0;
  // Money, stored total and the player row's money when OnAdsComplete was raised.
  std::vector<int> atCompletion;

  void Start(double interstitialFill, double rewardedFill, engine::AdViewer viewer = engine::AdViewer::Watch) {
    SaveData::SetCurrentMoney(EARLIER_RUNS_MONEY);
    StartAds(interstitialFill, rewardedFill);
    // Has to follow StartAds, which installs the ad service whose settings are changed here.
    services.ads->Settings().viewer = viewer;
    app.Scenes().Register(TIMER_LEVEL, "TimerLevel", [this](engine::Scene& s) { Build(s); });
    app.LoadSceneNow(TIMER_LEVEL);
    // Build has run inside the load above, so ad is set by now.
    ad->OnAdsComplete.AddListener([this] {
      ++completed;
      atCompletion = {Wallet::CurrentMoney(), SaveData::CurrentMoney(), playerRow->CurrentMoneyAmount()};
    });
    app.RunFrames(2);
    // Drops whatever loading the level recorded, so the tests see only what their taps cause.
    timeline.clear();
  }
  void Build(engine::Scene& s) {
    auto row = [&](const char* name, bool isPlayer) {
      auto& r = s.CreateObject(name).AddComponent<LeaderboardString>();
      r.SetCharacterName(name);
      r.SetIsPlayer(isPlayer);
      return &r;
    };
    botRow = row("Bot", false);
    playerRow = row("You", true);
    fireworks = &s.CreateObject("Fireworks").AddComponent<engine::ParticleEffect>();
    board = &s.CreateObject("Leaderboard").AddComponent<Leaderboard>();
    board->SetSmallBoardStrings({botRow, playerRow});
    board->SetFireworksEffect(fireworks);
    button = &s.CreateObject("X2MoneyButton").AddComponent<engine::Button>();
    ad = &content::AddMoneyMultiplierAd(*button, *board);
  }
  // Kills by the player in this run: paid into the wallet and scored on the player's row.
  void PlayerKills(int kills) {
    // Wallet and board keep separate amounts, so a kill has to be entered in both; three kills
    // give 3000 in each.
    for (int i = 0; i < kills; ++i) {
      Wallet::AddMoneyByKill();
      Leaderboard::AddKill();
    }
    app.RunFrames(1);
  }
  // A tap on the button, then long enough for any advertisement to run its course.
  void TapAndWatch() {
    button->OnPointerClick(engine::PointerEventData{});
    // The advertisement runs for 2 seconds and the extra second leaves room for the reward to be
    // paid.
    app.RunSeconds(DISPLAY_SECONDS + 1);
  }
};

TEST(MoneyMultiplierAd, RewardDoublesMoneyAndThePlayersRowOnlyWhenAnAdvertisementIsWatched) {
  struct Case {
    const char* name;
    double interstitialFill;
    double rewardedFill;
    engine::AdViewer viewer;
    bool granted;
    const char* startedEvent;  // the advertisement event that carries the reward's placement
  };
  // With a rewarded fill of 0 and an interstitial fill of 1, the interstitial is shown instead,
  // still grants the reward and is reported under its own event name. With both at 0 nothing is
  // shown and nothing is paid.
  const Case cases[] = {
      {"rewarded advertisement watched", 1, 1, engine::AdViewer::Watch, true, "analytics rv_started"},
      {"an interstitial stands in for it", 1, 0, engine::AdViewer::Watch, true, "analytics fake_int_started"},
      {"rewarded advertisement closed early", 1, 1, engine::AdViewer::CloseEarly, false, "analytics rv_started"},
      {"no advertisement available", 0, 0, engine::AdViewer::Watch, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoneyRewardWorld w;
    w.Start(c.interstitialFill, c.rewardedFill, c.viewer);
    w.PlayerKills(3);
    ASSERT_EQ(Wallet::CurrentMoney(), 3 * KILL_MONEY);
    ASSERT_EQ(SaveData::CurrentMoney(), EARLIER_RUNS_MONEY + 3 * KILL_MONEY);
    ASSERT_EQ(w.playerRow->CurrentMoneyAmount(), 3 * KILL_MONEY);

    w.TapAndWatch();

    const int factor = c.granted ? 2 : 1;
    EXPECT_EQ(Wallet::CurrentMoney(), factor * 3 * KILL_MONEY);
    // With a reward this is 5000 + 6000 = 11000. Doubling the stored total itself would give 16000
    // and pay again for earlier runs.
    EXPECT_EQ(SaveData::CurrentMoney(), EARLIER_RUNS_MONEY + factor * 3 * KILL_MONEY)
        << "the stored total grows by what the money grew; earlier runs' money stays";
    EXPECT_EQ(w.playerRow->CurrentMoneyAmount(), factor * 3 * KILL_MONEY);
    EXPECT_EQ(w.playerRow->CurrentKillsAmount(), 3) << "kills are not doubled";
    EXPECT_EQ(w.botRow->CurrentMoneyAmount(), 0) << "only the player's row";
    EXPECT_EQ(w.fireworks->PlayCount(), c.granted ? 1 : 0);
    EXPECT_EQ(w.completed, c.granted ? 1 : 0);
    // The order is wallet, stored total, row. Already doubled values here show that listeners of
    // OnAdsComplete can read the final amounts.
    if (c.granted) {
      EXPECT_EQ(w.atCompletion, (std::vector<int>{6000, 11000, 6000})) << "raised once the reward is in";
    }
    if (c.startedEvent)
      EXPECT_EQ(w.Lines(c.startedEvent),
                (std::vector<std::string>{std::string(c.startedEvent) + " days_since_reg=4 placement=x2 money"}));
    else EXPECT_TRUE(w.Lines("ads Show").empty());
  }
}

TEST(MoneyMultiplierAd, EveryGrantedRewardMultipliesAgain) {
  MoneyRewardWorld w;
  w.Start(1, 1);
  w.PlayerKills(2);
  w.TapAndWatch();
  w.TapAndWatch();
  // Two kills give 2000, the first reward makes it 4000 and the second 8000. The stored total
  // follows with gains of 2000 and 4000 and ends at 13000.
  EXPECT_EQ(Wallet::CurrentMoney(), 2 * KILL_MONEY * 4);
  EXPECT_EQ(SaveData::CurrentMoney(), EARLIER_RUNS_MONEY + 2 * KILL_MONEY * 4);
  EXPECT_EQ(w.playerRow->CurrentMoneyAmount(), 2 * KILL_MONEY * 4);
  EXPECT_EQ(w.completed, 2);
  EXPECT_EQ(w.fireworks->PlayCount(), 2);
  EXPECT_EQ(w.Lines("ads ShowRewardedAd").size(), 2u);
}

TEST(MoneyMultiplierAd, WithNothingEarnedThisRunTheStoredTotalStays) {
  MoneyRewardWorld w;
  w.Start(1, 1);
  w.TapAndWatch();
  // The reward still counts as completed; twice 0 is 0, so the stored total gains nothing.
  EXPECT_EQ(w.completed, 1);
  EXPECT_EQ(Wallet::CurrentMoney(), 0);
  EXPECT_EQ(SaveData::CurrentMoney(), EARLIER_RUNS_MONEY);
  EXPECT_EQ(w.playerRow->CurrentMoneyAmount(), 0);
}

TEST(MoneyMultiplierAd, MultiplierIsASceneSetting) {
  MoneyRewardWorld w;
  w.Start(1, 1);
  EXPECT_EQ(w.ad->Multiplier(), Kelvane::Ads::MoneyMultiplierAd::DEFAULT_MULTIPLIER);
  w.ad->SetMultiplier(3);
  w.PlayerKills(1);
  w.TapAndWatch();
  // One kill with a multiplier of 3 turns 1000 into 3000, and the stored total gains the other
  // 2000, from 6000 to 8000.
  EXPECT_EQ(Wallet::CurrentMoney(), 3 * KILL_MONEY);
  EXPECT_EQ(SaveData::CurrentMoney(), EARLIER_RUNS_MONEY + 3 * KILL_MONEY);
  EXPECT_EQ(w.playerRow->CurrentMoneyAmount(), 2 * KILL_MONEY) << "the board's row doubles whatever the multiplier";
}

TEST(MoneyMultiplierAd, ARewardThatArrivesAfterTheBoardIsGoneStillPaysTheMoney) {
  MoneyRewardWorld w;
  w.Start(1, 1);
  w.PlayerKills(1);
  w.button->OnPointerClick(engine::PointerEventData{});
  w.app.RunFrames(1);  // on screen now
  // Both objects go while the advertisement is on screen, so the payment must not depend on them.
  // Do not use w.ad or w.board after this point.
  w.ad->Object().Destroy();
  w.board->Object().Destroy();
  w.app.RunSeconds(AdsWorld::DISPLAY_SECONDS + 1);
  EXPECT_EQ(Wallet::CurrentMoney(), 2 * KILL_MONEY);
  EXPECT_EQ(SaveData::CurrentMoney(), EARLIER_RUNS_MONEY + 2 * KILL_MONEY);
  // The component that raises the event is gone, so the money arrives without a completion.
  EXPECT_EQ(w.completed, 0);
}

// The timed level's own board from content, with the reward bound to its "x2 money" button.
TEST(MoneyMultiplierAd, OnTheTimedLevelsBigBoardTheButtonWorksOnceTheBoardIsOpen) {
  AdsWorld w;
  SaveData::SetCurrentMoney(EARLIER_RUNS_MONEY);
  w.StartAds(1, 1);
  // Declared outside the scene builder because the builder fills it by reference and the test uses
  // the parts after the load.
  content::LeaderboardParts parts;
  w.app.Scenes().Register(TIMER_LEVEL, "TimerLevel", [&](engine::Scene& s) {
    engine::GameObject& canvas = s.CreateObject("MatchCanvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    parts = content::BuildLeaderboard(s, canvas.GetTransform(), nullptr,
                                      {{"You", {255, 214, 0}, true}, {"Bot", {200, 40, 40}, false}});
    content::AddMoneyMultiplierAd(*parts.x2MoneyButton, *parts.leaderboard);
  });
  w.app.LoadSceneNow(TIMER_LEVEL);
  w.app.RunFrames(2);
  Wallet::AddMoneyByKill();
  Leaderboard::AddKill();
  w.app.RunFrames(1);
  LeaderboardString* row = Leaderboard::PlayerStrings();
  ASSERT_NE(row, nullptr);

  // This tap must have no effect. Had it been paid, the second reward below would leave 4000 in
  // the wallet instead of 2000.
  parts.x2MoneyButton->OnPointerClick(engine::PointerEventData{});
  w.app.RunSeconds(AdsWorld::DISPLAY_SECONDS + 1);
  EXPECT_TRUE(w.Lines("ads Show").empty()) << "the big board is still closed";

  parts.leaderboard->ShowBigBoard();
  // Lets the board finish opening before the second tap.
  w.app.RunSeconds(1);
  parts.x2MoneyButton->OnPointerClick(engine::PointerEventData{});
  w.app.RunSeconds(AdsWorld::DISPLAY_SECONDS + 1);
  EXPECT_EQ(w.Lines("ads ShowRewardedAd"), (std::vector<std::string>{"ads ShowRewardedAd placement=x2 money"}));
  EXPECT_EQ(Wallet::CurrentMoney(), 2 * KILL_MONEY);
  EXPECT_EQ(SaveData::CurrentMoney(), EARLIER_RUNS_MONEY + 2 * KILL_MONEY);
  EXPECT_EQ(row->CurrentMoneyAmount(), 2 * KILL_MONEY);
  EXPECT_EQ(parts.fireworks->PlayCount(), 1);
}

}  // namespace
