/*
 * Folds the effects of the groups on an object and its parents into one: alphas 0.5 and 0.5 give
 * 0.25.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

CanvasGroup::Effect CanvasGroup::OwnEffect() const {
  // The default effect is neutral in Combine, so a disabled group changes nothing.
  if (!IsEnabled()) return {};
  return {_alpha, _interactable, _blocksPointerEvents};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
  Effect e;
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    groups.clear();
    t->Object().GetComponents<CanvasGroup>(groups);
    for (const CanvasGroup* g : groups) e = Combine(e, g->OwnEffect());
  }
  return e;
}

}  // namespace engine
