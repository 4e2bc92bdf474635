#pragma once
// Memory for the trace's JSON values: a frame builds and drops a handful of small values for every
// trace line, so they take their memory from the engine's block pool rather than the heap.
#include "engine/core/block_pool.h"

namespace sim {

// The engine's pool allocator as a type of sim's own: the trace's text comparison with
// std::string (trace.h) is found through it by argument-dependent lookup.
template <typename T>
struct PoolAllocator : engine::PoolAllocator<T> {
  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
};

}  // namespace sim
