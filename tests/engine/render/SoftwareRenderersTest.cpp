#include <gtest/gtest.h>

#include "engine/render/SoftwareRenderers.h"

namespace engine {
namespace {

// Renderer strings as drivers and browsers report them.
TEST(SoftwareRenderers, SoftwareRasterizersAreToldFromGpusByTheirName) {
  struct Case {
    const char* name;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Google SwiftShader", true},
      {"Apple Software Renderer", true},
      {"ANGLE (Microsoft, Microsoft Basic Render Driver (0x0000008C) Direct3D11 vs_5_0 ps_5_0, D3D11)", true},
      {"LLVMPIPE", true},
      // A GPU driver built with LLVM is still a GPU.
      {"AMD Radeon RX 6800 (radeonsi, navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"Mali-G78", false},
      {"Adreno (TM) 650", false},
      {"Apple GPU", false},
      // A page that hides its renderer says nothing: taken as a GPU.
      {"WebKit WebGL", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSoftwareRenderer(c.name), c.software);
  }
}

}  // namespace
}  // namespace engine
