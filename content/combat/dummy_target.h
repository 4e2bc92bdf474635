#pragma once
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// A fighter that stands at `position` to be shot at: a CharacterInfo named `name` with its
// label, an EnemyHealth of 100 with its bar and two hit boxes ("DummyBody", "DummyHead"), a solid
// body on the enemy layer, and a TrainingDummy that brings it back 3 s after each death.
engine::GameObject& BuildDummyTarget(engine::Scene& scene, const char* name, engine::Vector3 position);

}  // namespace content
