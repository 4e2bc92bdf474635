/*
 * Covers the services around a scene: bindings handed to components at load, work passed to the
 * main thread, refusal of unknown scene indices, and frame time. Each test builds its own
 * application and drives it by loading a scene or ticking by hand.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/container.h"
#include "tests/engine/core/recorder.h"

namespace {

// A component to bind; the core's tests link the core alone.
class Camera : public engine::Component {};

// The scene builder sets the camera pointer after adding this component, so the bindings have to
// be installed once the scene is built, and before receivers are injected.
class CameraInstaller : public engine::Installer {
 public:
  Camera* camera = nullptr;
  void InstallBindings() override { GetContainer().BindInstance<Camera>(camera); }
};

// Records whether the camera arrived before the creation hook.
class CameraReceiver : public engine::Component, public engine::IInjectable {
 public:
  Camera* camera = nullptr;
  bool hadCameraAtCreation = false;
  void Inject(const engine::Container& c) override { camera = c.Resolve<Camera>(); }

 protected:
  // Creation is the last moment the camera may arrive; the flag keeps what was true then, even if
  // an injection came later.
  void Created() override { hadCameraAtCreation = camera != nullptr; }
};

TEST(Container, CameraReachesReceiversBeforeTheirCreation) {
  engine::Application app;
  CameraReceiver* receiver = nullptr;
  Camera* camera = nullptr;
  testing_support::RegisterScene(app, 0, [&](engine::Scene& s) {
    // The receiver comes before the installer in the scene: order must not matter.
    receiver = &s.CreateObject("Receiver").AddComponent<CameraReceiver>();
    camera = &s.CreateObject("Main Camera").AddComponent<Camera>();
    s.CreateObject("Installer").AddComponent<CameraInstaller>().camera = camera;
  });
  app.LoadSceneNow(0);
  EXPECT_EQ(receiver->camera, camera);
  EXPECT_TRUE(receiver->hadCameraAtCreation);
  // Resolving a type nobody bound gives null, so a receiver has to expect it.
  EXPECT_EQ(app.ActiveScene().GetContainer().Resolve<int>(), nullptr);
}

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsAtTheNextFrameStart) {
  engine::Application app;
  std::thread::id ranOn;
  std::thread worker([&] { app.MainThread().Post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure the post is done, so the next check proves that posting alone does
  // not run the work. A default thread id stands for no thread.
  worker.join();
  EXPECT_EQ(ranOn, std::thread::id());
  app.Tick(1.0f / 60);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(SceneManager, UnknownIndicesAreRefused) {
  engine::Application app;
  testing_support::RegisterScene(app, 0, [](engine::Scene&) {});
  EXPECT_FALSE(app.Scenes().LoadScene(7));
  EXPECT_FALSE(app.LoadSceneNow(7));
  // A refused index leaves the manager able to load a known one.
  EXPECT_TRUE(app.LoadSceneNow(0));
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 0);
}

TEST(Time, FrameTimeFollowsTheTimeScale) {
  engine::Application app;
  app.GetTime().SetTimeScale(0.5f);
  app.Tick(0.1f);
  // Only the scaled time shrinks: 0.1 times 0.5 is 0.05, while the unscaled time stays 0.1.
  EXPECT_FLOAT_EQ(app.GetTime().DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(app.GetTime().UnscaledDeltaTime(), 0.1f);
  app.Tick(5.0f);  // a stall is clamped
  EXPECT_FLOAT_EQ(app.GetTime().UnscaledDeltaTime(), engine::Time::MAXIMUM_DELTA_TIME);
}

}  // namespace
