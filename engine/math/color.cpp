/*
 * Writes a colour as hex; ten bytes hold the '#', eight digits and the terminator.
 */
#include "engine/math/color.h"

#include <cstdio>

namespace engine {

std::string Color32::ToHex() const {
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", r, g, b, a);
  return buffer;
}

}  // namespace engine
