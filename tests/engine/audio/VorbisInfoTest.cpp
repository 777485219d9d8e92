/*
 * Builds small Ogg streams byte by byte in memory and checks what VorbisInfo reads from them. Page
 * wraps a packet in an Ogg page header, Identification makes the packet that carries channels and
 * rate, and a stream is a few pages joined together. No audio is decoded: the length comes from
 * the granule position of the last page. Malformed streams and a missing file must give an empty
 * optional.
 */
#include "engine/audio/VorbisInfo.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Lowest byte first, padded with zeros to `size`: 22050 is 0x5622, so with size 4 it gives 22 56
// 00 00.
std::string LittleEndian(std::uint64_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return bytes;
}

// One Ogg page: capture pattern, version, header type, granule position,
// serial, sequence, checksum (not checked), one segment holding `packet`.
std::string Page(std::uint64_t granule, const std::string& packet) {
  // The packet size goes into a single byte of the segment table, so packets must stay under 255
  // bytes; in Ogg, 255 means that the packet continues in another segment. The header comes to 28
  // bytes, which the truncation case below relies on: cutting at 36 leaves 8 bytes of the packet,
  // the 7-byte signature and one byte of the version.
  return std::string("OggS") + '\0' + '\x02' + LittleEndian(granule, 8) + LittleEndian(1, 4) + LittleEndian(0, 4) +
         LittleEndian(0, 4) + '\x01' + static_cast<char>(packet.size()) + packet;
}

// A Vorbis identification packet: version 0, then channels and rate.
std::string Identification(int channels, int rate) {
  return std::string("\x01vorbis", 7) + LittleEndian(0, 4) + static_cast<char>(channels) + LittleEndian(rate, 4) +
         std::string(13, '\0');
}

// The last granule position counts samples per channel, so 22050 frames at 44100 Hz are half a
// second.
TEST(VorbisInfoTest, ReadsRateChannelsAndLengthFromTheHeadersAndTheLastPage) {
  const std::string stream = Page(0, Identification(1, 44100)) + Page(0, "comments") + Page(22050, "audio");
  const auto info = VorbisInfo::Parse(stream);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->frequency, 44100);
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->frames, 22050u);
}

TEST(VorbisInfoTest, RefusesWhatIsNoVorbisStream) {
  const std::string wav = "RIFF\x24\0\0\0WAVEfmt ";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a WAV file", wav + std::string(40, '\0')},
      {"Ogg without Vorbis", Page(0, std::string("\x80theora", 7) + std::string(20, '\0')) + Page(10, "x")},
      {"cut inside the identification", Page(0, Identification(2, 48000)).substr(0, 36)},
      {"no channels", Page(0, Identification(0, 48000)) + Page(10, "x")},
      {"last page ends no packet", Page(0, Identification(2, 48000)) + Page(~std::uint64_t{0}, "x")},
  };
  for (const auto& c : cases) EXPECT_FALSE(VorbisInfo::Parse(c.bytes).has_value()) << c.name;
}

TEST(VorbisInfoTest, AMissingFileReadsAsNothing) {
  EXPECT_FALSE(VorbisInfo::Read("/nonexistent/tapbrawl.ogg").has_value());
}

}  // namespace
}  // namespace engine
