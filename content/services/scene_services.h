#pragma once

namespace engine {
class Scene;
}

namespace content {

// The objects every scene carries for scenes and money: its SceneLoader ("SceneLoader") and its
// SceneInstaller ("SceneInstaller", bound to the scene's main camera). Build after the camera.
void BuildSceneServices(engine::Scene& scene);
// A level's wallet ("Wallet") with its view and money label ("MoneyAmountText") in a canvas of its own.
void BuildLevelWallet(engine::Scene& scene);
// The main menu's start-up object ("AnalyticsInitializer", with its AdManager), woken level
// buttons included. Build after the level buttons.
void BuildStartUpObject(engine::Scene& scene);

}  // namespace content
