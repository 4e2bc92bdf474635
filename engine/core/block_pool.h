#pragma once
// Small blocks for memory that a steady frame takes and gives back again and again (routine
// frames, the simulator's trace values): size-class free lists that keep what they are given
// back, so a steady run stops asking the heap once its busiest frame has been seen. The pool only
// grows, to the most memory held at once; blocks larger than its biggest class go to the heap.
// Thread-safe.
#include <cstddef>

namespace engine::block_pool {
void* Allocate(std::size_t bytes);
// `bytes` is the size given to Allocate.
void Release(void* block, std::size_t bytes) noexcept;
}  // namespace engine::block_pool
