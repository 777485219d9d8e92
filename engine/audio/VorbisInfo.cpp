/*
 * Reads channels and rate from fixed offsets in the first Ogg page and the frame count from the
 * last page, decoding no audio. Read loads the whole file, since Parse needs both ends of it, and
 * a check that fails gives nullopt.
 */
#include "engine/audio/VorbisInfo.h"

#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kCapture = "OggS";
constexpr std::size_t kPageHeader = 27;  // up to and including the segment count
constexpr std::string_view kIdentification = "\x01vorbis";

std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  // The highest byte goes in first: 44 AC 00 00 gives 0xAC44, or 44100. The cast keeps bytes above
  // 0x7F from sign-extending.
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<VorbisInfo> VorbisInfo::Parse(std::string_view bytes) {
  if (bytes.size() < kPageHeader || bytes.substr(0, kCapture.size()) != kCapture) return std::nullopt;
  // The first page holds the identification packet after its segment table.
  const std::size_t packet = kPageHeader + static_cast<unsigned char>(bytes[kPageHeader - 1]);
  // With one segment the packet starts at 27 + 1 = 28, so 44 bytes are required.
  constexpr std::size_t kFormatEnd = 16;  // id (7), version (4), channels (1), rate (4)
  if (bytes.size() < packet + kFormatEnd || bytes.substr(packet, kIdentification.size()) != kIdentification) {
    return std::nullopt;
  }
  VorbisInfo info;
  info.channels = static_cast<unsigned char>(bytes[packet + 11]);
  info.frequency = static_cast<int>(LittleEndian(bytes, packet + 12, 4));
  // A rate above the int range turns negative in the cast and is refused here.
  if (info.channels == 0 || info.frequency <= 0) return std::nullopt;

  const std::size_t last = bytes.rfind(kCapture);
  // The granule is the 8 bytes from offset 6, hence 14.
  if (last == std::string_view::npos || bytes.size() < last + 14) return std::nullopt;
  const std::uint64_t granule = LittleEndian(bytes, last + 6, 8);
  if (granule == ~std::uint64_t{0}) return std::nullopt;  // a page where no packet ends
  info.frames = granule;
  return info;
}

std::optional<VorbisInfo> VorbisInfo::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(bytes);
}

}  // namespace engine
