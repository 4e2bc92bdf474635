#include "app/play/sdl_window.h"

namespace play {

SdlWindow::~SdlWindow() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  if (_sdlStarted) SDL_Quit();
}

bool SdlWindow::TryOpen(int width, int height, std::string& error) {
  // Touches stay touches and the mouse stays the mouse: each arrives once, as itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The first click on an unfocused window is a click in the game too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  _sdlStarted = true;
  // Without a display SDL may settle for a driver that shows nothing; only take one if asked to
  // (SDL_VIDEODRIVER=offscreen for pictures without a screen).
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string current = driver ? driver : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((current == "offscreen" || current == "dummy" || current == "evdev") && !(asked && current == asked)) {
    error = "no display to open a window on (SDL found only its '" + current +
            "' video driver; set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw without one)";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  _window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(_window, _context);
  _vsync = SDL_GL_SetSwapInterval(1) == 0;
  return true;
}

void SdlWindow::Sizes(int& windowWidth, int& windowHeight, int& drawableWidth, int& drawableHeight) const {
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
}

}  // namespace play
