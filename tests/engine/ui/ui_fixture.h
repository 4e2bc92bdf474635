#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
// Readable vectors and rectangles in failure messages.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace engine

namespace engine::testing {

// An application with a 1000 × 500 screen and a screen-space canvas over it, plus helpers that
// place widgets by their screen rectangle and act like a finger.
struct UiScene {
  static constexpr float WIDTH = 1000;
  static constexpr float HEIGHT = 500;

  Application app;
  Canvas* canvas = nullptr;

  UiScene() {
    app.GetInput().SetScreenSize({WIDTH, HEIGHT});
    canvas = &app.ActiveScene().CreateObject("Canvas").AddComponent<Canvas>();
  }

  GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
    return app.ActiveScene().CreateObject(name, parent ? &parent->GetTransform() : &canvas->GetTransform());
  }
  // A widget whose rectangle is `r` in its parent's rectangle, measured from the parent's
  // bottom-left corner (screen pixels when the parent covers the screen).
  RectTransform& Widget(const std::string& name, Rect r, GameObject* parent = nullptr) {
    auto& rt = Object(name, parent).AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(r.Min());
    rt.SetSizeDelta(r.Size());
    return rt;
  }

  void Send(PointerEvent::Kind kind, Vector2 at, int pointer = 1) {
    app.GetInput().Queue(PointerEvent{kind, pointer, at});
    app.RunFrames(1);
  }
  void Press(Vector2 at, int pointer = 1) { Send(PointerEvent::Kind::Press, at, pointer); }
  void Drag(Vector2 at, int pointer = 1) { Send(PointerEvent::Kind::Drag, at, pointer); }
  void Release(Vector2 at, int pointer = 1) { Send(PointerEvent::Kind::Release, at, pointer); }
  void Tap(Vector2 at, int pointer = 1) {
    Press(at, pointer);
    Release(at, pointer);
  }
};

struct UiFixture : ::testing::Test, UiScene {};

inline void ExpectRect(Rect actual, Rect expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace engine::testing
