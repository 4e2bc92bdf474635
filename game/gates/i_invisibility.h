#pragma once

namespace Kelvane::Player {

// Something an invisibility gate can turn invisible for a while.
class IInvisibility {
 public:
  virtual ~IInvisibility() = default;
  virtual void TryEnableInvisibility() = 0;
};

}  // namespace Kelvane::Player
