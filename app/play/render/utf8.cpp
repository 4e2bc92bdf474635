/*
 * Reads UTF-8 one code point at a time: the lead byte gives the length, and each following byte
 * adds six bits. The caller keeps i below text.size().
 */
#include "app/play/render/utf8.h"

namespace play {

char32_t NextCodePoint(std::string_view text, size_t& i) {
  constexpr char32_t REPLACEMENT = 0xFFFD;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return REPLACEMENT;
  }
  // A sequence cut off by the end of the text: lead E2 with one byte after it needs two.
  if (i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return REPLACEMENT;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + static_cast<size_t>(k));
    if ((c & 0xC0) != 0x80) {
      ++i;
      return REPLACEMENT;
    }
    // For C3 A9, 3 shifted by six plus 0x29 gives U+00E9.
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace play
