#include "game/player/player_materials_changer.h"

namespace Kelvane::Player {

// Each group reads the list from its start; renderers take consecutive runs of it, one per slot.
void PlayerMaterialsChanger::Fill(const engine::PoolVector<engine::Renderer*>& group,
                                  const engine::Renderer::MaterialList& materials) {
  size_t k = 0;
  for (engine::Renderer* renderer : group) {
    if (!renderer) continue;
    engine::Renderer::MaterialList slots = renderer->SharedMaterials();
    for (size_t i = 0; i < slots.size(); ++i)
      // Content gives every slot a material; a short list keeps the slot's current one.
      if (k + i < materials.size()) slots[i] = materials[k + i];
    k += slots.size();
    renderer->SetSharedMaterials(std::move(slots));
  }
}

void PlayerMaterialsChanger::ChangeMaterials(const engine::Renderer::MaterialList& materials) {
  Fill(_settings.skinnedMeshRenderers, materials);
  Fill(_settings.meshRenderers, materials);
}

}  // namespace Kelvane::Player
