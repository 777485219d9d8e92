#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The format and length of an Ogg Vorbis file (the browser build packages its
// sounds so), read without decoding: the rate and channels from the stream's
// identification header, the length from the granule position (the sample
// count) of its last page.
struct VorbisInfo {
  int frequency = 0;
  int channels = 0;
  std::uint64_t frames = 0;

  // Nothing when the bytes are no Ogg Vorbis stream or end before its headers.
  static std::optional<VorbisInfo> Parse(std::string_view bytes);
  static std::optional<VorbisInfo> Read(const std::filesystem::path& file);
};

}  // namespace engine
