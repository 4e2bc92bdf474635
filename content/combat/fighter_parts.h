#pragma once
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class HealthView;

namespace Kelvane {
class Damageable;
}

namespace content {

// A health bar over a fighter: a world-space canvas "HealthBar" `height` units above the
// fighter's root, holding the bar "HealthSlider". Returns the view to hand to the fighter's health.
HealthView& BuildHealthBar(engine::GameObject& fighter, float height);
// A name label "NameLabel" in a world-space canvas `height` units above the fighter's root.
// Returns the label to hand to the fighter's CharacterInfo. Both canvases face the main camera.
engine::Text& BuildNameLabel(engine::GameObject& fighter, float height);
// A hit box under `parent`: a solid box of `size` around `center` (parent's local space) on the
// hit-box layer, which blocks nobody but the aim ray, blows and bolts find.
Kelvane::Damageable& BuildHitBox(engine::GameObject& parent, const char* name, engine::Vector3 center,
                                 engine::Vector3 size);

}  // namespace content
