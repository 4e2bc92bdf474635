#pragma once

namespace Kelvane::Player {

class CostumeTemplate;

// Something a costume zone can dress: the player or a bot. Costumes are named by their template.
class ICostumeHolder {
 public:
  virtual ~ICostumeHolder() = default;
  virtual void TryChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) = 0;
  virtual bool IsMain() const = 0;
};

}  // namespace Kelvane::Player
