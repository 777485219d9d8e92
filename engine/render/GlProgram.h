#pragma once

#include <string>

#include "engine/render/GlApi.h"

namespace engine {

// A linked GLSL program. Sources are written for GLSL ES 3.00 / GLSL 3.30
// alike; Build puts the right #version line in front for the context.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the compiler's log in *error.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
