/*
 * Holds one material per slot and swaps shared ones for private copies on first access. _instances
 * lists those copies by raw pointer without owning them; the slots keep them alive, so each
 * replacement of slots is followed by pruning the list.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace engine {

void Renderer::SetSharedMaterials(MaterialList materials) {
  _slots = std::move(materials);
  ForgetUnusedInstances();
}

// A stale entry could match a new material allocated at the same address, and Owns would then take
// it for this renderer's copy.
void Renderer::ForgetUnusedInstances() {
  std::erase_if(_instances, [this](const Material* m) {
    return std::none_of(_slots.begin(), _slots.end(), [m](const MaterialPtr& s) { return s.get() == m; });
  });
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (_slots.empty()) _slots.push_back(std::move(material));
  else _slots.front() = std::move(material);
  ForgetUnusedInstances();
}

bool Renderer::Owns(const Material* material) const {
  return std::find(_instances.begin(), _instances.end(), material) != _instances.end();
}

const Renderer::MaterialList& Renderer::Materials() {
  for (MaterialPtr& slot : _slots) {
    // Null slots stay null, and copies made earlier are kept.
    if (!slot || Owns(slot.get())) continue;
    slot = Material::Instantiate(slot);
    _instances.push_back(slot.get());
  }
  return _slots;
}

Material* Renderer::GetMaterial() {
  if (_slots.empty() || !_slots.front()) return nullptr;
  if (!Owns(_slots.front().get())) {
    _slots.front() = Material::Instantiate(_slots.front());
    _instances.push_back(_slots.front().get());
  }
  return _slots.front().get();
}

}  // namespace engine
