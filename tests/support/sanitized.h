#pragma once
// Whether this build runs under AddressSanitizer: such a build is several times slower, so long
// tests do less there, and the sanitizer owns malloc. g++ says so with a macro, clang only through
// __has_feature. KELVANE_SANITIZED is for the preprocessor, SANITIZED for code.
#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_SANITIZED 1
#endif
#endif
#ifndef KELVANE_SANITIZED
#define KELVANE_SANITIZED 0
#endif

namespace test_support {

inline constexpr bool SANITIZED = KELVANE_SANITIZED;

}  // namespace test_support
