#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Options {
  std::string outDir;  // asset root: sprites go to ui/atlas/, sounds to audio/
  bool list = false;   // print the sprite and sound tables instead of generating
  bool help = false;
};

struct ParsedArgs {
  std::optional<Options> options;  // empty on a usage error
  std::string error;
};

// Arguments after the program name.
ParsedArgs ParseArgs(const std::vector<std::string>& args);
std::string Usage();

}  // namespace assetgen
