#pragma once

#include <string_view>

namespace engine {

// Whether a GL renderer string names a software rasterizer (Mesa's llvmpipe,
// softpipe and swrast, Google's SwiftShader, Windows' WARP ("Microsoft Basic
// Render Driver"), or any renderer that calls itself "Software"), matched
// without regard to case. The string is GL_RENDERER, or in a page whose
// GL_RENDERER says only "WebKit WebGL", WebGL's unmasked renderer. On such a
// renderer multisampling costs more than the whole frame budget, so the
// window leaves it off.
bool IsSoftwareRenderer(std::string_view rendererName);

}  // namespace engine
