#pragma once
// Small pieces shared by the command-line parsers of `kelvane sim` and `kelvane play`.
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace sim {

// The whole text as a number of type T (no sign tricks, no trailing characters).
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF.
inline bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    unsigned min = 0, cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07u;
    } else {
      return false;
    }
    if (extra > text.size() - i - 1) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// The value after option args[i], moving i onto it; false with "<option> needs a value" at the end.
inline bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
  if (i + 1 >= args.size()) {
    error = args[i] + " needs a value";
    return false;
  }
  out = args[++i];
  return true;
}

// The value after option args[i] as a number that `fits` accepts (a floating one also finite);
// otherwise false with "<option> needs <what>, not '<value>'".
template <typename T>
bool TakeNumber(const std::vector<std::string>& args, size_t& i, T& out, const std::function<bool(T)>& fits,
                const std::string& what, std::string& error) {
  std::string text;
  if (!TakeValue(args, i, text, error)) return false;
  T number{};
  bool ok = ParseNumber(text, number) && (!fits || fits(number));
  if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(number);
  if (!ok) {
    error = args[i - 1] + " needs " + what + ", not '" + text + "'";
    return false;
  }
  out = number;
  return true;
}

// The value of the option at args[i], for a parser's loop; each read moves i onto the value.
class OptionValue {
 public:
  OptionValue(const std::vector<std::string>& args, size_t& i, std::string& error)
      : _args(args), _i(i), _error(error) {}
  bool Text(std::string& out) const { return TakeValue(_args, _i, out, _error); }
  template <typename T>
  bool Number(T& out, const std::type_identity_t<std::function<bool(T)>>& fits, const std::string& what) const {
    return TakeNumber(_args, _i, out, fits, what, _error);
  }

 private:
  const std::vector<std::string>& _args;
  size_t& _i;
  std::string& _error;
};

// Acceptance tests for TakeNumber.
template <typename T>
std::function<bool(T)> Within(T lo, T hi) {
  return [lo, hi](T x) { return x >= lo && x <= hi; };
}
template <typename T>
std::function<bool(T)> AboveUpTo(T lo, T hi) {
  return [lo, hi](T x) { return x > lo && x <= hi; };
}

}  // namespace sim
