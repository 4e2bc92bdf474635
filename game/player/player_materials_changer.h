#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Kelvane::Player {

// Swaps a costume between its normal and its transparent look.
class PlayerMaterialsChanger : public engine::Component {
 public:
  // Set on every costume built: the lists take pooled memory.
  struct Settings {
    engine::PoolVector<engine::Renderer*> skinnedMeshRenderers;
    engine::PoolVector<engine::Renderer*> meshRenderers;
    engine::Renderer::MaterialList defaultMaterials;
    engine::Renderer::MaterialList transparentMaterials;
  };
  void Configure(Settings settings) { _settings = std::move(settings); }

  void SetTransparentMaterials() { ChangeMaterials(_settings.transparentMaterials); }
  void SetDefaultMaterials() { ChangeMaterials(_settings.defaultMaterials); }

 private:
  void ChangeMaterials(const engine::Renderer::MaterialList& materials);
  static void Fill(const engine::PoolVector<engine::Renderer*>& group, const engine::Renderer::MaterialList& materials);

  Settings _settings;
};

}  // namespace Kelvane::Player
