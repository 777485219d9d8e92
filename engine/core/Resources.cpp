#include "engine/core/Resources.h"

#include "engine/core/ProcessState.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::filesystem::path& RootPath() {
  static std::filesystem::path root = "assets";
  return root;
}

[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { RootPath() = "assets"; });

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::filesystem::path Resources::FileFor(const std::string& path, const std::string& extension) {
  return RootPath() / (path + extension);
}

bool Resources::Exists(const std::string& path, const std::string& extension) {
  std::error_code error;
  return std::filesystem::is_regular_file(FileFor(path, extension), error);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::ifstream in(FileFor(path, ".json"), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine
