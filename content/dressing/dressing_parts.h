#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Kelvane {
class FPSClamper;
class LoopRotator;
}  // namespace Kelvane

namespace content {

// The frame rate every scene runs at.
inline constexpr int SCENE_MAX_FPS = 60;
// Seconds per full turn of a pick-up lying on the map.
inline constexpr float PICK_UP_TURN_SECONDS = 2.0f;

// The scene's frame-rate cap "FPSClamper": vertical sync off, SCENE_MAX_FPS.
Kelvane::FPSClamper& BuildFrameRateCap(engine::Scene& scene, int maxFPS = SCENE_MAX_FPS);
// Turns `object` about its up axis without end, one turn per `turnSeconds`.
Kelvane::LoopRotator& AddSpinning(engine::GameObject& object, float turnSeconds = PICK_UP_TURN_SECONDS);
// Spins the model of every weapon and bomb pick-up lying on the scene's map (its sign and trigger
// stay still; the models fighters carry are left alone).
// Returns how many it set spinning; call after the pick-ups are built.
int SpinPickUps(engine::Scene& scene);
// Turns the signs (world-space canvases) of every pick-up on the map with the main camera.
// Returns how many signs it turned; call after the pick-ups are built.
int FacePickUpSigns(engine::Scene& scene);

}  // namespace content
