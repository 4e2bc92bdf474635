/*
 * Checks that a handle reads true while its target lives, and what it reads afterwards. Components
 * and game objects are watched, so a handle to one turns null once the frame that destroys it has
 * ended; a service or a plain struct is held as the pointer given until Reset. IGreeter is
 * implemented on both sides, so the one type Handle<IGreeter> has to serve watched and unwatched
 * targets. A death test of ENGINE_ASSERT follows in builds without NDEBUG.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"

namespace {

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual int Greet() const = 0;
};
// The same interface on a component (watched) and on a plain service (held as given).
class GreeterComponent : public engine::Component, public IGreeter {
 public:
  int Greet() const override { return 1; }
};
class GreeterService : public IGreeter {
 public:
  int Greet() const override { return 2; }
};
struct PlainModel {
  int value = 3;
};

TEST(Handle, ALiveTargetNeverReadsNull) {
  engine::Application app;
  engine::GameObject& object = app.ActiveScene().CreateObject("Greeter");
  auto& component = object.AddComponent<GreeterComponent>();
  GreeterService service;
  PlainModel model;
  struct Case {
    const char* name;
    bool live;
  };
  const engine::Handle<engine::GameObject> toObject(&object);
  const engine::Handle<IGreeter> toComponentInterface(&component);
  const engine::Handle<IGreeter> toServiceInterface(&service);
  const engine::Handle<GreeterService> toService(&service);
  const engine::Handle<PlainModel> toModel(&model);
  for (const Case& c :
       {Case{"object", static_cast<bool>(toObject)},
        Case{"component interface", static_cast<bool>(toComponentInterface)},
        Case{"service interface", static_cast<bool>(toServiceInterface)}, Case{"service", static_cast<bool>(toService)},
        Case{"plain model", static_cast<bool>(toModel)}}) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.live);
  }
  EXPECT_EQ(toServiceInterface->Greet(), 2);
  EXPECT_EQ(toModel->value, 3);
}

TEST(Handle, WatchedTargetsReadNullOnceDestroyedWhileUnwatchedOnesStayAsGiven) {
  engine::Application app;
  engine::GameObject& object = app.ActiveScene().CreateObject("Greeter");
  auto& component = object.AddComponent<GreeterComponent>();
  GreeterService service;
  engine::Handle<IGreeter> toComponent(&component);
  engine::Handle<IGreeter> toService(&service);
  object.Destroy();
  // Destroy only requests the removal; this tick carries the frame to its end, where the component
  // goes and its handle turns null.
  app.Tick(1.0f / 60);
  EXPECT_FALSE(toComponent);
  EXPECT_EQ(toService.Get(), &service);
  toService.Reset();
  EXPECT_FALSE(toService);
  toService.Reset(&service);
  EXPECT_TRUE(toService) << "a handle reused for an unwatched target reads it";
}

#ifndef NDEBUG
TEST(EngineAssertDeathTest, NamesTheFaultAndStops) {
  // The pattern is a regular expression, so the parentheses and the plus sign of the condition's
  // text are escaped to match literally.
  EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "arithmetic is broken"),
               "engine: arithmetic is broken \\(1 \\+ 1 == 3 failed at");
}
#endif

}  // namespace
