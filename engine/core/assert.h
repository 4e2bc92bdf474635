#pragma once

// Programmer errors at the engine's entry points: a broken precondition stops a debug or sanitizer
// build with the condition, the place and a message that names the fix. Release builds skip the
// check and keep the safe return that follows it.
//   ENGINE_ASSERT(parent != this, "a transform cannot be its own parent");
namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail

#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define ENGINE_ASSERT(condition, message)              \
  (static_cast<bool>(condition) ? static_cast<void>(0) \
                                : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
