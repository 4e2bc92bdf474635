#pragma once
#include <string_view>

namespace play {

// Decodes the code point at `text[i]` and advances `i` past it; a malformed byte reads as
// U+FFFD and is skipped alone, so broken text still shows where it broke.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace play
