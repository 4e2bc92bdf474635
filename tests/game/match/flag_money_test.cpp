/*
 * Plays out a flag that pays its team over time and checks the results in the wallet, the saved
 * total, the pop-up log, the confetti and the countdown label. A test builds a MoneyLevel, lets a
 * team take the flag through TakeFlag and then moves game time forward with RunUntil. RunUntil
 * measures from takenAt, so it has to come after a capture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/particle_effect.h"
#include "engine/ui/image.h"
#include "flag_fixture.h"
#include "game/core/save_data.h"
#include "game/economy/wallet.h"
#include "game/match/flag_money_sender_by_time.h"

namespace {

using flags_test::Fighter;
using flags_test::FlagLevel;
using Kelvane::FlagColor;
using Kelvane::Wallet;
using Kelvane::Core::SaveData;

// A flag that a team takes on the first frame it counts anybody.
class MoneyLevel : public FlagLevel {
 public:
  MoneyLevel() {
    flag->SetDefaultCaptureSpeed(10000);
    sender = flag->GetComponent<Kelvane::FlagMoneySenderByTime>();
  }
  // Brings `count` fighters of `color` into the zone and runs to the frame they took the flag.
  void TakeFlag(FlagColor color, int count) {
    int placed = 0;
    AddTeam(color, count, placed);
    while (flag->CurrentFlagColor() != color && app.GetTime().FrameCount() < 100) app.RunFrames(1);
    // A fatal assertion leaves only this function. If the frame limit runs out, takenAt keeps its
    // old value and the calling test carries on.
    ASSERT_EQ(flag->CurrentFlagColor(), color);
    takenAt = app.GetTime().GameTime();
  }
  // Runs until `seconds` of game time have passed since the flag was taken.
  void RunUntil(double seconds) {
    while (app.GetTime().GameTime() - takenAt < seconds - 1e-6) app.RunFrames(1);
  }
  // Counts exact matches in the log, so a pop-up for another amount does not add to the number.
  int MoneyPopUps() const { return static_cast<int>(std::count(log.begin(), log.end(), "money pop-up 10000")); }
  // True needs both widgets on; false only says that at least one of them is off.
  bool TimerShown() {
    return Label("MoneyTimerText").IsEnabled() && Find("MoneyTimerImage").GetComponent<engine::Image>()->IsEnabled();
  }
  engine::ParticleEffect& Confetti() { return *Find("Confetti").GetComponent<engine::ParticleEffect>(); }

  Kelvane::FlagMoneySenderByTime* sender = nullptr;
  double takenAt = 0;
};

TEST(FlagMoney, AYellowFlagPaysTheFlagMoneyEvery30Seconds) {
  MoneyLevel level;
  EXPECT_FALSE(level.TimerShown()) << "hidden until the player's team holds the flag";
  level.TakeFlag(FlagColor::Yellow, 1);
  EXPECT_TRUE(level.sender->IsActive());
  EXPECT_TRUE(level.TimerShown());
  EXPECT_EQ(level.Label("MoneyTimerText").GetText(), "30");

  struct Step {
    double at;  // seconds since the capture
    int money;
    const char* shown;
  };
  // The label rounds the time left: 45.4 seconds leaves 14.6 until the payment at 60 and reads 15,
  // while 0.1 left already reads 0. Just after a payment it is back at 30.
  const Step steps[] = {
      {10.0, 0, "20"},     {29.9, 0, "0"},     {30.1, 10000, "30"},
      {45.4, 10000, "15"}, {59.9, 10000, "0"}, {60.2, 20000, "30"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    level.RunUntil(s.at);
    EXPECT_EQ(Wallet::CurrentMoney(), s.money);
    EXPECT_EQ(SaveData::CurrentMoney(), s.money);
    EXPECT_EQ(level.MoneyPopUps(), s.money / Wallet::MONEY_BY_CAPTURE_FLAG);
    EXPECT_EQ(level.Confetti().PlayCount(), s.money / Wallet::MONEY_BY_CAPTURE_FLAG);
    EXPECT_EQ(level.Label("MoneyTimerText").GetText(), s.shown);
  }
}

TEST(FlagMoney, ARedFlagPaysNothing) {
  MoneyLevel level;
  level.TakeFlag(FlagColor::Red, 2);
  // Goes past 30 and 60 seconds, the two moments at which a yellow flag would have paid.
  level.RunUntil(65);
  EXPECT_FALSE(level.sender->IsActive());
  EXPECT_FALSE(level.TimerShown());
  EXPECT_EQ(Wallet::CurrentMoney(), 0);
  EXPECT_EQ(SaveData::CurrentMoney(), 0);
  EXPECT_EQ(level.MoneyPopUps(), 0);
  EXPECT_EQ(level.Confetti().PlayCount(), 0);
}

TEST(FlagMoney, ALostFlagStopsPayingAndARecaptureWaitsAFullInterval) {
  MoneyLevel level;
  // A stored total of 500 makes the two sums differ, so the wallet must read 10000 while the save
  // reads 10500.
  SaveData::SetCurrentMoney(500);
  level.TakeFlag(FlagColor::Yellow, 1);
  level.RunUntil(30.1);
  ASSERT_EQ(Wallet::CurrentMoney(), 10000);
  EXPECT_EQ(SaveData::CurrentMoney(), 10500) << "added to the stored total";

  // Red drains and takes the flag in a few frames.
  int placed = 5;
  std::vector<Fighter> reds = level.AddTeam(FlagColor::Red, 3, placed);
  // The 35 second limit ends the loop if red never wins, well before a second payment at 60 could
  // blur the result.
  while (level.flag->CurrentFlagColor() != FlagColor::Red && level.app.GetTime().GameTime() - level.takenAt < 35)
    level.app.RunFrames(1);
  ASSERT_EQ(level.flag->CurrentFlagColor(), FlagColor::Red);
  EXPECT_FALSE(level.sender->IsActive());
  EXPECT_FALSE(level.TimerShown());
  // Passes the 60 second mark, where the first capture would have paid again had its countdown
  // kept running.
  level.RunUntil(70);
  EXPECT_EQ(Wallet::CurrentMoney(), 10000);

  // The player's team takes it back: the countdown starts again at the full interval.
  for (const Fighter& r : reds) FlagLevel::MoveTo(r, flags_test::OUTSIDE);
  while (level.flag->CurrentFlagColor() != FlagColor::Yellow && level.app.GetTime().GameTime() - level.takenAt < 75)
    level.app.RunFrames(1);
  ASSERT_EQ(level.flag->CurrentFlagColor(), FlagColor::Yellow);
  EXPECT_TRUE(level.TimerShown());
  EXPECT_NEAR(level.sender->Timer(), 30.0f, 0.05f);
  // RunUntil now counts from the recapture, so 29.9 and 30.1 lie just before and just after the
  // new payment.
  level.takenAt = level.app.GetTime().GameTime();
  level.RunUntil(29.9);
  EXPECT_EQ(Wallet::CurrentMoney(), 10000);
  level.RunUntil(30.1);
  EXPECT_EQ(Wallet::CurrentMoney(), 20000);
  EXPECT_EQ(SaveData::CurrentMoney(), 20500);
}

TEST(FlagMoney, TheIntervalIsASceneSetting) {
  MoneyLevel level;
  level.sender->SetCapturedTimeForGetMoney(5);
  level.TakeFlag(FlagColor::Yellow, 1);
  EXPECT_EQ(level.Label("MoneyTimerText").GetText(), "5");
  // Three intervals of 5 seconds fit into 15.1, which gives 3 x 10000.
  level.RunUntil(15.1);
  EXPECT_EQ(Wallet::CurrentMoney(), 30000);
}

}  // namespace
