/*
 * Fills the native GL entry points from a lookup function and keeps the context's version, which
 * decides whether the desktop or the GLES set is required. In the browser the version is fixed and
 * nothing is looked up.
 */
#include "engine/render/GlApi.h"

#include <cctype>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
// Written by LoadGl; version 0 until a load has read one.
GlContextVersion loaded;

void* SdlLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

// GLES clears depth with a float only.
void APIENTRY ClearDepthAsFloat(GLdouble depth) { glClearDepthf(static_cast<GLfloat>(depth)); }

template <typename Pointer>
bool Find(GlLookup lookup, const char* name, Pointer& pointer, std::string* error) {
  pointer = reinterpret_cast<Pointer>(lookup(name));
  if (pointer) return true;
  if (error) *error = std::string("the OpenGL driver has no ") + name;
  return false;
}
#endif

}  // namespace

GlContextVersion ParseGlVersion(const char* text) {
  GlContextVersion parsed;
  if (!text) return parsed;
  constexpr const char* kEsPrefix = "OpenGL ES";
  parsed.desktop = std::strncmp(text, kEsPrefix, std::strlen(kEsPrefix)) != 0;
  const char* p = text;
  if (!parsed.desktop) {
    // "OpenGL ES 3.2", or the old "OpenGL ES-CM 1.1": the version follows the first space after the prefix.
    p = std::strchr(text + std::strlen(kEsPrefix), ' ');
    // Version stays 0 here, but desktop is already false.
    if (!p) return parsed;
    ++p;
  }
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // The checks run left to right and stop at the terminator, so a short string isn't read past its
  // end.
  if (!digit(p[0]) || p[1] != '.' || !digit(p[2])) return parsed;
  // "4.5" gives 4 * 10 + 5 = 45.
  parsed.version = (p[0] - '0') * 10 + (p[2] - '0');
  return parsed;
}

#ifdef __EMSCRIPTEN__
int GlVersion() { return 30; }
bool GlIsDesktop() { return false; }
#else
int GlVersion() { return loaded.version; }
bool GlIsDesktop() { return loaded.desktop; }

bool LoadGl(std::string* error, GlLookup lookup) {
  if (!lookup) lookup = SdlLookup;
  // Reset first, so a load that fails at glGetString doesn't leave an earlier context's version
  // behind.
  loaded = GlContextVersion{};
  // Looked up ahead of the rest because the version text must be read before choosing a set.
  if (!Find(lookup, "glGetString", glGetString, error)) return false;
  loaded = ParseGlVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
// The return leaves LoadGl itself at the first missing name; pointers found before it stay set.
#define TAPBRAWL_GL_FIND(name, type) \
  if (!Find(lookup, #name, name, error)) return false;
  TAPBRAWL_GL_COMMON(TAPBRAWL_GL_FIND)
#define TAPBRAWL_GL_CLEAR(name, type) name = nullptr;
  if (loaded.desktop) {
    TAPBRAWL_GL_DESKTOP(TAPBRAWL_GL_FIND)
    TAPBRAWL_GL_ES(TAPBRAWL_GL_CLEAR)
  } else {
    TAPBRAWL_GL_ES(TAPBRAWL_GL_FIND)
    TAPBRAWL_GL_DESKTOP(TAPBRAWL_GL_CLEAR)
    glClearDepth = ClearDepthAsFloat;
  }
#undef TAPBRAWL_GL_CLEAR
#undef TAPBRAWL_GL_FIND
  return true;
}
#endif

}  // namespace engine
