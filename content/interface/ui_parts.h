#pragma once
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace content {

// A rect layout on `o` with the given anchors, pivot, anchored position and size.
engine::RectTransform& AddRect(engine::GameObject& o, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                               engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
// An interface object under `parent`, on the interface layer.
engine::GameObject& UiObject(engine::Scene& scene, const char* name, engine::Transform& parent);
// Makes a world-space canvas (or any object) on `object` turn with the main camera, so it reads
// face-on; a canvas there is also given the main camera to be drawn and pressed through.
void FaceCamera(engine::GameObject& object);

}  // namespace content
