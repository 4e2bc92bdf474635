#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

namespace Kelvane {

// Shows the wallet's money text in its label.
class WalletView : public engine::Component {
 public:
  // Scene setting: the label that shows the money.
  void SetMoneyAmountText(engine::Text* text);
  engine::Text* MoneyAmountText() const { return _moneyAmountText.Get(); }

  void UpdateView(const std::string& currentMoney);

 private:
  engine::Handle<engine::Text> _moneyAmountText;
};

}  // namespace Kelvane
