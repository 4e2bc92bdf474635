/*
 * Reads the size from the current application's input on each call; without an application it is
 * zero.
 */
#include "engine/ui/screen.h"

#include "engine/core/application.h"

namespace engine {

Vector2 Screen::Size() {
  Application* app = Application::TryCurrent();
  return app ? app->GetInput().ScreenSize() : Vector2{};
}

int Screen::Width() { return static_cast<int>(Size().x); }
int Screen::Height() { return static_cast<int>(Size().y); }

}  // namespace engine
