#pragma once
// Small blocks for memory that a steady frame takes and gives back again and again (routine
// frames, tweens, objects built and destroyed while a scene runs, Bullet's broadphase, the
// simulator's trace values): size-class free lists that keep what they are given back, so a
// steady run stops asking the heap once its busiest frame has been seen. The pool only grows, to
// the most memory held at once; blocks larger than its biggest class go to the heap.
// Any thread may use it: each thread takes from a pool of its own, without a lock. A block given
// back on another thread serves that thread afterwards, so blocks flowing steadily from one
// thread to another would grow the first one's pool: keep such traffic on the heap.
#include <cstddef>
#include <string>
#include <vector>

namespace engine::block_pool {
void* Allocate(std::size_t bytes);
// `bytes` is the size given to Allocate.
void Release(void* block, std::size_t bytes) noexcept;
// Keeps at least `bytes` of fresh memory in hand (taken from the heap now, at a load), so that a
// later growth of the pool does not ask the heap in the middle of a frame.
void Reserve(std::size_t bytes);
}  // namespace engine::block_pool

namespace engine {

// A base that gives a class (and, through a virtual destructor, its subclasses) memory from the
// block pool.
struct PoolAllocated {
  static void* operator new(std::size_t bytes) { return block_pool::Allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { block_pool::Release(block, bytes); }
};

// A standard allocator over the block pool, for containers that are filled and emptied again and
// again.
template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  // NOLINTBEGIN(bugprone-sizeof-expression): T may be a pointer type; its own size is meant
  T* allocate(std::size_t n) { return static_cast<T*>(block_pool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { block_pool::Release(p, n * sizeof(T)); }
  // NOLINTEND(bugprone-sizeof-expression)
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// A string over the block pool.
using PoolString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

// A vector over the block pool.
template <typename T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
