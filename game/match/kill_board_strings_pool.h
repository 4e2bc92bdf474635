#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/pool.h"

namespace Kelvane::KillBoard {

class KillBoardString;

// The kill feed's free rows; its object keeps them, inactive. The rows the scene gives it are all
// the entries the feed shows at once.
class KillBoardStringsPool : public engine::Component {
 public:
  // Scene setting: the free rows, in order.
  void SetBoardStrings(const std::vector<KillBoardString*>& strings);

  bool IsEmpty() const;
  // Takes the first free row and activates it; null when none is free.
  KillBoardString* GetBoardString();
  // Moves the row back under the pool's object, hides and deactivates it, and frees it.
  void SetBoardString(KillBoardString& string);

  size_t FreeCount() const { return _pool.FreeCount(); }

 private:
  engine::Pool<KillBoardString> _pool;
};

}  // namespace Kelvane::KillBoard
