/*
 * Turns a pair of shader bodies into one linked program. Both stages compile behind the same
 * version header, and a failure at any step frees what that attempt created and reports the
 * driver's log. The finished program replaces the held one only at the end, so a failed rebuild
 * leaves the earlier program usable.
 */
#include "app/play/render/shader_program.h"

#include <vector>

namespace play {

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* VERSION_HEADER = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* VERSION_HEADER = "#version 330 core\nprecision highp float;\n";
#endif

GLuint Compile(GLenum kind, const char* body, std::string& log) {
  const GLuint shader = glCreateShader(kind);
  // OpenGL joins the two strings in order, which keeps the version line first as GLSL demands; a
  // body must not bring its own.
  const char* sources[2] = {VERSION_HEADER, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. At least one zeroed char is kept, so an empty
    // log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::TryBuild(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, log);
  if (!vs) {
    error = std::string("shader '") + name + "' (vertex) does not compile: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string("shader '") + name + "' (fragment) does not compile: " + log;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here and go away with the program, so both the failed and the
  // successful path are covered.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    glDeleteProgram(program);
    error = std::string("shader '") + name + "' does not link: " + text.data();
    return false;
  }
  if (_program) glDeleteProgram(_program);
  _program = program;
  return true;
}

}  // namespace play
