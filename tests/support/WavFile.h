/*
 * Builds a mono WAV image in memory, a 44-byte header and then the samples, through small lambdas
 * that append to one buffer in file order.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace tapbrawl_test {

// The bytes of a mono 16-bit PCM WAV file holding `samples` at `rate` Hz.
inline std::vector<char> WavBytes(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  std::vector<char> bytes;
  auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
  auto u32 = [&](std::uint32_t v) {
    // Lowest byte first, as RIFF needs, whatever the host's own byte order.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    bytes.push_back(static_cast<char>(v & 0xff));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  text("RIFF");
  // 36 counts the header bytes after this field: 4 + 24 + 8.
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(dataBytes);
  for (std::int16_t sample : samples) u16(static_cast<std::uint16_t>(sample));
  return bytes;
}

}  // namespace tapbrawl_test
