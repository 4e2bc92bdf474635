#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Kelvane {

class WalletView;

// Counts the money the player earns, adds every payment to the stored total at once, and shows
// the stored total in short form through the WalletView beside it. The money values belong to
// the running application, not to one wallet, so they outlive scene loads. Money never passes
// 2,147,483,647 and the stored total never turns negative: payments stop at the maximum.
class Wallet : public engine::Component {
 public:
  static constexpr int MONEY_BY_CAPTURE_FLAG = 10000;
  static constexpr int MONEY_BY_KILL_IN_ARENA = 500;
  static constexpr int MONEY_BY_KILL = 1000;

  // Money earned since the application started (never loaded from the store).
  static int CurrentMoney();
  static int MoneyByCaptureFlag() { return MONEY_BY_CAPTURE_FLAG; }
  // 500 while the arena is the active scene, 1000 in every other scene.
  static int MoneyByKill();

  static void AddMoneyByKill();
  static void AddMoneyByCaptureFlag();
  // Multiplies CurrentMoney and grows the stored total by exactly what CurrentMoney grew, so
  // money kept from earlier runs stays. Multipliers below 1 change nothing: nothing takes money away.
  static void MultiplyMoney(int multiplier);

  // The stored total in short form: "0k", "0.5k", "12.3k", "1000k", "1m", "2.5m".
  static std::string ShortMoneyForm(int total);

  // Scene setting: pay one kill and refresh the view at the next frame.
  void SetUpdate(bool update) { _update = update; }

 protected:
  void Created() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  struct MoneyState {
    int currentMoney = 0;
    engine::Handle<WalletView> view;
  };
  static MoneyState& State();
  static void Pay(int amount);
  static void RefreshView();

  bool _update = false;
};

}  // namespace Kelvane
