#pragma once
#include "engine/core/component.h"

namespace engine {

class GameObject;

// Fades and locks a whole subtree: its alpha multiplies the alpha of everything below it; a group
// that is not interactable makes the buttons below it unpressable; one that does not block
// pointer events lets presses pass through its subtree to whatever lies beneath. Groups nest:
// alphas multiply, and any group above that says no wins.
class CanvasGroup : public Component {
 public:
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksPointerEvents = true;
  };

  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);
  bool IsInteractable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool BlocksPointerEvents() const { return _blocksPointerEvents; }
  void SetBlocksPointerEvents(bool blocks) { _blocksPointerEvents = blocks; }

  // This group's own effect when enabled, else none.
  Effect OwnEffect() const;
  // What the enabled groups on the object and its parents make of it.
  static Effect EffectOn(const GameObject& object);
  static Effect Combine(Effect outer, Effect inner) {
    return {outer.alpha * inner.alpha, outer.interactable && inner.interactable,
            outer.blocksPointerEvents && inner.blocksPointerEvents};
  }

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksPointerEvents = true;
};

}  // namespace engine
