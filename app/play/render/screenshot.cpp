/*
 * Copies the framebuffer into memory, turns it upside down and writes it as a PNG. It reads
 * whatever framebuffer is bound for reading, so the frame must be fully drawn and flushed before
 * the call.
 */
#include "app/play/render/screenshot.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "app/play/render/gl.h"

namespace play {

bool SaveScreenshot(const std::string& path, int widthPx, int heightPx, std::string& error) {
  if (widthPx <= 0 || heightPx <= 0) {
    error =
        "cannot save a screenshot of an empty " + std::to_string(widthPx) + "x" + std::to_string(heightPx) + " frame";
    return false;
  }
  const size_t row = static_cast<size_t>(widthPx) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(heightPx));
  while (glGetError() != GL_NO_ERROR) {}  // errors of earlier drawing are not this read's
  // Rows must be tightly packed to match the buffer: under an alignment of 8, a row 3 pixels wide
  // would take 16 bytes, not 12. The setting stays in force afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "cannot read the framebuffer (OpenGL error " + std::to_string(e) + ")";
    return false;
  }
  // OpenGL gives the bottom row first; the picture is opaque whatever alpha the frame kept.
  std::vector<uint8_t> flipped(pixels.size());
  for (int y = 0; y < heightPx; ++y) {
    // With 3 rows, y = 0 takes source row 2 and y = 2 takes row 0.
    const uint8_t* src = pixels.data() + row * static_cast<size_t>(heightPx - 1 - y);
    uint8_t* dst = flipped.data() + row * static_cast<size_t>(y);
    for (size_t i = 0; i < row; i += 4) {
      dst[i] = src[i];
      dst[i + 1] = src[i + 1];
      dst[i + 2] = src[i + 2];
      dst[i + 3] = 255;
    }
  }
  if (!stbi_write_png(path.c_str(), widthPx, heightPx, 4, flipped.data(), static_cast<int>(row))) {
    error = "cannot write the screenshot " + path;
    return false;
  }
  return true;
}

}  // namespace play
