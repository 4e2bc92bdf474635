#include "engine/core/block_pool.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_POOL_POISON 1
#endif
#endif
#ifdef KELVANE_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace engine::block_pool {

namespace {

// Classes of 16, 32, ... 4,096 bytes; each is carved from 64 KiB chunks that are never returned.
constexpr std::size_t SMALLEST = 16;
constexpr std::size_t CLASSES = 9;
constexpr std::size_t LARGEST = SMALLEST << (CLASSES - 1);
constexpr std::size_t CHUNK_BYTES = std::size_t{64} * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;  // service threads may take blocks too
  std::array<FreeBlock*, CLASSES> free{};
  std::vector<void*> chunks;  // kept reachable: the pool lives as long as the process
  std::vector<void*> spare;   // reserved chunks not yet carved
  char* bump = nullptr;
  std::size_t left = 0;
};

Pool& ThePool() {
  // Never destroyed: values held by statics may be released during the process's exit.
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t ClassOf(std::size_t bytes) {
  std::size_t c = 0;
  for (std::size_t size = SMALLEST; size < bytes; size <<= 1) ++c;
  return c;
}

void Poison(void* p, std::size_t bytes) {
#ifdef KELVANE_POOL_POISON
  ASAN_POISON_MEMORY_REGION(p, bytes);
#else
  (void)p, (void)bytes;
#endif
}

void Unpoison(void* p, std::size_t bytes) {
#ifdef KELVANE_POOL_POISON
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
  (void)p, (void)bytes;
#endif
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes > LARGEST) return ::operator new(bytes);
  const std::size_t c = ClassOf(bytes);
  const std::size_t size = SMALLEST << c;
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  void* block;
  if (FreeBlock* head = pool.free[c]) {
    Unpoison(head, size);
    pool.free[c] = head->next;
    block = head;
  } else {
    if (pool.left < size) {
      // The chunk's tail is too small for this class; it stays unused.
      void* chunk;
      if (!pool.spare.empty()) {
        chunk = pool.spare.back();
        pool.spare.pop_back();
      } else {
        chunk = ::operator new(CHUNK_BYTES);
        pool.chunks.push_back(chunk);
      }
      pool.bump = static_cast<char*>(chunk);
      pool.left = CHUNK_BYTES;
    }
    block = pool.bump;
    pool.bump += size;
    pool.left -= size;
  }
  return block;
}

void Reserve(std::size_t bytes) {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  while (pool.left + pool.spare.size() * CHUNK_BYTES < bytes) {
    void* chunk = ::operator new(CHUNK_BYTES);
    pool.chunks.push_back(chunk);
    pool.spare.push_back(chunk);
  }
}

void Release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes > LARGEST) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(bytes);
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free[c];
  pool.free[c] = freed;
  Poison(reinterpret_cast<char*>(block) + sizeof(FreeBlock), (SMALLEST << c) - sizeof(FreeBlock));
}

}  // namespace engine::block_pool
