#include "engine/core/block_pool.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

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

// Classes of every 16 bytes up to 128, then four to each doubling (160, 192, 224, 256, 320, ...)
// up to 4,096 bytes, so that a block wastes at most a fifth of itself: a crowd's objects and
// components are packed closer in the caches than in powers of two. All are multiples of 16,
// which keeps every block 16-byte aligned. Each is carved from 64 KiB chunks that are never
// returned.
constexpr std::size_t GRAIN = 16;
constexpr std::size_t FINE_UP_TO = 128;
constexpr std::size_t FINE_CLASSES = FINE_UP_TO / GRAIN;
constexpr std::size_t STEPS_PER_DOUBLING = 4;
constexpr std::size_t DOUBLINGS = 5;  // 128 to 4,096
constexpr std::size_t CLASSES = FINE_CLASSES + STEPS_PER_DOUBLING * DOUBLINGS;
constexpr std::size_t LARGEST = FINE_UP_TO << DOUBLINGS;
constexpr std::size_t CHUNK_BYTES = std::size_t{64} * 1024;
// Chunks are cut from arenas on 2 MiB boundaries offered to the kernel as huge pages: a crowd's
// objects then need a few TLB entries instead of one for every 4 KiB.
constexpr std::size_t ARENA_BYTES = std::size_t{2} * 1024 * 1024;

constexpr std::array<std::size_t, CLASSES> ClassSizes() {
  std::array<std::size_t, CLASSES> sizes{};
  for (std::size_t c = 0; c < FINE_CLASSES; ++c) sizes[c] = (c + 1) * GRAIN;
  std::size_t base = FINE_UP_TO;
  for (std::size_t d = 0; d < DOUBLINGS; ++d, base *= 2)
    for (std::size_t k = 1; k <= STEPS_PER_DOUBLING; ++k)
      sizes[FINE_CLASSES + d * STEPS_PER_DOUBLING + k - 1] = base + base * k / STEPS_PER_DOUBLING;
  return sizes;
}
constexpr std::array<std::size_t, CLASSES> CLASS_SIZES = ClassSizes();
static_assert(CLASS_SIZES[CLASSES - 1] == LARGEST);

struct FreeBlock {
  FreeBlock* next;
};

// One pool to each thread, so that taking and giving back a block needs no lock. A block given
// back on another thread than took it joins that thread's lists (chunks are never returned, so
// any pool may hand it out again). A finished thread's pool, with all it holds, waits for the
// next thread to start.
struct Pool {
  std::array<FreeBlock*, CLASSES> free{};
  std::vector<void*> arenas;  // kept reachable: the pool lives as long as the process
  std::vector<void*> spare;   // reserved chunks not yet carved
  char* bump = nullptr;
  std::size_t left = 0;
  char* arena = nullptr;  // the rest of the arena chunks are cut from
  std::size_t arenaLeft = 0;
};

struct IdlePools {
  std::mutex mutex;
  std::vector<Pool*> pools;
};

IdlePools& Idle() {
  // Never destroyed, like the pools: threads may finish during the process's exit.
  static IdlePools* idle = new IdlePools;
  return *idle;
}

constinit thread_local Pool* tls_pool = nullptr;

// Hands the thread's pool on when the thread finishes.
struct PoolOwner {
  PoolOwner() = default;
  PoolOwner(const PoolOwner&) = delete;
  PoolOwner& operator=(const PoolOwner&) = delete;
  ~PoolOwner() {
    if (!tls_pool) return;
    IdlePools& idle = Idle();
    std::lock_guard lock(idle.mutex);
    idle.pools.push_back(tls_pool);
    tls_pool = nullptr;
  }
};
thread_local PoolOwner tls_owner;

[[gnu::noinline]] Pool& FirstPool() {
  IdlePools& idle = Idle();
  {
    std::lock_guard lock(idle.mutex);
    if (!idle.pools.empty()) {
      tls_pool = idle.pools.back();
      idle.pools.pop_back();
    }
  }
  if (!tls_pool) tls_pool = new Pool;
  (void)&tls_owner;  // the first use of the owner registers its destructor for this thread
  return *tls_pool;
}

Pool& ThePool() {
  if (Pool* pool = tls_pool) [[likely]]
    return *pool;
  return FirstPool();
}

// The size class of each count of 16-byte grains up to the largest class.
constexpr std::size_t GRAINS = LARGEST / GRAIN;
static_assert(CLASSES <= 256);
constexpr std::array<unsigned char, GRAINS + 1> ClassOfGrains() {
  std::array<unsigned char, GRAINS + 1> of{};
  std::size_t c = 0;
  for (std::size_t g = 0; g <= GRAINS; ++g) {
    while (CLASS_SIZES[c] < g * GRAIN) ++c;
    of[g] = static_cast<unsigned char>(c);
  }
  return of;
}
constexpr std::array<unsigned char, GRAINS + 1> CLASS_OF_GRAINS = ClassOfGrains();

std::size_t ClassOf(std::size_t bytes) { return CLASS_OF_GRAINS[(bytes + GRAIN - 1) / GRAIN]; }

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

// Cuts `bytes` off the front of a run of memory.
void* Cut(char*& front, std::size_t& left, std::size_t bytes) {
  void* part = front;
  front += bytes;
  left -= bytes;
  return part;
}

void* NewChunk(Pool& pool) {
  if (pool.arenaLeft < CHUNK_BYTES) {
    void* arena = ::operator new (ARENA_BYTES, std::align_val_t{ARENA_BYTES});
    // Only advice: without huge pages the arena is ordinary memory.
    madvise(arena, ARENA_BYTES, MADV_HUGEPAGE);
    pool.arenas.push_back(arena);
    pool.arena = static_cast<char*>(arena);
    pool.arenaLeft = ARENA_BYTES;
  }
  return Cut(pool.arena, pool.arenaLeft, CHUNK_BYTES);
}

// A block from the chunk being carved (the free list of its class is empty): kept out of line, so
// that taking a block given back saves no registers.
[[gnu::noinline]] void* Carve(Pool& pool, std::size_t size) {
  if (pool.left < size) {
    // The chunk's tail is too small for this class; it stays unused.
    void* chunk;
    if (!pool.spare.empty()) {
      chunk = pool.spare.back();
      pool.spare.pop_back();
    } else {
      chunk = NewChunk(pool);
    }
    pool.bump = static_cast<char*>(chunk);
    pool.left = CHUNK_BYTES;
  }
  return Cut(pool.bump, pool.left, size);
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes > LARGEST) return ::operator new(bytes);
  const std::size_t c = ClassOf(bytes);
  Pool& pool = ThePool();
  FreeBlock* head = pool.free[c];
  if (!head) [[unlikely]]
    return Carve(pool, CLASS_SIZES[c]);
  Unpoison(head, CLASS_SIZES[c]);
  pool.free[c] = head->next;
  return head;
}

void Reserve(std::size_t bytes) {
  Pool& pool = ThePool();
  while (pool.left + pool.spare.size() * CHUNK_BYTES < bytes) pool.spare.push_back(NewChunk(pool));
}

void Release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes > LARGEST) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(bytes);
  Pool& pool = ThePool();
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free[c];
  pool.free[c] = freed;
  Poison(reinterpret_cast<char*>(block) + sizeof(FreeBlock), CLASS_SIZES[c] - sizeof(FreeBlock));
}

}  // namespace engine::block_pool
