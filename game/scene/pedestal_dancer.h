#pragma once
#include <string>

#include "engine/core/component.h"

namespace Kelvane {

// A figure on a menu pedestal: plays one animator state from its start when it is created.
// Its animator sits on the same object.
class PedestalDancer : public engine::Component {
 public:
  // Scene setting: the state to play on the animator's first layer.
  void SetAnimName(std::string name) { _animName = std::move(name); }
  const std::string& AnimName() const { return _animName; }

 protected:
  void Created() override;

 private:
  std::string _animName;
};

}  // namespace Kelvane
