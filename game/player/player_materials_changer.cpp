#include "game/player/player_materials_changer.h"

namespace Kelvane::Player {

// Each group reads the list from its start; renderers take consecutive runs of it, one per slot.
void PlayerMaterialsChanger::Fill(const std::vector<engine::Renderer*>& group,
                                  const std::vector<engine::MaterialPtr>& materials) {
  size_t k = 0;
  for (engine::Renderer* renderer : group) {
    if (!renderer) continue;
    std::vector<engine::MaterialPtr> slots = renderer->SharedMaterials();
    for (size_t i = 0; i < slots.size(); ++i)
      // Content gives every slot a material; a short list keeps the slot's current one.
      if (k + i < materials.size()) slots[i] = materials[k + i];
    k += slots.size();
    renderer->SetSharedMaterials(std::move(slots));
  }
}

void PlayerMaterialsChanger::ChangeMaterials(const std::vector<engine::MaterialPtr>& materials) {
  Fill(_settings.skinnedMeshRenderers, materials);
  Fill(_settings.meshRenderers, materials);
}

}  // namespace Kelvane::Player
