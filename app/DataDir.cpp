#include "app/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace app {
namespace {

std::optional<std::string> NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The home folder of the user the process runs as, as the system knows it:
// a service or a bare container may start the game without HOME.
std::optional<std::string> HomeOfUser() {
  const passwd* entry = ::getpwuid(::getuid());
  if (!entry || !entry->pw_dir || !*entry->pw_dir) return std::nullopt;
  return std::string(entry->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> DefaultDataDir() {
  if (auto xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "tapbrawl";
  std::optional<std::string> home = NonEmptyEnv("HOME");
  if (!home) home = HomeOfUser();
  if (!home) return std::nullopt;
  return std::filesystem::path(*home) / ".local" / "share" / "tapbrawl";
}

std::optional<std::filesystem::path> ChosenDataDir(const std::filesystem::path& given) {
  if (!given.empty()) return given;
  return DefaultDataDir();
}

}  // namespace app
