/*
 * Reports a failed check on stderr, then ends the process.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "engine: %s (%s failed at %s:%d)\n", message, condition, file, line);
  // The header declares this function [[noreturn]], so returning would be undefined behaviour.
  std::abort();
}

}  // namespace engine::detail
