#pragma once

// The GL entry points. In the browser the WebGL 2 context is GLES 3.0, whose
// header emscripten provides. Natively they are pointers in this namespace,
// named as GL names them and looked up from the driver through SDL once a
// context is current (LoadGl), so the render code calls glClear(...) on
// either side.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

namespace engine {

#ifndef __EMSCRIPTEN__
// What the renderer calls on GL 3.3 core and on GLES 3.0 alike: the name and
// its pointer type from the Khronos header.
#define TAPBRAWL_GL_COMMON(X)                                                  \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                                   \
  X(glAttachShader, PFNGLATTACHSHADERPROC)                                     \
  X(glBeginQuery, PFNGLBEGINQUERYPROC)                                         \
  X(glBindBuffer, PFNGLBINDBUFFERPROC)                                         \
  X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                               \
  X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                             \
  X(glBindTexture, PFNGLBINDTEXTUREPROC)                                       \
  X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                               \
  X(glBlendFunc, PFNGLBLENDFUNCPROC)                                           \
  X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                               \
  X(glBufferData, PFNGLBUFFERDATAPROC)                                         \
  X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                 \
  X(glClear, PFNGLCLEARPROC)                                                   \
  X(glClearColor, PFNGLCLEARCOLORPROC)                                         \
  X(glColorMask, PFNGLCOLORMASKPROC)                                           \
  X(glCompileShader, PFNGLCOMPILESHADERPROC)                                   \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                                   \
  X(glCreateShader, PFNGLCREATESHADERPROC)                                     \
  X(glCullFace, PFNGLCULLFACEPROC)                                             \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                                   \
  X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                         \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                                   \
  X(glDeleteQueries, PFNGLDELETEQUERIESPROC)                                   \
  X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                       \
  X(glDeleteShader, PFNGLDELETESHADERPROC)                                     \
  X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                                 \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                         \
  X(glDepthFunc, PFNGLDEPTHFUNCPROC)                                           \
  X(glDepthMask, PFNGLDEPTHMASKPROC)                                           \
  X(glDetachShader, PFNGLDETACHSHADERPROC)                                     \
  X(glDisable, PFNGLDISABLEPROC)                                               \
  X(glDrawArrays, PFNGLDRAWARRAYSPROC)                                         \
  X(glDrawElements, PFNGLDRAWELEMENTSPROC)                                     \
  X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)                   \
  X(glEnable, PFNGLENABLEPROC)                                                 \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)               \
  X(glEndQuery, PFNGLENDQUERYPROC)                                             \
  X(glFinish, PFNGLFINISHPROC)                                                 \
  X(glFlush, PFNGLFLUSHPROC)                                                   \
  X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)               \
  X(glFrontFace, PFNGLFRONTFACEPROC)                                           \
  X(glGenBuffers, PFNGLGENBUFFERSPROC)                                         \
  X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                               \
  X(glGenQueries, PFNGLGENQUERIESPROC)                                         \
  X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                             \
  X(glGenTextures, PFNGLGENTEXTURESPROC)                                       \
  X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                               \
  X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC)                                 \
  X(glGetError, PFNGLGETERRORPROC)                                             \
  X(glGetIntegerv, PFNGLGETINTEGERVPROC)                                       \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                           \
  X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                                     \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                             \
  X(glGetShaderiv, PFNGLGETSHADERIVPROC)                                       \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                         \
  X(glLinkProgram, PFNGLLINKPROGRAMPROC)                                       \
  X(glPixelStorei, PFNGLPIXELSTOREIPROC)                                       \
  X(glReadPixels, PFNGLREADPIXELSPROC)                                         \
  X(glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
  X(glScissor, PFNGLSCISSORPROC)                                               \
  X(glShaderSource, PFNGLSHADERSOURCEPROC)                                     \
  X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                                         \
  X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                                   \
  X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                   \
  X(glUniform1i, PFNGLUNIFORM1IPROC)                                           \
  X(glUniform2f, PFNGLUNIFORM2FPROC)                                           \
  X(glUniform3fv, PFNGLUNIFORM3FVPROC)                                         \
  X(glUniform4fv, PFNGLUNIFORM4FVPROC)                                         \
  X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                             \
  X(glUseProgram, PFNGLUSEPROGRAMPROC)                                         \
  X(glVertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)                       \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                       \
  X(glViewport, PFNGLVIEWPORTPROC)

// Only desktop GL has these; on GLES they stay null but for glClearDepth,
// which takes GLES's float form there.
#define TAPBRAWL_GL_DESKTOP(X)         \
  X(glClearDepth, PFNGLCLEARDEPTHPROC) \
  X(glGetQueryObjectui64v, PFNGLGETQUERYOBJECTUI64VPROC)

// Only GLES needs these (null on desktop GL).
#define TAPBRAWL_GL_ES(X) X(glClearDepthf, PFNGLCLEARDEPTHFPROC)

#define TAPBRAWL_GL_DECLARE(name, type) inline type name = nullptr;
TAPBRAWL_GL_DECLARE(glGetString, PFNGLGETSTRINGPROC)
TAPBRAWL_GL_COMMON(TAPBRAWL_GL_DECLARE)
TAPBRAWL_GL_DESKTOP(TAPBRAWL_GL_DECLARE)
TAPBRAWL_GL_ES(TAPBRAWL_GL_DECLARE)
#undef TAPBRAWL_GL_DECLARE

// Finds an entry point by name, null when the driver has none.
using GlLookup = void* (*)(const char* name);

// Looks every entry point up for the current context (through SDL's lookup
// unless told another) and reads the context's version. False, with the
// missing entry point named in *error, when the driver lacks one.
bool LoadGl(std::string* error, GlLookup lookup = nullptr);
#endif

// A context's version, as GL_VERSION tells it.
struct GlContextVersion {
  int version = 0;       // major * 10 + minor; 0 when the text makes no sense
  bool desktop = false;  // desktop GL rather than GLES
};

// Reads "4.5 (Core Profile) Mesa 22.3.6" or "OpenGL ES 3.2 Mesa ..."; null or
// nonsense gives version 0.
GlContextVersion ParseGlVersion(const char* text);

// The current context's version as major * 10 + minor, and whether it is
// desktop GL (natively as LoadGl read them).
int GlVersion();
bool GlIsDesktop();

}  // namespace engine
