#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

// Draws its object with one material per slot; drawn while active and enabled (the component's
// own enabled flag is the renderer's switch).
class Renderer : public Component {
 public:
  // Renderers are built and re-dressed while a scene runs (costumes, invisibility): their slots
  // take pooled memory.
  using MaterialList = PoolVector<MaterialPtr>;
  // The slots as assigned: shared content materials, or instances this renderer made.
  const MaterialList& SharedMaterials() const { return _slots; }
  // Replaces the whole slot array (the slot count follows the array).
  void SetSharedMaterials(MaterialList materials);
  // The slots as this renderer's own instances: a shared material in a slot is replaced by a copy
  // the first time it is asked for, so changes stay on this renderer.
  const MaterialList& Materials();
  void SetMaterials(MaterialList materials) { SetSharedMaterials(std::move(materials)); }

  size_t MaterialCount() const { return _slots.size(); }
  // Slot 0, shared as assigned (null without slots).
  MaterialPtr SharedMaterial() const { return _slots.empty() ? nullptr : _slots.front(); }
  void SetSharedMaterial(MaterialPtr material);
  // Slot 0 as this renderer's own instance (null without slots).
  Material* GetMaterial();

  bool IsVisible() const { return IsActiveAndEnabled(); }

 private:
  bool Owns(const Material* material) const;
  void ForgetUnusedInstances();

  MaterialList _slots;
  // Instances this renderer made, so asking again hands out the same copies.
  PoolVector<const Material*> _instances;
};

}  // namespace engine
