#pragma once
#include <string>

#include "app/play/render/gl.h"

namespace play {

// A linked vertex + fragment program. Sources are written in the common subset of GLSL 3.30 and
// GLSL ES 3.00 and get their version line here, so a phone build needs only a different header.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; false with the compiler's message (naming `name`) in `error`.
  bool TryBuild(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);
  void Use() const { glUseProgram(_program); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
  GLuint Id() const { return _program; }

 private:
  GLuint _program = 0;
};

}  // namespace play
