#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Kelvane::Player {

// Swaps a costume between its normal and its transparent look.
class PlayerMaterialsChanger : public engine::Component {
 public:
  struct Settings {
    std::vector<engine::Renderer*> skinnedMeshRenderers;
    std::vector<engine::Renderer*> meshRenderers;
    std::vector<engine::MaterialPtr> defaultMaterials;
    std::vector<engine::MaterialPtr> transparentMaterials;
  };
  void Configure(Settings settings) { _settings = std::move(settings); }

  void SetTransparentMaterials() { ChangeMaterials(_settings.transparentMaterials); }
  void SetDefaultMaterials() { ChangeMaterials(_settings.defaultMaterials); }

 private:
  void ChangeMaterials(const std::vector<engine::MaterialPtr>& materials);
  static void Fill(const std::vector<engine::Renderer*>& group, const std::vector<engine::MaterialPtr>& materials);

  Settings _settings;
};

}  // namespace Kelvane::Player
