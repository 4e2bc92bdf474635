/*
 * Loads small scenes, each with a scene loader, a start reporter and an installer, and checks what
 * reaches analytics and the ad service, and in which order. Loading a scene only builds it; its
 * report and banner call follow once a frame has run. A load asked of the loader takes effect when
 * the current frame ends, so the tests run frames between the request and the check. The last test
 * covers the installer handing the main camera to components before they are created.
 */
#include "game/core/scene_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/container.h"
#include "engine/services/simulated_services.h"
#include "game/core/save_data.h"
#include "game/core/scene_installer.h"
#include "game/services/ad_manager.h"
#include "game/services/scene_start_reporter.h"

namespace {

using engine::ServiceRecord;
using Kelvane::Core::SceneLoader;

// Receives the main camera from the scene's container, and notes whether that came before its creation hook.
class CameraReceiver : public engine::Component, public engine::IInjectable {
 public:
  void Inject(const engine::Container& container) override { camera = container.Resolve<engine::Camera>(); }
  // Takes a snapshot of what injection had delivered by now; it stays null if injection comes
  // later, even though `camera` is filled in the end.
  void Created() override { cameraAtCreation = camera; }
  engine::Camera* camera = nullptr;
  engine::Camera* cameraAtCreation = nullptr;
};

// The four registered scenes share this builder, so any difference in what they report comes from
// the scene index and not from their contents.
void BuildScene(engine::Scene& scene) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<engine::Camera>();
  engine::GameObject& loader = scene.CreateObject("SceneLoader");
  loader.AddComponent<SceneLoader>();
  loader.AddComponent<SceneStartReporter>();
  scene.CreateObject("SceneInstaller")
      .AddComponent<SceneInstaller>()
      .SetMainCamera(camera.GetComponent<engine::Camera>());
  scene.CreateObject("Receiver").AddComponent<CameraReceiver>();
}

// Four scenes with a SceneLoader each; records what analytics and the ad service saw.
class SceneLoaderFixture : public ::testing::Test {
 protected:
  SceneLoaderFixture() {
    services = engine::SimulatedServices::Install(app);
    for (int i = 0; i < 4; ++i) app.Scenes().Register(i, "Scene" + std::to_string(i), BuildScene);
    // Both services write into the one list, so the order of calls across them can be compared.
    // Other kinds of record are skipped.
    auto note = [this](const ServiceRecord& r) {
      if (r.kind == ServiceRecord::Kind::Event || r.kind == ServiceRecord::Kind::Call) seen.push_back(r.name);
    };
    services.analytics->OnRecord.AddListener(note);
    services.ads->OnRecord.AddListener(note);
    // Stored before any scene loads, so the reports made at scene start carry days_since_reg=4.
    Kelvane::Core::SaveData::SetDaysSinceRegistration(4);
  }
  SceneLoader& Loader() { return *app.ActiveScene().FindComponent<SceneLoader>(); }
  std::string LastEvent() const {
    // Needs at least one received event, since `back` on an empty list is undefined. Each
    // parameter has to hold an int, or `std::get` throws.
    const auto& r = services.analytics->Received().back();
    std::string line = r.name;
    for (const auto& [key, value] : r.parameters) line += " " + key + "=" + std::to_string(std::get<int>(value));
    return line;
  }

  engine::Application app;
  engine::SimulatedServices services;
  std::vector<std::string> seen;
};

TEST_F(SceneLoaderFixture, MainMenuReportsAndHidesTheBannerAtTheEndOfItsFirstFrame) {
  app.LoadSceneNow(0);
  EXPECT_TRUE(services.analytics->Received().empty());
  app.RunFrames(1);
  EXPECT_EQ(LastEvent(), "main_menu days_since_reg=4");
  EXPECT_EQ(seen, (std::vector<std::string>{"main_menu", "HideBanner"}));
}

TEST_F(SceneLoaderFixture, EachLevelReportsItsIndexThenFlushesThenShowsTheBanner) {
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    // Drops what the previous level recorded, so index 0 is this level's first entry.
    seen.clear();
    app.LoadSceneNow(level);
    app.RunFrames(1);
    EXPECT_EQ(LastEvent(), "level_start level=" + std::to_string(level) + " days_since_reg=4");
    // Guards the indexing below. More than three entries are allowed, which is why the banner is
    // looked for at the back and not at index 2.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "level_start");
    EXPECT_EQ(seen[1], "SendBufferedEvents");
    EXPECT_EQ(seen.back(), "ShowBanner");
    EXPECT_TRUE(services.ads->IsBannerShown(AdManager::BANNER_ID));
  }
}

TEST_F(SceneLoaderFixture, LoadOperationsReplaceTheSceneAtTheEndOfTheFrame) {
  struct Case {
    const char* name;
    // A pointer to a member function, so that one loop can call each of the load methods on
    // whichever loader is current.
    void (SceneLoader::*load)();
    int index;
  };
  const Case cases[] = {{"arena", &SceneLoader::LoadArenaScene, 1},
                        {"deathmatch", &SceneLoader::LoadDeathmatchScene, 2},
                        {"timer", &SceneLoader::LoadTimerScene, 3},
                        {"main menu", &SceneLoader::LoadMainMenu, 0}};
  app.LoadSceneNow(0);
  // The cases depend on their order: the active scene goes 0, 1, 2, 3 and back to 0, so each load
  // really changes the scene. The loader is looked up anew each time because the previous one went
  // with its scene.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (Loader().*c.load)();
    EXPECT_NE(app.Scenes().ActiveSceneIndex(), c.index == 0 ? 0 : c.index) << "not before the frame ends";
    app.RunFrames(1);
    EXPECT_EQ(app.Scenes().ActiveSceneIndex(), c.index);
    EXPECT_TRUE(SceneLoader::IsTargetSceneActive(c.index));
  }
}

TEST_F(SceneLoaderFixture, ReloadingALevelReportsLevelStartAgain) {
  app.LoadSceneNow(2);
  app.RunFrames(1);
  Loader().ReloadLevel();
  // The first frame ends by replacing the scene, and the second is the reloaded scene's first, in
  // which it reports again.
  app.RunFrames(2);
  int starts = 0;
  for (const auto& e : services.analytics->Received())
    if (e.name == "level_start") ++starts;
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 2);
}

TEST_F(SceneLoaderFixture, InstallerHandsTheMainCameraToReceiversBeforeTheirCreation) {
  // No frame is run afterwards, so the camera must already be handed over during the load itself.
  app.LoadSceneNow(1);
  auto* receiver = app.ActiveScene().FindComponent<CameraReceiver>();
  auto* camera = app.ActiveScene().FindComponent<engine::Camera>();
  ASSERT_TRUE(receiver && camera);
  EXPECT_EQ(receiver->cameraAtCreation, camera);
  EXPECT_EQ(app.ActiveScene().GetContainer().Resolve<engine::Camera>(), camera);
}

}  // namespace
