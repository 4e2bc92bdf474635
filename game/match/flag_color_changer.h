#pragma once
#include <utility>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "game/match/flag_color.h"

namespace engine {
class MeshRenderer;
}

namespace Kelvane {

// Dresses the flag's cloth in the colour of the team that holds it.
class FlagColorChanger : public engine::Component {
 public:
  // Scene settings: the cloth's renderer and one material per colour.
  void SetFlagMeshRenderer(engine::MeshRenderer* renderer);
  engine::MeshRenderer* FlagMeshRenderer() const { return _flagMeshRenderer.Get(); }
  void SetRed(engine::MaterialPtr material) { _red = std::move(material); }
  void SetYellow(engine::MaterialPtr material) { _yellow = std::move(material); }
  void SetBlue(engine::MaterialPtr material) { _blue = std::move(material); }
  void SetDarkBlue(engine::MaterialPtr material) { _darkBlue = std::move(material); }
  void SetGray(engine::MaterialPtr material) { _gray = std::move(material); }

  // The material of a colour: the gray one for Gray and anything unknown.
  const engine::MaterialPtr& MaterialOf(FlagColor color) const;
  // Puts the colour's material in the cloth's first slot; the other slots stay.
  void ChangeColor(FlagColor color);

 private:
  engine::Handle<engine::MeshRenderer> _flagMeshRenderer;
  engine::MaterialPtr _red;
  engine::MaterialPtr _yellow;
  engine::MaterialPtr _blue;
  engine::MaterialPtr _darkBlue;
  engine::MaterialPtr _gray;
};

}  // namespace Kelvane
