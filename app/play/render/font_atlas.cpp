#include "app/play/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/play/render/utf8.h"

namespace play {

namespace {

constexpr int ATLAS_WIDTH = 2048;
constexpr int ATLAS_HEIGHT = 1024;
constexpr float BAKED_SIZES[] = {18.0f, 36.0f, 72.0f};
constexpr int BASIC_FIRST = 32, BASIC_COUNT = 95;     // ' ' to '~'
constexpr int LATIN1_FIRST = 160, LATIN1_COUNT = 96;  // no-break space to 'ÿ'
constexpr const char* FONT_DIRECTORY = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

struct FontAtlas::Baked {
  float size = 0;
  stbtt_packedchar basic[BASIC_COUNT];
  stbtt_packedchar latin1[LATIN1_COUNT];

  const stbtt_packedchar* Glyph(char32_t cp) const {
    if (cp == '\t') cp = ' ';
    if (cp >= BASIC_FIRST && cp < BASIC_FIRST + BASIC_COUNT) return &basic[cp - BASIC_FIRST];
    if (cp >= LATIN1_FIRST && cp < LATIN1_FIRST + LATIN1_COUNT) return &latin1[cp - LATIN1_FIRST];
    return &basic['?' - BASIC_FIRST];
  }
};

FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
  if (_texture) glDeleteTextures(1, &_texture);
}

std::string FontAtlas::FindDefaultFont() {
  // The bold face reads better on small phone-style buttons; the regular one is the fallback.
  for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
    std::string path = std::string(FONT_DIRECTORY) + name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

bool FontAtlas::TryLoad(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the font " + path;
    return false;
  }
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = "the font " + path + " is not a TrueType font";
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(ATLAS_WIDTH) * ATLAS_HEIGHT, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels.data(), ATLAS_WIDTH, ATLAS_HEIGHT, 0, 2, nullptr)) {
    error = "cannot start packing the font atlas";
    return false;
  }
  std::vector<std::unique_ptr<Baked>> sizes;
  bool packed = true;
  for (float size : BAKED_SIZES) {
    auto baked = std::make_unique<Baked>();
    baked->size = size;
    stbtt_PackSetOversampling(&pack, size < 30 ? 2 : 1, 1);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = size;
    ranges[0].first_unicode_codepoint_in_range = BASIC_FIRST;
    ranges[0].num_chars = BASIC_COUNT;
    ranges[0].chardata_for_range = baked->basic;
    ranges[1].font_size = size;
    ranges[1].first_unicode_codepoint_in_range = LATIN1_FIRST;
    ranges[1].num_chars = LATIN1_COUNT;
    ranges[1].chardata_for_range = baked->latin1;
    packed = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2) != 0 && packed;
    sizes.push_back(std::move(baked));
  }
  stbtt_PackEnd(&pack);
  if (!packed) {
    error = "the font " + path + " does not fit its atlas";
    return false;
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
  _ascent = static_cast<float>(y1) * scale;
  _lineGap = static_cast<float>(ascent - descent + lineGap) * scale;

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS_WIDTH, ATLAS_HEIGHT, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (_texture) glDeleteTextures(1, &_texture);
  _texture = texture;
  _sizes = std::move(sizes);
  return true;
}

const FontAtlas::Baked& FontAtlas::Pick(float pixelSize) const {
  // The smallest baked size not much below the request keeps glyphs sharp when scaled.
  for (const auto& b : _sizes)
    if (b->size >= pixelSize * 0.9f) return *b;
  return *_sizes.back();
}

float FontAtlas::Ascent(float pixelSize) const { return _ascent * pixelSize; }
float FontAtlas::LineHeight(float pixelSize) const { return _lineGap * pixelSize; }

float FontAtlas::LineWidth(const Baked& baked, std::string_view line, float scale) const {
  float width = 0;
  for (size_t i = 0; i < line.size();) width += baked.Glyph(NextCodePoint(line, i))->xadvance;
  return width * scale;
}

engine::Vector2 FontAtlas::Measure(std::string_view text, float pixelSize) const {
  if (_sizes.empty() || pixelSize <= 0) return {};
  const Baked& baked = Pick(pixelSize);
  const float scale = pixelSize / baked.size;
  float widest = 0;
  int lines = 0;
  for (size_t start = 0; start <= text.size(); ++lines) {
    const size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, LineWidth(baked, text.substr(start, end - start), scale));
    start = end + 1;
  }
  return {widest, LineHeight(pixelSize) * static_cast<float>(lines)};
}

void FontAtlas::Layout(std::string_view text, float pixelSize, float screenPixels, engine::Vector2 baseline,
                       float alignX, std::vector<PlacedGlyph>& out) const {
  if (_sizes.empty() || pixelSize <= 0) return;
  const Baked& baked = Pick(screenPixels);
  const float scale = pixelSize / baked.size;
  float y = baseline.y;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const float left = baseline.x - LineWidth(baked, line, scale) * alignX;
    float penX = 0, penY = 0;  // in baked pixels, y down as the packer gives them
    for (size_t i = 0; i < line.size();) {
      const stbtt_packedchar* glyph = baked.Glyph(NextCodePoint(line, i));
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(glyph, ATLAS_WIDTH, ATLAS_HEIGHT, 0, &penX, &penY, &q, 0);
      if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;
      out.push_back(
          {left + q.x0 * scale, y - q.y1 * scale, left + q.x1 * scale, y - q.y0 * scale, q.s0, q.t1, q.s1, q.t0});
    }
    y -= LineHeight(pixelSize);
    start = end + 1;
  }
}

}  // namespace play
