/*
 * Turns a pair of shader sources into a linked GL program, reporting the driver's log when a stage
 * or the link fails. Build compiles both stages through Compile, and program_ stays nonzero only
 * after a successful link.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace engine {
namespace {

// Returns a shader the caller must delete, or 0 after writing the log to *error, which may be
// null.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so an empty log still reads as a terminated string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
  // #version has to come before any other code, so sources must not carry their own. ES fragment
  // shaders have no default float precision, hence the extra line.
  const std::string header = GlIsDesktop() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
  GLuint vertex = Compile(GL_VERTEX_SHADER, header + vertexSource, error);
  if (!vertex) return false;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Detached, the shaders' compiled forms are freed now, not with the program.
  glDetachShader(program_, vertex);
  glDetachShader(program_, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error) *error = std::string("link: ") + log.data();
  glDeleteProgram(program_);
  // Zeroed so the destructor does not delete the name again.
  program_ = 0;
  return false;
}

}  // namespace engine
