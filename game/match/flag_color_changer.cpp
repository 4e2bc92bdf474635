/*
 * Picks the material configured for a flag colour and puts it on the cloth. The renderer's
 * material list is copied, its first slot replaced and the whole list set back, which keeps the
 * other slots.
 */
#include "game/match/flag_color_changer.h"

#include <vector>

#include "engine/render/mesh_renderer.h"

namespace Kelvane {

void FlagColorChanger::SetFlagMeshRenderer(engine::MeshRenderer* renderer) { _flagMeshRenderer.Reset(renderer); }

const engine::MaterialPtr& FlagColorChanger::MaterialOf(FlagColor color) const {
  switch (color) {
    case FlagColor::Red: return _red;
    case FlagColor::Yellow: return _yellow;
    case FlagColor::Blue: return _blue;
    case FlagColor::DarkBlue: return _darkBlue;
    default: return _gray;
  }
}

void FlagColorChanger::ChangeColor(FlagColor color) {
  engine::MeshRenderer* renderer = _flagMeshRenderer.Get();
  // With no renderer set, or once it has gone, a colour change does nothing.
  if (!renderer) return;
  engine::Renderer::MaterialList materials = renderer->SharedMaterials();
  // A cloth without slots gets one.
  if (materials.empty()) materials.emplace_back();
  materials.front() = MaterialOf(color);
  renderer->SetSharedMaterials(std::move(materials));
}

}  // namespace Kelvane
