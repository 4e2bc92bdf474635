/*
 * Keeps two totals: the earnings of this run in the application's state and the stored total in
 * SaveData. Kill and flag rewards go through Pay, which adds the same amount to both, while
 * MultiplyMoney works out the growth of the first and adds it to the second. The label is
 * refreshed before the first frame and after a payment made by FrameStep; the static payment calls
 * do not touch it.
 */
#include "game/economy/wallet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/application.h"
#include "game/core/save_data.h"
#include "game/core/scene_loader.h"
#include "game/economy/wallet_view.h"

namespace Kelvane {

namespace {
// Callers add and multiply in 64 bits, so nothing overflows before the clamp: 2,147,483,000 plus
// 1,000 becomes 2,147,483,647.
int Saturate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX)); }
}  // namespace

Wallet::MoneyState& Wallet::State() { return engine::Application::Current().State<MoneyState>(); }

int Wallet::CurrentMoney() { return State().currentMoney; }

int Wallet::MoneyByKill() {
  return Core::SceneLoader::IsTargetSceneActive(Core::SceneLoader::ArenaSceneIndex) ? MONEY_BY_KILL_IN_ARENA
                                                                                    : MONEY_BY_KILL;
}

void Wallet::Pay(int amount) {
  MoneyState& state = State();
  state.currentMoney = Saturate(int64_t{state.currentMoney} + amount);
  Core::SaveData::SetCurrentMoney(Saturate(int64_t{Core::SaveData::CurrentMoney()} + amount));
}

void Wallet::AddMoneyByKill() { Pay(MoneyByKill()); }

void Wallet::AddMoneyByCaptureFlag() { Pay(MoneyByCaptureFlag()); }

void Wallet::MultiplyMoney(int multiplier) {
  if (multiplier < 1) return;
  MoneyState& state = State();
  const int before = state.currentMoney;
  state.currentMoney = Saturate(int64_t{before} * multiplier);
  // Measured after the clamp, so it is what was really gained. Earnings of 1,500 times 3 give
  // 4,500 and a growth of 3,000; a stored 20,000 becomes 23,000.
  const int64_t growth = int64_t{state.currentMoney} - before;
  Core::SaveData::SetCurrentMoney(Saturate(int64_t{Core::SaveData::CurrentMoney()} + growth));
}

std::string Wallet::ShortMoneyForm(int total) {
  // Single precision, as the total is shown; then "0.#": one decimal at most, halves away from zero.
  const bool millions = total >= 1'000'000;
  const float quotient = static_cast<float>(total) / (millions ? 1'000'000.0f : 1000.0f);
  // 12,345 gives 12.345, then 123 tenths, split into 12 and 3 for "12.3k". 999,999 is still below
  // a million, so it rounds to "1000k".
  const double tenths = std::round(static_cast<double>(quotient) * 10.0);
  const double whole = std::trunc(tenths / 10.0);
  const int decimal = static_cast<int>(std::fabs(tenths - whole * 10.0));
  std::string text = (tenths < 0 ? "-" : "") + std::to_string(static_cast<long long>(std::fabs(whole)));
  if (decimal != 0) text += "." + std::to_string(decimal);
  return text + (millions ? "m" : "k");
}

void Wallet::RefreshView() {
  if (WalletView* view = State().view.Get()) view->UpdateView(ShortMoneyForm(Core::SaveData::CurrentMoney()));
}

// The view is shared through the application's state, so the wallet created last decides which one
// is refreshed.
void Wallet::Created() { State().view = GetComponent<WalletView>(); }

void Wallet::BeforeFirstFrame() { RefreshView(); }

void Wallet::FrameStep() {
  if (!_update) return;
  AddMoneyByKill();
  RefreshView();
  _update = false;
}

}  // namespace Kelvane
