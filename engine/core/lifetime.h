#pragma once
#include <memory>

#include "engine/core/block_pool.h"

namespace engine {

// Liveness token owned by a destroyable thing; handles watch it and read null once it is gone.
// Objects and components are made all through a run: the token comes from the block pool.
class Lifetime {
 public:
  Lifetime() : _token(std::allocate_shared<char>(PoolAllocator<char>(), 0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  std::weak_ptr<char> Watch() const { return _token; }

 private:
  std::shared_ptr<char> _token;
};

}  // namespace engine
