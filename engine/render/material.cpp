/*
 * Keeps a material's texture slots as a list searched by property name. Reads go through Find and
 * fall back to defaults when the property is absent, while writes go through Slot, which adds the
 * missing entry. Instantiate copies a shared material and links the copy to its source.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

Material::Material(std::string_view name, Color color, RenderMode mode)
    : _name(name.begin(), name.end()), _color(color), _mode(mode) {
  // The main slot starts with an empty texture name, so HasTexture is true for it before a texture
  // is set.
  _textures.push_back(TextureSlot{PoolString(MAIN_TEXTURE), PoolString(), Vector2::One(), Vector2::Zero()});
}

const Material::TextureSlot* Material::Find(std::string_view property) const {
  auto it = std::find_if(_textures.begin(), _textures.end(), [&](const auto& s) { return s.property == property; });
  return it == _textures.end() ? nullptr : &*it;
}

// The reference points into _textures, so a later call that adds a slot can invalidate it; the
// setters use it at once.
Material::TextureSlot& Material::Slot(std::string_view property) {
  if (const TextureSlot* found = Find(property)) return const_cast<TextureSlot&>(*found);
  return _textures.emplace_back(TextureSlot{PoolString(property), PoolString(), Vector2::One(), Vector2::Zero()});
}

void Material::SetTexture(std::string_view property, std::string_view texture) {
  Slot(property).texture.assign(texture.begin(), texture.end());
}

// The view points into the slot's own string, so it must not be kept across a change to the slots.
std::string_view Material::TextureName(std::string_view property) const {
  const TextureSlot* slot = Find(property);
  return slot ? std::string_view(slot->texture) : std::string_view();
}

Vector2 Material::TextureScale(std::string_view property) const {
  const TextureSlot* slot = Find(property);
  return slot ? slot->tiling : Vector2::One();
}

void Material::SetTextureScale(std::string_view property, Vector2 tiling) { Slot(property).tiling = tiling; }

Vector2 Material::TextureOffset(std::string_view property) const {
  const TextureSlot* slot = Find(property);
  return slot ? slot->offset : Vector2::Zero();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) { Slot(property).offset = offset; }

std::shared_ptr<Material> Material::Instantiate(const std::shared_ptr<const Material>& shared) {
  if (!shared) return nullptr;
  auto copy = std::allocate_shared<Material>(PoolAllocator<Material>(), *shared);
  copy->_name.append(" (Instance)");
  // An instance of an instance still names the content material it came from.
  copy->_source = shared->_source ? shared->_source : shared;
  return copy;
}

}  // namespace engine
