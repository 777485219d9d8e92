/*
 * Turns the command line into an Options value or a one-line error message, and holds the usage
 * text.
 */
#include "Cli.h"

namespace assetgen {

std::string Usage() {
  return "usage: assetgen --out DIR    draw every sprite and synthesize every sound into DIR\n"
         "       assetgen --list       print every sprite (folder, name, kind, text) and sound\n";
}

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--list") {
      options.list = true;
    } else if (arg == "--out") {
      // An empty word or one starting with "--" counts as a missing directory, so "--out --list"
      // is an error; such a name has to be given as "--out=--name".
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--"))
        return {std::nullopt, "--out needs a directory"};
      options.outDir = args[++i];
    } else if (arg.starts_with("--out=")) {
      options.outDir = arg.substr(6);
      if (options.outDir.empty()) return {std::nullopt, "--out needs a directory"};
    } else {
      return {std::nullopt, "unknown argument '" + arg + "'"};
    }
  }
  // Tested after the loop so argument order does not matter; --help and --list need no directory.
  if (!options.help && !options.list && options.outDir.empty()) return {std::nullopt, "missing --out DIR"};
  return {options, ""};
}

}  // namespace assetgen
