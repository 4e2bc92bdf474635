#pragma once
// Whether this build runs under AddressSanitizer: such a build is several times slower, so long
// tests do less there. g++ says so with a macro, clang only through __has_feature.

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SANITIZED = true;
#else
inline constexpr bool SANITIZED = false;
#endif
#else
inline constexpr bool SANITIZED = false;
#endif

}  // namespace test_support
