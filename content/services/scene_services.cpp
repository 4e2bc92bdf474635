/*
 * Creates a scene's service objects: the loader and installer, a level's money display, and the
 * main menu's start-up object. BuildSceneServices and BuildStartUpObject search the scene for what
 * they need, so the camera and the level buttons have to exist before them. A search that finds
 * nothing is not reported: the installer is then given a null camera, and the initializer an empty
 * list.
 */
#include "content/services/scene_services.h"

#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/scene_installer.h"
#include "game/core/scene_loader.h"
#include "game/economy/wallet.h"
#include "game/economy/wallet_view.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_initializer.h"
#include "game/services/scene_start_reporter.h"
#include "game/ui/level_selection_button.h"

namespace content {

namespace {

// Configuration of the outside services for this build.
constexpr const char* ATTRIBUTION_KEY = "kelvane-attribution-dev-key";
constexpr const char* APP_ID = "com.kelvane.arena";
constexpr const char* AD_MEDIATION_KEY = "kelvane-ad-mediation-sdk-key";

// Returns the first camera found that reports itself as main, or null if none does.
engine::Camera* FindMainCamera(engine::Scene& scene) {
  std::vector<engine::Camera*> cameras;
  scene.FindComponents<engine::Camera>(cameras, true);
  for (engine::Camera* camera : cameras)
    if (camera->IsMain()) return camera;
  return nullptr;
}

}  // namespace

void BuildSceneServices(engine::Scene& scene) {
  engine::GameObject& loader = scene.CreateObject("SceneLoader");
  loader.AddComponent<Kelvane::Core::SceneLoader>();
  loader.AddComponent<SceneStartReporter>();
  scene.CreateObject("SceneInstaller").AddComponent<SceneInstaller>().SetMainCamera(FindMainCamera(scene));
}

void BuildLevelWallet(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("WalletCanvas");
  canvas.AddComponent<engine::Canvas>().SetSortOrder(5);

  engine::GameObject& wallet = scene.CreateObject("Wallet", &canvas.GetTransform());
  auto& rect = wallet.AddComponent<engine::RectTransform>();
  // Top right corner of the screen.
  rect.SetAnchors({1, 1}, {1, 1});
  // With anchors and pivot all at the top right, the -40 offsets are the margins to the right and
  // top edges, and the 260 by 90 box extends left and down from there.
  rect.SetPivot({1, 1});
  rect.SetAnchoredPosition({-40, -40});
  rect.SetSizeDelta({260, 90});
  auto& view = wallet.AddComponent<Kelvane::WalletView>();
  wallet.AddComponent<Kelvane::Wallet>();

  engine::GameObject& label = scene.CreateObject("MoneyAmountText", &wallet.GetTransform());
  auto& labelRect = label.AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size delta stretch the label over the whole wallet
  // rectangle, so resizing the wallet resizes the label too.
  labelRect.SetAnchors({0, 0}, {1, 1});
  labelRect.SetSizeDelta({0, 0});
  view.SetMoneyAmountText(&label.AddComponent<engine::Text>());
}

void BuildStartUpObject(engine::Scene& scene) {
  // A snapshot: a button added to the scene after this search is not in the list handed to the
  // initializer.
  std::vector<Kelvane::UI::LevelSelectionButton*> buttons;
  scene.FindComponents<Kelvane::UI::LevelSelectionButton>(buttons, true);

  engine::GameObject& startUp = scene.CreateObject("AnalyticsInitializer");
  startUp.AddComponent<AdManager>();
  auto& initializer = startUp.AddComponent<AnalyticsInitializer>();
  AnalyticsInitializer::Settings settings;
  settings.attributionKey = ATTRIBUTION_KEY;
  settings.appID = APP_ID;
  settings.adMediationKey = AD_MEDIATION_KEY;
  initializer.Configure(settings);
  initializer.SetLevelButtons(buttons);
}

}  // namespace content
