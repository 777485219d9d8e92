#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A sound read from a WAV file (or an Ogg Vorbis one, as the browser build
// packages them): its name, its file and its length. The samples themselves
// are left to the backend that plays it.
class AudioClip {
 public:
  // The clip at resource path `path` (a .wav file, else a .ogg), cached by file. nullptr
  // when there is no file; an unreadable one logs an error naming the file
  // and also gives nullptr.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);
  // Forgets every cached clip (clips still in use stay alive).
  static void ClearCache();

  // The last part of the resource path ("jikong" for "audio/jikong").
  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  // Seconds of sound.
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

 private:
  AudioClip() = default;
  static std::shared_ptr<const AudioClip> LoadVorbis(const std::filesystem::path& file);

  std::string name_;
  std::filesystem::path file_;
  float length_ = 0.0f;
  int frequency_ = 0;
  int channels_ = 0;
};

}  // namespace engine
