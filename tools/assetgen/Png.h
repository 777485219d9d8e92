#pragma once

#include <string>

#include "Canvas.h"

namespace assetgen {

// Writes the canvas as an 8-bit RGBA PNG. False (with SDL's reason in `error`) on failure.
bool SavePng(const Canvas& canvas, const std::string& path, std::string& error);

}  // namespace assetgen
