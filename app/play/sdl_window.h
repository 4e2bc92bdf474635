#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace play {

// The SDL window with its OpenGL 3.3 core context.
class SdlWindow {
 public:
  static constexpr const char* TITLE = "Kelvane";

  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Opens a resizable window of width x height screen points; false with the reason.
  bool TryOpen(int width, int height, std::string& error);
  SDL_Window* Window() const { return _window; }
  void* GlContext() const { return _context; }
  // Size in screen points (mouse coordinates) and the drawable's size in pixels.
  void Sizes(int& windowWidth, int& windowHeight, int& drawableWidth, int& drawableHeight) const;
  bool HasVsync() const { return _vsync; }
  void Swap() { SDL_GL_SwapWindow(_window); }

 private:
  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  bool _sdlStarted = false;
  bool _vsync = false;
};

}  // namespace play
