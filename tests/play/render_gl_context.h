#pragma once
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/play/render/gl.h"

namespace play::test {

// An OpenGL 3.3 core context on a hidden window, drawing into an offscreen framebuffer of the
// given size so read-backs never depend on a visible window. SDL's offscreen video driver is
// used unless SDL_VIDEODRIVER says otherwise. One window and context serve the whole test process
// and stay until it exits: unloading the GL driver between tests would strand its own
// allocations, which the leak checker then reports.
class RenderGlContext {
 public:
  bool TryCreate(int width, int height, std::string& error) {
    const Shared& shared = Shared::Get();
    if (!shared.error.empty()) {
      error = shared.error;
      return false;
    }
    if (SDL_GL_MakeCurrent(shared.window, shared.context) != 0) {
      error = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
      return false;
    }
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(2, _renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _renderbuffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _renderbuffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "the offscreen framebuffer is incomplete";
      return false;
    }
    _width = width;
    _height = height;
    return true;
  }

  ~RenderGlContext() {
    if (_framebuffer) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &_framebuffer);
    }
    if (_renderbuffers[0]) glDeleteRenderbuffers(2, _renderbuffers);
  }

  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  struct Shared {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    static const Shared& Get() {
      static const Shared shared = Make();
      return shared;
    }
    static Shared Make() {
      Shared s;
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s.error = std::string("SDL video does not start: ") + SDL_GetError();
        return s;
      }
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      s.window = SDL_CreateWindow("render test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!s.window) {
        s.error = std::string("no window for an OpenGL context: ") + SDL_GetError();
        return s;
      }
      s.context = SDL_GL_CreateContext(s.window);
      if (!s.context) s.error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      return s;
    }
  };

  GLuint _framebuffer = 0;
  GLuint _renderbuffers[2] = {0, 0};
  int _width = 0, _height = 0;
};

// A pixel of the current framebuffer, components in [0, 1] (origin bottom left).
struct Pixel {
  float r, g, b;
};

inline Pixel ReadPixel(float x, float y) {
  unsigned char p[4] = {0, 0, 0, 0};
  glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

}  // namespace play::test
