#pragma once
#include "engine/core/template.h"

namespace Kelvane::Player {

// A costume template: what the zones and holders name. Whether it is a reward costume is known
// from the template itself, without making an instance; its builder puts a Costume on the root.
class CostumeTemplate : public engine::Template {
 public:
  CostumeTemplate(std::string name, bool isReward, Builder build)
      : engine::Template(std::move(name), std::move(build)), _isReward(isReward) {}
  bool IsReward() const { return _isReward; }

 private:
  bool _isReward;
};

}  // namespace Kelvane::Player
