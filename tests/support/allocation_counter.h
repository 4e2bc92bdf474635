#pragma once
// Counts every heap allocation of the program that includes this header (in one file only: it
// replaces the global allocation functions). Outside AddressSanitizer, malloc, calloc and realloc
// are replaced too, so C libraries (Bullet, the JSON and SQLite code) are counted as well; under
// the sanitizer, which owns malloc, only operator new is.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/sanitized.h"

#define KELVANE_COUNT_MALLOC (!KELVANE_SANITIZED)

namespace allocation_counter {
inline std::atomic<long> count{0};
inline long Count() { return count.load(std::memory_order_relaxed); }
}  // namespace allocation_counter

#if KELVANE_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* malloc(std::size_t size) {
  allocation_counter::count.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  allocation_counter::count.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  allocation_counter::count.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace allocation_counter {
inline void* Allocate(std::size_t size) {
#if !KELVANE_COUNT_MALLOC
  count.fetch_add(1, std::memory_order_relaxed);
#endif
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
inline void* TryAllocate(std::size_t size) noexcept {
#if !KELVANE_COUNT_MALLOC
  count.fetch_add(1, std::memory_order_relaxed);
#endif
  return std::malloc(size ? size : 1);
}
inline void Release(void* p) noexcept { std::free(p); }
}  // namespace allocation_counter

void* operator new(std::size_t size) { return allocation_counter::Allocate(size); }
void* operator new[](std::size_t size) { return allocation_counter::Allocate(size); }
// The non-throwing forms too (temporary buffers use them), so every delete meets its own new.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocation_counter::TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocation_counter::TryAllocate(size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { allocation_counter::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { allocation_counter::Release(p); }
void operator delete(void* p) noexcept { allocation_counter::Release(p); }
void operator delete(void* p, std::size_t) noexcept { allocation_counter::Release(p); }
void operator delete[](void* p) noexcept { allocation_counter::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { allocation_counter::Release(p); }
