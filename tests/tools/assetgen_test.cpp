/*
 * Checks the asset generator from encoded bytes up to a finished output folder: WAV files, the
 * music loop, the sound and sprite tables, portraits, argument parsing and a full generation run.
 * Tests that render words share one TextRenderer and skip when no suitable font is found;
 * portraits and sounds need none. Pictures are reduced to a few numbers, such as mean difference
 * or brightness, and compared with thresholds instead of stored images. The fighter test also
 * reads model files from the source tree, which ties the portraits to the 3D models.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "Generator.h"
#include "Music.h"
#include "Portraits.h"
#include "Sounds.h"
#include "Sprites.h"
#include "Text.h"
#include "Wav.h"

namespace assetgen {
namespace {

// ---------------------------------------------------------------------------------------------
// Helpers

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // WAV numbers are little-endian. The top byte is widened to unsigned before the shift, since a
  // value of 128 or more shifted by 24 does not fit a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The low byte comes first: 0x44 followed by 0xAC gives 0xAC44, which is 44100.
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::int16_t SampleAt(const std::vector<std::uint8_t>& b, std::size_t index) {
  // Samples start after the 44-byte header and take two bytes each, so index 3 is read from byte
  // 50. The cast brings back the sign.
  return static_cast<std::int16_t>(U16(b, 44 + 2 * index));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The length is given explicitly because chunk tags have no terminating zero.
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// The font is looked up once; sprite tests skip on a machine without a Chinese font.
TextRenderer* SharedText() {
  // The lambda runs on the first call only, and a failed search is remembered as null, so later
  // tests do not search again.
  static std::unique_ptr<TextRenderer> text = [] {
    auto font = FindCjkFont();
    return font ? std::make_unique<TextRenderer>(*font) : nullptr;
  }();
  // Null covers both cases, no font found and a font the renderer could not use, so callers need
  // one check.
  return text && text->Ok() ? text.get() : nullptr;
}

// Declares `text` in the calling test and returns from that test when there is no font. It
// therefore belongs directly in a test body; inside a helper it would leave just the helper.
#define REQUIRE_FONT()               \
  TextRenderer* text = SharedText(); \
  if (!text) GTEST_SKIP() << "no font with Chinese glyphs installed";

// The result points into the table itself, so it relies on SpriteTable() handing out storage that
// outlives the call. An unknown name gives null.
const SpriteSpec* FindSprite(const std::string& folder, const std::string& name) {
  for (const SpriteSpec& s : SpriteTable())
    if (s.folder == folder && s.name == name) return &s;
  return nullptr;
}

// Averages over all four channels, alpha included, and scales to 0..1: two pictures that differ by
// 255 in one channel of every pixel score 0.25. Both must have the same size, because the loop
// runs to the length of the first and indexes the second with it.
float MeanAbsDifference(const Canvas& a, const Canvas& b) {
  const auto pa = a.ToRgba8(), pb = b.ToRgba8();
  double sum = 0;
  for (std::size_t i = 0; i < pa.size(); ++i) sum += std::abs(pa[i] - pb[i]);
  return static_cast<float>(sum / pa.size() / 255.0);
}

// Brightness is weighted by alpha and divided by the whole area, so transparent pixels count as
// black. Opaque white gives 1, and white at half alpha gives 0.5.
float MeanLuma(const Canvas& c) {
  double sum = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const Color p = c.At(x, y);
      sum += (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) * p.a;
    }
  return static_cast<float>(sum / (c.Width() * c.Height()));
}

// ---------------------------------------------------------------------------------------------
// WAV writer

TEST(Wav, HeaderFieldsDescribeTheData) {
  struct Case {
    std::size_t samples;
    int channels, rate;
  };
  // The sample count covers all channels together: 4410 values in stereo are 2205 moments in time,
  // but still 8820 data bytes. The case with no samples must still produce a complete 44-byte
  // header.
  for (const Case c : {Case{0, 1, 44100}, Case{1, 1, 44100}, Case{1001, 1, 22050}, Case{4410, 2, 44100}}) {
    SCOPED_TRACE(testing::Message() << c.samples << " samples, " << c.channels << " ch, " << c.rate << " Hz");
    const auto bytes = EncodeWav(std::vector<float>(c.samples, 0.25f), c.channels, c.rate);
    const std::uint32_t data = static_cast<std::uint32_t>(c.samples * 2);
    ASSERT_EQ(bytes.size(), 44 + data);
    EXPECT_EQ(Tag(bytes, 0), "RIFF");
    EXPECT_EQ(U32(bytes, 4), 36 + data);  // file size minus the first 8 bytes
    EXPECT_EQ(Tag(bytes, 8), "WAVE");
    EXPECT_EQ(Tag(bytes, 12), "fmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(U16(bytes, 20), 1);  // PCM
    EXPECT_EQ(U16(bytes, 22), c.channels);
    EXPECT_EQ(U32(bytes, 24), static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(U32(bytes, 28), static_cast<std::uint32_t>(c.rate * c.channels * 2));  // byte rate
    EXPECT_EQ(U16(bytes, 32), c.channels * 2);                                       // block align
    EXPECT_EQ(U16(bytes, 34), 16);
    EXPECT_EQ(Tag(bytes, 36), "data");
    EXPECT_EQ(U32(bytes, 40), data);
  }
}

TEST(Wav, SamplesAreRoundedAndClampedNotWrapped) {
  const std::vector<std::pair<float, std::int16_t>> cases = {
      {0.0f, 0},       {1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16384},
      {-0.5f, -16384}, {1.5f, 32767}, {-7.0f, -32767}, {1e-6f, 0},
  };
  std::vector<float> in;
  for (const auto& c : cases) in.push_back(c.first);
  const auto bytes = EncodeWav(in, 1, kSampleRate);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(SampleAt(bytes, i), cases[i].second) << "input " << cases[i].first;
}

TEST(Wav, WriteWavStoresTheEncodedBytesOrReportsWhy) {
  // The process id keeps test runs that overlap on one machine out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("assetgen_wav_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<float> samples = {0.1f, -0.2f, 0.3f};
  std::string error;
  ASSERT_TRUE(WriteWav((dir / "a.wav").string(), samples, 1, kSampleRate, error)) << error;
  std::ifstream file(dir / "a.wav", std::ios::binary);
  // The extra parentheses around the first iterator matter: without them the line would declare a
  // function instead of reading the file.
  const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, EncodeWav(samples, 1, kSampleRate));

  // The parent folders do not exist, so the file cannot be opened, and the message has to name the
  // file that failed.
  EXPECT_FALSE(WriteWav((dir / "missing" / "folder" / "b.wav").string(), samples, 1, kSampleRate, error));
  EXPECT_NE(error.find("b.wav"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// Background loop

TEST(Music, WrapTailFoldsTheOverhangOntoTheStart) {
  struct Case {
    Buffer in;
    std::size_t loop;
    Buffer out;
  };
  // A sample at index i lands on i modulo the loop length. In the first case 1, 4 and 7 meet at
  // index 0 and make 12, 2 and 5 make 7, and 3 and 6 make 9.
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5, 6, 7}, 3, {12, 7, 9}},  // overhang longer than one loop wraps twice
      {{1, 2, 3, 4}, 4, {1, 2, 3, 4}},         // nothing to fold
      {{1, 2}, 4, {1, 2, 0, 0}},               // short render padded with silence
  };
  // Copied by value because WrapTail changes its buffer in place and the table is const.
  for (Case c : cases) {
    WrapTail(c.in, c.loop);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(Music, LoopIsAWholeNumberOfBarsBetweenEightAndSixteenSeconds) {
  const Buffer loop = RenderBackgroundLoop();
  ASSERT_EQ(loop.size(), BackgroundLoopLength());
  const double seconds = static_cast<double>(loop.size()) / kSampleRate;
  EXPECT_GE(seconds, 8.0);
  EXPECT_LE(seconds, 16.0);
  // A bar has four beats of 60 / BPM seconds; at 120 BPM, for example, it would last 2 s. A
  // fractional number of bars would make the beat stumble whenever the loop restarts.
  const double bars = seconds / (4 * 60.0 / kMusicBpm);
  EXPECT_NEAR(bars, std::round(bars), 1e-6);
}

TEST(Music, LoopSoundsLikeTheMusicPlayedStraightThrough) {
  const std::size_t n = BackgroundLoopLength();
  // Without an overhang the folding step would have nothing to do, and the comparison below would
  // pass even if it were broken.
  ASSERT_GT(RenderArrangement(1).size(), n) << "no note rings past the end, so this test proves nothing";
  // In a continuous performance the second pass starts while the first one's last notes still
  // ring; a seamless loop must sound exactly like that second pass.
  const Buffer straight = RenderArrangement(2);
  // Takes samples n up to 2n: the first pass is left out because nothing rings into its start, and
  // so is whatever rings on after the second.
  Buffer secondPass(straight.begin() + static_cast<std::ptrdiff_t>(n),
                    straight.begin() + static_cast<std::ptrdiff_t>(2 * n));
  // The slice gets the same mastering as a finished loop, so the two can be compared sample by
  // sample.
  MasterBackground(secondPass);
  const Buffer loop = RenderBackgroundLoop();
  ASSERT_EQ(loop.size(), n);
  float worst = 0;
  for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(secondPass[i] - loop[i]));
  // The tolerance is a little over three steps of 16-bit audio, as one step is about 0.00003. That
  // leaves room for float rounding from adding the notes in another order.
  EXPECT_LT(worst, 1e-4f);
}

TEST(Music, FinishedLoopNeitherFadesNorJumpsAtTheSeam) {
  const Buffer loop = RenderBackgroundLoop();
  const std::size_t window = static_cast<std::size_t>(0.05 * kSampleRate);
  // The first and last 50 ms are measured apart from the whole, so a fade at either end shows up
  // as a low level there.
  const Buffer head(loop.begin(), loop.begin() + window), tail(loop.end() - window, loop.end());
  EXPECT_GT(Rms(head), 0.3f * Rms(loop));
  EXPECT_GT(Rms(tail), 0.3f * Rms(loop));
  std::vector<float> steps;
  for (std::size_t i = 1; i < loop.size(); ++i) steps.push_back(std::abs(loop[i] - loop[i - 1]));
  std::sort(steps.begin(), steps.end());
  // Replaying puts the last sample right before the first, so that jump is held to the 99th
  // percentile of the steps inside the loop. With 200 steps, the limit would be the sorted entry
  // at index 198.
  EXPECT_LE(std::abs(loop.front() - loop.back()), steps[steps.size() * 99 / 100]);
}

// ---------------------------------------------------------------------------------------------
// Sounds

TEST(Sounds, TheGameFindsEverySoundItPlays) {
  std::set<std::string> names;
  // Inserting a name that is already in the set reports false, which is how a duplicate is caught.
  for (const SoundSpec& s : SoundTable()) EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
  for (const char* name : {"beijingyouxizhong", "startgm", "zhizhen", "shuxingshengji", "jingongyouxiu", "jingongyiban",
                           "jikong", "renwudaodi", "duishoubeijifei", "qunzhonghuanhu", "shibai", "huodejinbi"})
    EXPECT_TRUE(names.count(name)) << name;
}

TEST(Sounds, EverySoundIsAudibleUnclippedDeterministicAndClickFree) {
  for (const SoundSpec& s : SoundTable()) {
    SCOPED_TRACE(s.name);
    const Buffer b = s.render();
    ASSERT_FALSE(b.empty());
    const float seconds = static_cast<float>(b.size()) / kSampleRate;
    EXPECT_GT(seconds, 0.05f);
    EXPECT_LE(seconds, 16.0f);
    EXPECT_LT(Peak(b), 0.99f);  // no clipping once written as 16-bit
    EXPECT_GT(Peak(b), 0.3f);   // loud enough to hear over the music
    EXPECT_GT(Rms(b), 0.02f);
    // Looping sounds are exempt: their end runs straight into their start, so they need not come
    // down to silence there.
    if (!s.loops) {
      EXPECT_LT(std::abs(b.front()), 0.01f) << "starts with a click";
      EXPECT_LT(std::abs(b.back()), 0.01f) << "ends with a click";
    }
    // Renders a second time and compares exactly, so a sound that uses noise has to draw it from a
    // repeatable source.
    EXPECT_EQ(b, s.render()) << "rendering is not reproducible";
  }
}

// ---------------------------------------------------------------------------------------------
// Sprite table

TEST(Sprites, NamesAreUniqueAndInTheGamesTwoFolders) {
  std::set<std::string> seen;
  for (const SpriteSpec& s : SpriteTable()) {
    EXPECT_TRUE(s.folder == "icon" || s.folder == "head") << s.name;
    // Compares two conditions, so it fails both for a portrait outside "head" and for any other
    // kind of sprite inside it.
    EXPECT_EQ(s.folder == "head", s.kind == SpriteKind::Portrait) << s.name;
    EXPECT_FALSE(s.name.empty());
    // The folder is part of the key, so the same name may appear once in each folder.
    EXPECT_TRUE(seen.insert(s.folder + "/" + s.name).second) << "duplicate " << s.name;
  }
}

TEST(Sprites, EveryNameTheGameLoadsIsInTheTable) {
  std::vector<std::pair<std::string, std::string>> wanted = {
      {"icon", "mainui_dianjikaidou_btn"},
      {"icon", "mainui_dianjikaidou_btn_en"},
      {"icon", "mainui_jinbi"},
      {"icon", "mainui_jinbi_en"},
      {"icon", "mainui_shixun_btn"},
      {"icon", "mainui_yiban"},
      {"icon", "mainui_youxiu"},
      {"icon", "mainui_wanmei"},
      {"icon", "mainui_niyingle_en"},
      {"icon", "mainui_nishule_en"},
      {"icon", "mainui_lingqujiangli_btn_en"},
      {"icon", "mainui_shuangbeishouyi_btn_en"},
      {"icon", "mainui_zailaiyixi_btn_en"},
      {"icon", "mainui_jixuzhandou_btn_en"},
      {"icon", "mainui_fmianfeilingqu_btn_en"},
      {"icon", "mainui_rangwolai_btn_en"},
      {"head", "head_unknown_gray"},
      {"head", "head_suit__small"},
      {"head", "head_fighting_big"},
      {"head", "head_fighting_medium"},
      {"head", "head_fighting_gray"},
      {"head", "head_suit_small"},
  };
  // Opponents come from the configuration by key; the first two bosses follow the same pattern.
  for (const char* key : {"nan01", "nv01", "nv02", "nv03", "nan02", "nan03", "nan04", "man", "rock"})
    for (const char* form : {"big", "medium", "small", "gray"})
      wanted.emplace_back("head", std::string("head_") + key + "_" + form);
  // The loops above add 36 names, nine keys in four forms, such as head_nan01_big, to the 22
  // listed. A missing one does not stop the loop, so a single run reports all of them.
  for (const auto& [folder, name] : wanted) EXPECT_NE(FindSprite(folder, name), nullptr) << folder << "/" << name;
}

TEST(Sprites, EverySpriteDrawsAVisiblePictureWithDetail) {
  REQUIRE_FONT();
  for (const SpriteSpec& s : SpriteTable()) {
    SCOPED_TRACE(s.folder + "/" + s.name);
    const Canvas c = s.draw(*text);
    // The size is asserted first because the averages below divide by the number of pixels.
    ASSERT_GT(c.Width(), 0);
    ASSERT_GT(c.Height(), 0);
    // Coverage, and the spread of what the eye sees (brightness over the background) and of
    // the shape itself (alpha): a blank or single-colour rectangle has no spread at all.
    double coverage = 0, sumShade = 0, sumShade2 = 0, sumAlpha2 = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) {
        const Color p = c.At(x, y);
        const double shade = (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) * p.a;
        coverage += p.a;
        sumShade += shade;
        sumShade2 += shade * shade;
        sumAlpha2 += p.a * p.a;
      }
    const double n = c.Width() * c.Height();
    // The spread is a standard deviation, the root of the mean square minus the squared mean. Half
    // the pixels at 0 and half at 1 give 0.5 - 0.25 = 0.25, so a spread of 0.5. Rounding can push
    // a flat picture slightly below zero, and the max keeps the root from turning that into NaN.
    const double shadeSpread = std::sqrt(std::max(0.0, sumShade2 / n - (sumShade / n) * (sumShade / n)));
    // Coverage doubles as the sum of alpha, so it serves as the mean here too.
    const double alphaSpread = std::sqrt(std::max(0.0, sumAlpha2 / n - (coverage / n) * (coverage / n)));
    EXPECT_GT(coverage / n, 0.02) << "almost nothing drawn";
    // One kind of spread is enough. A black shape on a clear background has no spread in shade,
    // but its alpha varies; an opaque picture is the reverse.
    EXPECT_GT(std::max(shadeSpread, alphaSpread), 0.03) << "a flat, featureless fill";
  }
}

TEST(Sprites, EnglishTwinsCarryDifferentWordsAndLookDifferent) {
  REQUIRE_FONT();
  int twins = 0;
  for (const SpriteSpec& en : SpriteTable()) {
    if (!en.name.ends_with("_en")) continue;
    SCOPED_TRACE(en.name);
    // Cuts off the three characters of "_en", so mainui_jinbi_en is paired with mainui_jinbi.
    const SpriteSpec* zh = FindSprite(en.folder, en.name.substr(0, en.name.size() - 3));
    ASSERT_NE(zh, nullptr) << "English sprite without a Chinese one";
    EXPECT_NE(zh->text, en.text);
    const Canvas a = zh->draw(*text), b = en.draw(*text);
    // Equal sizes are also what MeanAbsDifference needs, so a mismatch must stop the test before
    // the comparison.
    ASSERT_EQ(a.Width(), b.Width()) << "the two languages must fit the same widget";
    ASSERT_EQ(a.Height(), b.Height());
    EXPECT_GT(MeanAbsDifference(a, b), 0.005f);
    ++twins;
  }
  // If the suffix were ever renamed, the loop would skip everything and pass; this makes such a
  // run fail.
  EXPECT_GT(twins, 0);
}

TEST(Text, OutlineMaskSurroundsTheGlyphsItOutlines) {
  REQUIRE_FONT();
  for (const char* word : {"点击开斗", "TAP TO FIGHT"}) {
    SCOPED_TRACE(word);
    // The same word at the same size, once plain and once with an outline of 4. The outline adds 4
    // on every side, so the origin moves by -4 and both dimensions grow by 8, with a pixel or two
    // allowed for rounded edges.
    const AlphaMask fill = text->Render(word, 48, 0), outline = text->Render(word, 48, 4);
    ASSERT_GT(fill.width, 0);
    // Both masks share one origin: the outline's ink box is the fill's grown by the outline.
    EXPECT_NEAR(outline.ox, fill.ox - 4, 1);
    EXPECT_NEAR(outline.oy, fill.oy - 4, 1);
    EXPECT_NEAR(outline.width, fill.width + 8, 2);
    EXPECT_NEAR(outline.height, fill.height + 8, 2);
  }
}

// ---------------------------------------------------------------------------------------------
// Portraits

TEST(Portraits, EveryCharacterLooksDifferentFromEveryOther) {
  std::vector<std::pair<std::string, Canvas>> faces;
  for (const Character& who : Characters())
    faces.emplace_back(who.description, DrawPortrait(who.face, PortraitForm::Small));
  // Starting j after i visits each pair once and never compares a face with itself. All faces use
  // the Small form, so the pictures can be compared pixel by pixel.
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j)
      EXPECT_GT(MeanAbsDifference(faces[i].second, faces[j].second), 0.05f)
          << faces[i].first << " vs " << faces[j].first;
}

TEST(Portraits, GreyFormIsColourlessAndDarkerThanTheMedium) {
  for (const Character& who : Characters()) {
    const bool hasGray = std::any_of(who.sprites.begin(), who.sprites.end(),
                                     [](const PortraitSprite& s) { return s.form == PortraitForm::Gray; });
    // Characters without a grey sprite in their list are passed over, since no such picture is
    // made for them.
    if (!hasGray) continue;
    SCOPED_TRACE(who.description);
    const Canvas grey = DrawPortrait(who.face, PortraitForm::Gray);
    const Canvas medium = DrawPortrait(who.face, PortraitForm::Medium);
    float chroma = 0;
    for (int y = 0; y < grey.Height(); ++y)
      for (int x = 0; x < grey.Width(); ++x) {
        const Color p = grey.At(x, y);
        // Almost transparent pixels are ignored, as their colour hardly shows. Two differences are
        // enough: if red-green and green-blue each stay below 0.02, red and blue cannot be 0.04
        // apart.
        if (p.a > 0.1f) chroma = std::max({chroma, std::abs(p.r - p.g), std::abs(p.g - p.b)});
      }
    EXPECT_LT(chroma, 0.02f);
    // Demands a grey form at least a fifth darker than the medium one, so merely removing the
    // colour is not enough.
    EXPECT_LT(MeanLuma(grey), MeanLuma(medium) * 0.8f);
  }
}

// The 3D fighter in the ring stands beside its portrait on the main screen, so both must show
// the same person: the model's flat colours are the portrait's, and its extras are the same.
// The pairs are the game's own: an opponent record's player_file and head_small, a boss row's
// bossModel and bossFaceSmall, and the player.
struct FighterModel {
  std::map<std::string, std::string> colours;  // node name -> mesh colour, "#rrggbb"

  bool Has(const std::string& node) const { return colours.count(node) != 0; }
};

// Scales each channel from 0..1 to 0..255 and rounds, so (1, 0.5, 0) becomes #ff8000. The buffer
// fits exactly one #, six digits and the terminator, which holds only while the channels stay
// within that range.
std::string HexText(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

// Walks the node tree depth first and records a colour for nodes that carry a MeshRenderer. A node
// without one is therefore absent from the map, and Has reports it as missing. Absent keys fall
// back to empty values, and when two nodes share a name the one visited later wins.
void CollectColours(const nlohmann::json& node, FighterModel& model) {
  for (const auto& component : node.value("components", nlohmann::json::array()))
    if (component.value("type", "") == "MeshRenderer") {
      std::string colour = component.value("color", "");
      // Lower case matches what HexText prints. The parameter is unsigned char because tolower is
      // undefined for negative values.
      std::transform(colour.begin(), colour.end(), colour.begin(), [](unsigned char ch) { return std::tolower(ch); });
      model.colours[node.value("name", "")] = colour;
    }
  for (const auto& child : node.value("children", nlohmann::json::array())) CollectColours(child, model);
}

// A file that cannot be opened gives an empty model, which the caller reports by name; malformed
// JSON throws instead.
FighterModel LoadFighterModel(const std::string& name) {
  std::ifstream in(std::string(TAPBRAWL_SOURCE_DIR) + "/assets/3d/player/" + name + ".json");
  FighterModel model;
  if (in) CollectColours(nlohmann::json::parse(in), model);
  return model;
}

void ExpectSameColour(const FighterModel& model, const std::string& node, Color want) {
  // The assertion leaves this helper only, which protects the lookup below, while the calling test
  // goes on to the next part.
  ASSERT_TRUE(model.Has(node)) << "no node " << node;
  EXPECT_EQ(model.colours.at(node), HexText(want)) << node;
}

// An extra the portrait may or may not have: the model has the node exactly when it does.
void ExpectExtra(const FighterModel& model, const std::string& node, bool wanted, Color colour) {
  EXPECT_EQ(model.Has(node), wanted) << node;
  // Checks the colour only if the node is there, so a missing extra is reported once and not
  // twice.
  if (wanted && model.Has(node)) ExpectSameColour(model, node, colour);
}

TEST(Portraits, EveryFighterModelLooksLikeItsPortrait) {
  // Keyed by the name of the small portrait. A new character needs an entry here as well as a
  // model file, or the assertion on this table fails.
  const std::map<std::string, std::string> modelOf = {
      {"head_nan01_small", "player_nan01"}, {"head_nv01_small", "player_nv01"},   {"head_nv02_small", "player_nv02"},
      {"head_nv03_small", "player_nv03"},   {"head_nan02_small", "player_nan02"}, {"head_nan03_small", "player_nan03"},
      {"head_nan04_small", "player_nan04"}, {"head_man_small", "player_man"},     {"head_rock_small", "player_rock"},
      {"head_suit_small", "player_suit"},   {"head_suit__small", "player_self"}};
  for (const Character& who : Characters()) {
    SCOPED_TRACE(who.description);
    const auto small = std::find_if(who.sprites.begin(), who.sprites.end(),
                                    [](const PortraitSprite& s) { return s.form == PortraitForm::Small; });
    ASSERT_NE(small, who.sprites.end());
    ASSERT_EQ(modelOf.count(small->name), 1u) << small->name << " has no model in this table";
    const FighterModel model = LoadFighterModel(modelOf.at(small->name));
    ASSERT_FALSE(model.colours.empty()) << "cannot read " << modelOf.at(small->name);

    const Face& f = who.face;
    ExpectSameColour(model, "skull", f.skin);
    // A bare chest is skin, so the model has no separate clothes colour to match in that case.
    ExpectSameColour(model, "chest", f.clothes == Clothes::Bare ? f.skin : f.clothesColor);
    // A topknot has a node of its own in place of "hair", whereas a ponytail comes on top of it:
    // that model needs both "hair" and "ponytail".
    const bool capped = f.hair != HairStyle::Bald && f.hair != HairStyle::Topknot;
    ExpectExtra(model, "hair", capped, f.hairColor);
    ExpectExtra(model, "topknot", f.hair == HairStyle::Topknot, f.hairColor);
    ExpectExtra(model, "ponytail", f.hair == HairStyle::Ponytail, f.hairColor);
    ExpectExtra(model, "headband", f.headband, f.headbandColor);
    ExpectExtra(model, "beard", f.beard, f.hairColor);
    ExpectExtra(model, "moustache", f.mustache, f.hairColor);
    ExpectExtra(model, "earringL", f.earrings, f.accent);
    ExpectExtra(model, "earringR", f.earrings, f.accent);
    ExpectExtra(model, "lips", f.lipstick, f.lipColor);
    ExpectExtra(model, "tie", f.clothes == Clothes::Suit, f.accent);
  }
}

// ---------------------------------------------------------------------------------------------
// Command line and output

TEST(Cli, ParsesFlagsAndRejectsMistakes) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string outDir;
    bool list;
  };
  // Listing and help are accepted without an output folder, so outDir stays empty there; a run
  // that would generate files must name one.
  const std::vector<Case> cases = {
      {{"--out", "build/assets"}, true, "build/assets", false},
      {{"--out=x"}, true, "x", false},
      {{"--list"}, true, "", true},
      {{"--help"}, true, "", false},
      {{}, false, "", false},                   // nowhere to write
      {{"--out"}, false, "", false},            // flag without its directory
      {{"--out", "--list"}, false, "", false},  // a flag is not a directory
      {{"--out="}, false, "", false},
      {{"--outdir", "x"}, false, "", false},  // unknown flag
      {{"--out", "x", "extra"}, false, "", false},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const ParsedArgs parsed = ParseArgs(c.args);
    // Stops on a mismatch, because the options are dereferenced below and a rejected command line
    // has none.
    ASSERT_EQ(parsed.options.has_value(), c.ok) << parsed.error;
    if (!c.ok) {
      EXPECT_FALSE(parsed.error.empty());
      continue;
    }
    EXPECT_EQ(parsed.options->outDir, c.outDir);
    EXPECT_EQ(parsed.options->list, c.list);
  }
}

TEST(Generator, WritesEveryFileWhereTheGameLoadsIt) {
  REQUIRE_FONT();
  // One folder per process: a release and a sanitizer run may overlap.
  const auto dir = std::filesystem::temp_directory_path() / ("assetgen_generate_test-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an older run could otherwise satisfy the existence
  // checks with stale files.
  std::filesystem::remove_all(dir);
  std::ostringstream log;
  std::string error;
  IMG_Init(IMG_INIT_PNG);
  ASSERT_TRUE(GenerateAll(dir.string(), *text, log, error)) << error;

  // Loads the picture instead of just looking for the file, so a damaged PNG fails too. The
  // assertion inside returns from the lambda only, and the remaining checks still run.
  const auto expectPng = [&](const std::string& relative) {
    SDL_Surface* png = IMG_Load((dir / relative).string().c_str());
    ASSERT_NE(png, nullptr) << relative << ": " << IMG_GetError();
    EXPECT_GT(png->w, 0);
    SDL_FreeSurface(png);
  };
  expectPng("ui/atlas/icon/mainui_dianjikaidou_btn_en.png");
  expectPng("ui/atlas/head/head_suit__small.png");
  for (const SpriteSpec& s : SpriteTable()) EXPECT_TRUE(std::filesystem::exists(SpritePath(dir.string(), s))) << s.name;
  for (const SoundSpec& s : SoundTable()) {
    const std::string path = (dir / "audio" / (s.name + ".wav")).string();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // The header takes 44 bytes and a mono sample two, so 1000 samples would make a file of 2044
    // bytes. Rendering again gives the expected length because the sounds are reproducible.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * s.render().size()) << path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace assetgen
