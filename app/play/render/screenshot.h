#pragma once
#include <string>

namespace play {

// Reads the current framebuffer and writes it as PNG (top row first); false with a reason.
bool SaveScreenshot(const std::string& path, int widthPx, int heightPx, std::string& error);

}  // namespace play
