#pragma once
// Small pieces shared by the command-line parsers of `kelvane sim` and `kelvane play`.
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace sim {

// The whole text as a number of type T (no sign tricks, no trailing characters).
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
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

}  // namespace sim
