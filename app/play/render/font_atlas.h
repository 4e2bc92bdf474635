#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/render/gl.h"
#include "engine/math/vector2.h"

namespace play {

// One glyph placed for drawing: its quad in pixels (y up) and its part of the atlas.
struct PlacedGlyph {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// A TrueType font baked once into a single-channel texture at a few sizes (Basic Latin and
// Latin-1); any size is drawn from the nearest baked one, scaled.
class FontAtlas {
 public:
  FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

  // The font the window uses, found at run time; empty when none is installed.
  static std::string FindDefaultFont();
  // Reads and bakes the font; false with the reason. Uploading needs a current GL context.
  bool TryLoad(const std::string& path, std::string& error);
  bool IsLoaded() const { return _texture != 0; }
  GLuint Texture() const { return _texture; }

  // Width of the widest line and height of all lines, in pixels.
  engine::Vector2 Measure(std::string_view text, float pixelSize) const;
  // The glyphs of `text` at `size` units with the first line's baseline at `baseline` (y up),
  // each line aligned by `alignX`: 0 puts its left end at baseline.x, 0.5 its middle, 1 its right
  // end. `screenPixels` is how large the text shows on screen, to pick the sharpest baked size.
  void Layout(std::string_view text, float size, float screenPixels, engine::Vector2 baseline, float alignX,
              std::vector<PlacedGlyph>& out) const;
  // Distance from the baseline up to the top of capitals, and from line to line, in pixels.
  float Ascent(float pixelSize) const;
  float LineHeight(float pixelSize) const;

 private:
  struct Baked;
  const Baked& Pick(float pixelSize) const;
  float LineWidth(const Baked& baked, std::string_view line, float scale) const;

  std::vector<std::unique_ptr<Baked>> _sizes;
  GLuint _texture = 0;
  float _ascent = 0.8f, _lineGap = 1.2f;  // per pixel of size
};

}  // namespace play
