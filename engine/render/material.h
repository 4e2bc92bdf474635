#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {

// Surface settings a renderer draws with. Shared materials are content, held by shared_ptr;
// Renderer::Materials() gives a renderer its own instanced copies to change freely.
class Material {
 public:
  enum class RenderMode { Opaque, Cutout, Fade, Transparent };

  static constexpr std::string_view MAIN_TEXTURE = "_MainTex";

  // A texture slot: which texture, and how it is laid on (tiles per surface, and shift).
  // Instances are made while a scene runs (a renderer's first own material): a material's
  // strings and slots take pooled memory.
  struct TextureSlot {
    PoolString property;
    PoolString texture;
    Vector2 tiling = Vector2::One();
    Vector2 offset = Vector2::Zero();
  };

  // Every material has a main texture slot; add others with SetTexture.
  explicit Material(std::string_view name, Color color = Color::White(), RenderMode mode = RenderMode::Opaque);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string_view Name() const { return _name; }
  void SetName(std::string_view name) { _name.assign(name.begin(), name.end()); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  RenderMode Mode() const { return _mode; }
  void SetMode(RenderMode mode) { _mode = mode; }
  bool IsTransparent() const { return _mode == RenderMode::Fade || _mode == RenderMode::Transparent; }

  // Texture properties by name ("_MainTex", "_Noise", ...). Setting one that does not exist yet
  // adds it; reading one that does not exist gives tiling (1, 1) and offset (0, 0).
  bool HasTexture(std::string_view property) const { return Find(property) != nullptr; }
  void SetTexture(std::string_view property, std::string_view texture);
  std::string_view TextureName(std::string_view property) const;
  Vector2 TextureScale(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 tiling);
  Vector2 TextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 MainTextureScale() const { return TextureScale(MAIN_TEXTURE); }
  void SetMainTextureScale(Vector2 tiling) { SetTextureScale(MAIN_TEXTURE, tiling); }
  Vector2 MainTextureOffset() const { return TextureOffset(MAIN_TEXTURE); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MAIN_TEXTURE, offset); }
  const PoolVector<TextureSlot>& Textures() const { return _textures; }

  // The shared material this one was copied from (null for a shared one).
  const std::shared_ptr<const Material>& Source() const { return _source; }
  bool IsInstance() const { return _source != nullptr; }
  // A copy of `shared` owned by whoever asks, named "<name> (Instance)".
  static std::shared_ptr<Material> Instantiate(const std::shared_ptr<const Material>& shared);

 private:
  const TextureSlot* Find(std::string_view property) const;
  TextureSlot& Slot(std::string_view property);

  PoolString _name;
  Color _color;
  RenderMode _mode;
  PoolVector<TextureSlot> _textures;
  std::shared_ptr<const Material> _source;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
