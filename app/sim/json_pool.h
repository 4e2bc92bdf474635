#pragma once
// Memory for the trace's JSON values: a frame builds and drops a handful of small values for every
// trace line, so they take their memory from the engine's block pool rather than the heap.
#include <cstddef>

#include "engine/core/block_pool.h"

namespace sim {

template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(engine::block_pool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { engine::block_pool::Release(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace sim
