#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// A canonical 44-byte-header PCM WAV file, 16-bit, from float samples in -1..1 (interleaved
// when there is more than one channel). Out-of-range samples are clamped, not wrapped.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int sampleRate);

// False (with the reason in `error`) when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
              std::string& error);

}  // namespace assetgen
