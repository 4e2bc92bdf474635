/*
 * Checks how money is earned, multiplied, stored and shown. Wallet's static calls change two
 * totals, the money earned in the running application and the stored total in SaveData, so both
 * are compared after a payment. The label is read on its own, since it changes at a scene's start
 * or through the update flag and not with each payment. The scene index sets what a kill pays.
 */
#include "game/economy/wallet.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/application.h"
#include "engine/ui/text.h"
#include "game/core/save_data.h"
#include "game/economy/wallet_view.h"

namespace {

using Kelvane::Wallet;
using Kelvane::Core::SaveData;

TEST(WalletShortForm, ThousandsAndMillionsWithOneDecimalAtMost) {
  struct Case {
    int total;
    const char* shown;
  };
  // 50 / 1000 = 0.05 is shown as 0.1k, so halves round up, while 40 gives 0.04 and drops to 0k.
  // The unit is chosen before rounding: 999999 is below a million, stays in thousands and reads
  // 1000k, not 1m.
  const Case cases[] = {{0, "0k"},        {40, "0k"},         {50, "0.1k"},         {500, "0.5k"},
                        {12345, "12.3k"}, {999999, "1000k"},  {1000000, "1m"},      {2500000, "2.5m"},
                        {1250, "1.3k"},   {999949, "999.9k"}, {INT_MAX, "2147.5m"}, {-500, "-0.5k"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(Wallet::ShortMoneyForm(c.total), c.shown);
  }
}

// A scene with a wallet and its view's label, in scene `index`.
class WalletFixture : public ::testing::Test {
 protected:
  WalletFixture() {
    for (int i = 0; i < 3; ++i)
      app.Scenes().Register(i, "Scene", [](engine::Scene& scene) {
        engine::GameObject& wallet = scene.CreateObject("Wallet");
        auto& view = wallet.AddComponent<Kelvane::WalletView>();
        wallet.AddComponent<Wallet>();
        view.SetMoneyAmountText(&scene.CreateObject("MoneyAmountText").AddComponent<engine::Text>());
      });
  }
  std::string Shown() { return app.ActiveScene().Find("MoneyAmountText")->GetComponent<engine::Text>()->GetText(); }
  // The one frame lets the scene start, which fills the label that the tests read next.
  void Open(int scene) {
    app.LoadSceneNow(scene);
    app.RunFrames(1);
  }
  engine::Application app;
};

TEST_F(WalletFixture, KillsPayTheSceneAmountIntoBothTotalsAndTheViewWaitsForTheNextStart) {
  Open(1);
  EXPECT_EQ(Shown(), "0k");
  EXPECT_EQ(Wallet::MoneyByKill(), 500);
  Wallet::AddMoneyByKill();
  EXPECT_EQ(Wallet::CurrentMoney(), 500);
  EXPECT_EQ(SaveData::CurrentMoney(), 500);
  app.RunFrames(2);
  EXPECT_EQ(Shown(), "0k") << "payments do not refresh the view";
  Open(2);
  EXPECT_EQ(Shown(), "0.5k");
  // A kill pays 500 in scene 1 and 1000 in scene 2, so the total below is 500 + 1000 = 1500.
  EXPECT_EQ(Wallet::MoneyByKill(), 1000);
  Wallet::AddMoneyByKill();
  EXPECT_EQ(Wallet::CurrentMoney(), 1500) << "money outlives scene loads";
  EXPECT_EQ(SaveData::CurrentMoney(), 1500);
}

TEST_F(WalletFixture, CaptureFlagPaysTenThousand) {
  Open(0);
  Wallet::AddMoneyByCaptureFlag();
  EXPECT_EQ(Wallet::CurrentMoney(), 10000);
  EXPECT_EQ(SaveData::CurrentMoney(), 10000);
  EXPECT_EQ(Wallet::MoneyByCaptureFlag(), 10000);
}

TEST_F(WalletFixture, MultiplyingKeepsMoneyFromEarlierRuns) {
  SaveData::SetCurrentMoney(10000);  // earned in earlier runs
  Open(2);
  Wallet::AddMoneyByKill();
  ASSERT_EQ(SaveData::CurrentMoney(), 11000);
  // Only this run's share is multiplied: 1000 becomes 2000 and adds 1000 to the stored 11000.
  // Tripling 2000 then adds 4000, which gives 16000.
  Wallet::MultiplyMoney(2);
  EXPECT_EQ(Wallet::CurrentMoney(), 2000);
  EXPECT_EQ(SaveData::CurrentMoney(), 12000) << "the stored total grows by what CurrentMoney grew";
  Wallet::MultiplyMoney(3);
  EXPECT_EQ(Wallet::CurrentMoney(), 6000);
  EXPECT_EQ(SaveData::CurrentMoney(), 16000);
}

TEST_F(WalletFixture, MoneyStopsAtTheLargestIntegerAndNeverTurnsNegative) {
  struct Case {
    const char* name;
    int stored;
    void (*pay)();
    int storedAfter;
  };
  // A kill in scene 2 pays 1000, so the first sum would pass INT_MAX by 900 and is held there.
  // -5000 + 1000 = -4000 is raised to 0.
  const Case cases[] = {
      {"kill near the top", INT_MAX - 100, [] { Wallet::AddMoneyByKill(); }, INT_MAX},
      {"flag at the top", INT_MAX, [] { Wallet::AddMoneyByCaptureFlag(); }, INT_MAX},
      {"kill on a damaged negative total", -5000, [] { Wallet::AddMoneyByKill(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application local;
    local.Scenes().Register(2, "Scene", [](engine::Scene&) {});
    local.LoadSceneNow(2);
    SaveData::SetCurrentMoney(c.stored);
    c.pay();
    EXPECT_EQ(SaveData::CurrentMoney(), c.storedAfter);
  }
  Open(2);
  for (int i = 0; i < 3; ++i) Wallet::AddMoneyByCaptureFlag();
  // 30000 doubled 16 times is 1966080000; the 17th doubling would pass INT_MAX, and the last three
  // must stay at the limit.
  for (int i = 0; i < 20; ++i) Wallet::MultiplyMoney(2);
  EXPECT_EQ(Wallet::CurrentMoney(), INT_MAX);
  EXPECT_EQ(SaveData::CurrentMoney(), INT_MAX);
}

TEST_F(WalletFixture, MultipliersBelowOneChangeNothing) {
  Open(2);
  Wallet::AddMoneyByKill();
  for (int m : {0, -2}) {
    SCOPED_TRACE(m);
    Wallet::MultiplyMoney(m);
    EXPECT_EQ(Wallet::CurrentMoney(), 1000);
    EXPECT_EQ(SaveData::CurrentMoney(), 1000);
  }
}

TEST_F(WalletFixture, UpdateFlagPaysOneKillAndRefreshesOnce) {
  Open(2);
  app.ActiveScene().FindComponent<Wallet>()->SetUpdate(true);
  // If the flag stayed set, three frames would pay 3000.
  app.RunFrames(3);
  EXPECT_EQ(Wallet::CurrentMoney(), 1000);
  EXPECT_EQ(Shown(), "1k");
}

TEST(Wallet, EachApplicationStartsWithNoMoneyEarned) {
  {
    engine::Application first;
    Wallet::AddMoneyByCaptureFlag();
    EXPECT_EQ(Wallet::CurrentMoney(), 10000);
  }
  engine::Application second;
  EXPECT_EQ(Wallet::CurrentMoney(), 0);
}

}  // namespace
