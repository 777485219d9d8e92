#include "engine/ui/Sprite.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Process-wide counts of attempts, not successes: each goes up before the file is read or decoded,
// so a broken file counts too.
int loads = 0;
int decodes = 0;

// A picture's size as its PNG header states it.
struct PngSize {
  int width;
  int height;
};

// PNG stores its integers with the highest byte first. Widening each byte before the shift keeps a
// top byte of 0x80 or more out of an int's sign bit. Bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// Whether a PNG may have this bit depth for this colour type.
bool ValidDepth(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;  // palette
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;  // RGB, grey+alpha, RGBA
    default:
      return false;
  }
}

// Reads the signature and the header chunk that every PNG starts with; the
// reason it is not a PNG otherwise.
std::optional<PngSize> ReadPngSize(const std::string& file, std::string& problem) {
  // Signature (8 bytes), then the header chunk: length, "IHDR", width,
  // height, depth, colour type, compression, filter, interlace.
  std::array<unsigned char, 29> head{};
  // The 29 bytes are 8 of signature, 4 of chunk length, 4 of chunk type and 13 of header data. A
  // file that cannot be opened counts as 0 bytes read and so gets the "too short" message.
  std::FILE* in = std::fopen(file.c_str(), "rb");
  const std::size_t got = in ? std::fread(head.data(), 1, head.size(), in) : 0;
  if (in) std::fclose(in);
  if (got != head.size()) {
    problem = "too short for a PNG";
    return std::nullopt;
  }
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) {
    problem = "not a PNG (wrong signature)";
    return std::nullopt;
  }
  // The header data starts at byte 16 (8 + 4 + 4): width in bytes 16 to 19, height in 20 to 23.
  const std::uint32_t width = BigEndian32(&head[16]);
  const std::uint32_t height = BigEndian32(&head[20]);
  const bool header = BigEndian32(&head[8]) == 13 && std::equal(head.begin() + 12, head.begin() + 16, "IHDR");
  // The upper limit is the largest 32-bit signed value, so the casts to int below keep the size
  // positive. Byte 24 is the depth and byte 25 the colour type; interlace may be 0 or 1.
  if (!header || width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu ||
      !ValidDepth(head[25], head[24]) || head[26] != 0 || head[27] != 0 || head[28] > 1) {
    problem = "not a PNG (bad header)";
    return std::nullopt;
  }
  return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

// The file's pixels as RGBA rows, or nothing after an error naming `file`.
std::optional<std::vector<std::uint8_t>> DecodePng(const std::string& file, int width, int height) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    Log::Error("Sprite: cannot read " + file + ": " + IMG_GetError());
    return std::nullopt;
  }
  // RGBA32 means the bytes R, G, B, A in memory order on any platform. The conversion makes a new
  // surface, so the loaded one is freed at once, whether or not it worked.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Sprite: cannot convert " + file + ": " + SDL_GetError());
    return std::nullopt;
  }
  // The copy below trusts width and height for both the surface and the buffer, so a file replaced
  // since Load must stop here.
  if (rgba->w != width || rgba->h != height) {
    Log::Error("Sprite: " + file + " changed size since it was loaded");
    SDL_FreeSurface(rgba);
    return std::nullopt;
  }
  // Widened before multiplying, so that a large picture does not overflow int.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < height; ++y) {
    // Rows are copied one by one because pitch, the bytes from one row to the next, may include
    // padding: a row 3 pixels wide holds 12 bytes but may take more. The result is tightly packed.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::copy(row, row + width * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return pixels;
}

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba, std::string file)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), file_(std::move(file)) {}

std::shared_ptr<const Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba) {
  // Sizes are tested first, so the casts never see a negative number. A 2 × 2 picture needs
  // exactly 16 bytes; any other count gives nullptr without a log line.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return nullptr;
  }
  return std::make_shared<const Sprite>(std::move(name), width, height, std::move(rgba));
}

std::shared_ptr<const Sprite> Sprite::Load(const std::string& path) {
  // A missing file is a silent nullptr, while one that exists but has a bad header logs an error
  // below.
  if (path.empty() || !Resources::Exists(path, ".png")) return nullptr;
  std::string file = Resources::FileFor(path, ".png").string();
  ++loads;
  std::string problem;
  const std::optional<PngSize> size = ReadPngSize(file, problem);
  if (!size) {
    Log::Error("Sprite: cannot read " + file + ": " + problem);
    return nullptr;
  }
  return std::make_shared<const Sprite>(path, size->width, size->height, std::vector<std::uint8_t>{}, std::move(file));
}

std::vector<std::uint8_t> Sprite::DecodePixels() const {
  if (file_.empty()) return pixels_;
  ++decodes;
  std::optional<std::vector<std::uint8_t>> pixels = DecodePng(file_, width_, height_);
  if (pixels) return std::move(*pixels);
  // Still the full width × height × 4 bytes, so a caller can use the buffer without checking
  // whether decoding failed.
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

std::shared_ptr<const Sprite> Sprite::Shared(const std::string& path) {
  // Keyed by file, so a test that moves the asset root gets fresh sprites.
  // The size read from a file is kept after its last holder lets go: a panel
  // opened again makes its sprites from it while the file stays unchanged.
  struct Slot {
    std::weak_ptr<const Sprite> sprite;
    std::optional<Resources::Stamp> stamp;  // taken before the size was read
    int width = 0;
    int height = 0;
  };
  static std::map<std::string, Slot> shared;
  std::string file = Resources::FileFor(path, ".png").string();
  Slot& slot = shared[file];
  if (auto existing = slot.sprite.lock()) return existing;
  std::optional<Resources::Stamp> stamp = Resources::StampOf(file);
  std::shared_ptr<const Sprite> sprite;
  if (stamp && slot.stamp && Resources::Unchanged(*slot.stamp, *stamp)) {
    sprite = std::make_shared<const Sprite>(path, slot.width, slot.height, std::vector<std::uint8_t>{}, std::move(file));
  } else {
    sprite = Load(path);
    slot.stamp = sprite ? stamp : std::nullopt;
    if (sprite) {
      slot.width = sprite->width();
      slot.height = sprite->height();
    }
  }
  slot.sprite = sprite;
  return sprite;
}

int Sprite::LoadCount() { return loads; }

int Sprite::DecodeCount() { return decodes; }

}  // namespace engine
