/*
 * Checks the parsing of OpenGL version texts and the loading of entry points through a lookup
 * function. The loading tests first set up a fake driver's version text and missing names, then
 * pass its lookup to LoadGl and inspect the error or the loaded pointers. That driver state is
 * static and shared, so it has to be set before each load.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/GlApi.h"

namespace engine {
namespace {

TEST(GlApiTest, TheVersionIsReadFromDesktopAndEsTexts) {
  struct Case {
    const char* text;
    int version;
    bool desktop;
  };
  // The version is major times ten plus minor, so "4.5" gives 45. A text without both numbers
  // gives 0, and one without the ES prefix counts as desktop even when it is empty.
  const Case cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", 45, true},
      {"3.3.0 NVIDIA 535.54", 33, true},
      {"OpenGL ES 3.2 Mesa 22.3.6", 32, false},
      {"OpenGL ES 3.0 build 1.13@5776728", 30, false},
      {"OpenGL ES-CM 1.1", 11, false},
      {"OpenGL ES", 0, false},
      {"OpenGL ES ", 0, false},
      {"", 0, true},
      {"four point five", 0, true},
      {"4", 0, true},
      {"4.", 0, true},
  };
  for (const Case& c : cases) {
    const GlContextVersion parsed = ParseGlVersion(c.text);
    EXPECT_EQ(parsed.version, c.version) << c.text;
    EXPECT_EQ(parsed.desktop, c.desktop) << c.text;
  }
  EXPECT_EQ(ParseGlVersion(nullptr).version, 0);
}

#ifndef __EMSCRIPTEN__
// A driver that answers every name but those it lacks, with a version text
// of its own and a glClearDepthf that remembers its argument.
struct FakeDriver {
  static inline const char* version = "";
  // The state is static because GL entry points are plain function pointers, with no object passed
  // to them.
  static inline std::set<std::string> lacking;
  static inline GLfloat clearedDepth = -1.0f;

  static const GLubyte* APIENTRY GetString(GLenum) { return reinterpret_cast<const GLubyte*>(version); }
  static void APIENTRY ClearDepthf(GLfloat depth) { clearedDepth = depth; }
  static void APIENTRY Anything() {}
  static void* Lookup(const char* name) {
    const std::string wanted = name;
    if (lacking.count(wanted)) return nullptr;
    if (wanted == "glGetString") return reinterpret_cast<void*>(&GetString);
    if (wanted == "glClearDepthf") return reinterpret_cast<void*>(&ClearDepthf);
    // This stub only makes the pointer non-null. Its signature differs from most real entry
    // points, so tests must not call through it.
    return reinterpret_cast<void*>(&Anything);
  }
  // Resets the depth to -1, which no test clears to, so a value left by an earlier test can't pass
  // for a new call.
  static void Be(const char* text, std::set<std::string> missing) {
    version = text;
    lacking = std::move(missing);
    clearedDepth = -1.0f;
  }
};

TEST(GlApiTest, ADriverLackingAnEntryPointIsRefusedByItsName) {
  struct Case {
    const char* version;
    const char* lacking;
  };
  const Case cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", "glGetString"},
      {"4.5 (Core Profile) Mesa 22.3.6", "glDrawElementsInstanced"},
      {"4.5 (Core Profile) Mesa 22.3.6", "glGetQueryObjectui64v"},
      {"OpenGL ES 3.0 Mesa 22.3.6", "glVertexAttribDivisor"},
      {"OpenGL ES 3.0 Mesa 22.3.6", "glClearDepthf"},
  };
  for (const Case& c : cases) {
    FakeDriver::Be(c.version, {c.lacking});
    std::string error;
    EXPECT_FALSE(LoadGl(&error, FakeDriver::Lookup)) << c.lacking;
    // The message must name the exact entry point, which is why each case removes just one.
    EXPECT_EQ(error, std::string("the OpenGL driver has no ") + c.lacking);
  }
}

TEST(GlApiTest, EachKindOfContextNeedsOnlyItsOwnEntryPoints) {
  std::string error;
  FakeDriver::Be("3.3 (Core Profile) Mesa 22.3.6", {"glClearDepthf"});
  ASSERT_TRUE(LoadGl(&error, FakeDriver::Lookup)) << error;
  EXPECT_EQ(GlVersion(), 33);
  EXPECT_TRUE(GlIsDesktop());
  EXPECT_NE(glGetQueryObjectui64v, nullptr);
  EXPECT_EQ(glClearDepthf, nullptr);

  // GLES has no double-precision depth clear: the renderer's call takes the float one.
  FakeDriver::Be("OpenGL ES 3.0 Mesa 22.3.6", {"glClearDepth", "glGetQueryObjectui64v"});
  ASSERT_TRUE(LoadGl(&error, FakeDriver::Lookup)) << error;
  EXPECT_EQ(GlVersion(), 30);
  EXPECT_FALSE(GlIsDesktop());
  EXPECT_EQ(glGetQueryObjectui64v, nullptr);
  // An assertion rather than an expectation, since the next line calls through this pointer.
  ASSERT_NE(glClearDepth, nullptr);
  glClearDepth(0.25);
  // The double 0.25 arrives as a float in the fake's ClearDepthf, replacing the -1.
  EXPECT_FLOAT_EQ(FakeDriver::clearedDepth, 0.25f);
}

#endif

}  // namespace
}  // namespace engine
