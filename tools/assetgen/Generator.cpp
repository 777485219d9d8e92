/*
 * Walks the sprite and sound tables and either writes a PNG or WAV file per entry below the output
 * directory or prints the entries as tab-separated lines. Sprites are written before sounds, and a
 * failure ends the run at once, leaving the files already written in place.
 */
#include "Generator.h"

#include <filesystem>
#include <system_error>

#include "Png.h"
#include "Sounds.h"
#include "Wav.h"

namespace assetgen {

namespace fs = std::filesystem;

std::string SpritePath(const std::string& outDir, const SpriteSpec& sprite) {
  return (fs::path(outDir) / "ui" / "atlas" / sprite.folder / (sprite.name + ".png")).string();
}

std::string SoundPath(const std::string& outDir, const std::string& name) {
  return (fs::path(outDir) / "audio" / (name + ".wav")).string();
}

namespace {

// Uses the error_code form, so a filesystem failure comes back as false with a message; a folder
// that already exists is not an error.
bool MakeParent(const std::string& file, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (ec) error = "cannot create " + fs::path(file).parent_path().string() + ": " + ec.message();
  return !ec;
}

}  // namespace

bool GenerateAll(const std::string& outDir, TextRenderer& text, std::ostream& log, std::string& error) {
  for (const SpriteSpec& sprite : SpriteTable()) {
    const std::string path = SpritePath(outDir, sprite);
    std::string why;
    if (!MakeParent(path, error)) return false;
    // SavePng puts its reason in `why` and the path is added here, while WriteWav below receives
    // `error` directly.
    if (!SavePng(sprite.draw(text), path, why)) {
      error = "cannot write " + path + ": " + why;
      return false;
    }
  }
  for (const SoundSpec& sound : SoundTable()) {
    const std::string path = SoundPath(outDir, sound.name);
    if (!MakeParent(path, error)) return false;
    if (!WriteWav(path, sound.render(), 1, kSampleRate, error)) return false;
  }
  log << "assetgen: wrote " << SpriteTable().size() << " sprites and " << SoundTable().size() << " sounds to " << outDir
      << "\n";
  return true;
}

void PrintTables(std::ostream& out) {
  for (const SpriteSpec& sprite : SpriteTable()) {
    // A copy, so line breaks can become spaces and the sprite stays on one output line.
    std::string text = sprite.text;
    for (char& c : text)
      if (c == '\n') c = ' ';
    out << sprite.folder << "/" << sprite.name << "\t" << KindName(sprite.kind) << "\t" << text << "\n";
  }
  for (const SoundSpec& sound : SoundTable())
    out << "audio/" << sound.name << "\t" << (sound.loops ? "music" : "sound") << "\t" << sound.description << "\n";
}

}  // namespace assetgen
