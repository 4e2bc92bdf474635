#pragma once

#include <cstddef>

// Hints that ask for memory ahead of reading it, for loops over a crowd whose objects lie far
// apart. Only hints: naming memory already let go is harmless, and results never depend on them.

namespace engine {

inline constexpr std::size_t CACHE_LINE = 64;

// The `lines` cache lines from `at` on.
inline void PrefetchLines(const void* at, std::size_t lines) {
  const auto* first = static_cast<const char*>(at);
  for (std::size_t line = 0; line < lines; ++line) __builtin_prefetch(first + line * CACHE_LINE);
}

// Every cache line the `bytes` bytes at `at` lie on.
inline void PrefetchBytes(const void* at, std::size_t bytes) {
  const auto* first = static_cast<const char*>(at);
  for (std::size_t offset = 0; offset < bytes; offset += CACHE_LINE) __builtin_prefetch(first + offset);
  __builtin_prefetch(first + bytes - 1);
}

}  // namespace engine
