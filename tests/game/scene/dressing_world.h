#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "content/layers.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/math/quaternion.h"

// One scene built by the test, loaded in a fresh application: a floor, the main camera and the
// scene's installer bound to it (unless `withCamera` is false), then whatever `build` adds.
struct DressingWorld {
  static constexpr int SCENE = 1;
  engine::Application app;
  engine::Camera* camera = nullptr;

  explicit DressingWorld(std::function<void(engine::Scene&)> build, bool withCamera = true,
                         engine::Application::Settings settings = {})
      : app(settings) {
    content::Layers::Install(app);
    app.Scenes().Register(SCENE, "Dressing", [this, build, withCamera](engine::Scene& s) {
      content::BuildWalledFloor(s, 40, 3);
      if (withCamera) {
        camera = content::BuildMainCamera(s, {0, 3, -8}, {0, 1, 0}).GetComponent<engine::Camera>();
        content::BuildSceneServices(s);
      }
      build(s);
    });
    app.LoadSceneNow(SCENE);
  }
  engine::Scene& Scene() { return app.ActiveScene(); }
  double FrameTime() const { return 1.0 / 60; }
};

// Degrees between two rotations.
inline float AngleBetween(engine::Quaternion a, engine::Quaternion b) { return engine::Quaternion::Angle(a, b); }
