#pragma once

namespace Kelvane::Player {

// Something a speed gate can speed up for a while.
class ISpeedUpable {
 public:
  virtual ~ISpeedUpable() = default;
  virtual void SpeedUp() = 0;
};

}  // namespace Kelvane::Player
