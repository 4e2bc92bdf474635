#pragma once
// Memory for the trace's JSON values. A frame builds and drops a handful of small values for every
// trace line; taking their memory from size-class free lists that keep what they are given back
// means a steady run stops asking the heap once the busiest frame has been seen. The pool only
// grows (to the most memory held at once); blocks larger than its biggest class go to the heap.
#include <cstddef>

namespace sim {

namespace json_pool {
void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;
}  // namespace json_pool

template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(json_pool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { json_pool::Release(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace sim
