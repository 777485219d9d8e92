/*
 * Builds a 16-bit PCM WAV image in memory and optionally saves it to disk. Small helpers append
 * tags and little-endian numbers to one byte vector, so the order of the calls is the file layout.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assetgen {
namespace {

// Lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The array reference accepts only five-element arrays, such as four-letter literals; the
// terminator is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int sampleRate) {
  constexpr int kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // 36 is 4 for "WAVE", 24 for the format chunk and 8 for the data chunk's header.
  PutU32(out, 36 + dataBytes);  // everything after this field
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);  // size of the PCM format block
  PutU16(out, 1);   // PCM
  PutU16(out, static_cast<std::uint16_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz mono gives 88200.
  PutU32(out, static_cast<std::uint32_t>(sampleRate * channels * kBytesPerSample));
  PutU16(out, static_cast<std::uint16_t>(channels * kBytesPerSample));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : samples) {
    // Clamping comes before scaling so loud samples cannot overflow 16 bits; -1 maps to -32767 and
    // 0.5 to 16384.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
              std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodeWav(samples, channels, sampleRate);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers a failed open, which skips the write, and an error during the write itself.
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace assetgen
