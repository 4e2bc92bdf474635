/*
 * Passes the wallet's finished text to a label, and does nothing while there is no label.
 */
#include "game/economy/wallet_view.h"

#include "engine/ui/text.h"

namespace Kelvane {

void WalletView::SetMoneyAmountText(engine::Text* text) { _moneyAmountText.Reset(text); }

void WalletView::UpdateView(const std::string& currentMoney) {
  if (engine::Text* text = _moneyAmountText.Get()) text->SetText(currentMoney);
}

}  // namespace Kelvane
