// Tests that need a display (an X server or Wayland): their suites are named
// Display* so CI runs them under xvfb-run; without a display they skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A variable set to an empty string still counts, since getenv returns null only for one that is
// not set.
bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Gives each test a window, a GL context, a renderer and an application with one scene. Tests
// build objects, call Render for the pixels of a frame, and count or sample them. The window is
// 540 by 960 and the canvas 720 by 1280, the same shape, so one canvas unit is 0.75 window pixels
// and there are no bars.
class DisplayScreenshot : public ::testing::Test {
 protected:
  // Each step needs the one before it: video, attributes, window, context, renderer. A skip or
  // failed assertion here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display: run under xvfb-run";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // GL attributes are global to SDL and are read when the window and context are created, so
    // they are reset and set before either exists.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("TapBrawl test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    std::string error;
    renderer = GlRenderer::Create(Drawable(), &error);
    ASSERT_NE(renderer, nullptr) << error;
    app.Scenes().CreateScene("Test");
  }
  void TearDown() override {
    // The renderer goes first because GL objects can only be deleted while their context exists.
    // The checks below cover a SetUp that stopped early and left these null.
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (HaveDisplay()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // In pixels, the unit the renderer and the image work in, which can differ from the window size
  // SDL reports.
  glm::ivec2 Drawable() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {width, height};
  }
  GameObject& Ui(const std::string& name, Transform* parent, glm::vec2 lowerLeft, glm::vec2 size) {
    auto rect = std::make_unique<RectTransform>();
    // With both anchors and the pivot at the lower left corner, anchoredPosition is that corner's
    // offset from the parent's, and sizeDelta is the full size.
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f);
    rect->anchoredPosition = lowerLeft;
    rect->sizeDelta = size;
    return GameObject::Create(name, std::move(rect), parent);
  }
  Text& Label(Transform* parent, const std::string& content, glm::vec2 lowerLeft, glm::vec2 size) {
    Text& text = Ui("label", parent, lowerLeft, size).AddComponent<Text>();
    text.text(content);
    text.fontSize(56);
    text.color({1.0f, 1.0f, 1.0f, 1.0f});
    text.alignment(TextAnchor::MiddleCenter);
    return text;
  }
  // The scene of the test: a lit red box on a floor, a blue panel and two
  // texts (English, Chinese) on a canvas.
  void BuildScene() {
    GameObject& camera = GameObject::Create("camera");
    camera.AddComponent<Camera>();
    // Camera and box share x = 0 and y = 1, which puts the box in the middle of the picture, where
    // the tests sample it.
    camera.transform().localPosition({0.0f, 1.0f, 4.0f});
    GameObject& sun = GameObject::Create("sun");
    sun.AddComponent<Light>();
    sun.transform().localEulerAngles({-50.0f, -30.0f, 0.0f});
    GameObject& floor = GameObject::Create("floor");
    floor.AddComponent<MeshRenderer>().mesh(MeshKind::Plane);
    GameObject& box = GameObject::Create("box");
    box.AddComponent<MeshRenderer>().color({0.9f, 0.1f, 0.1f, 1.0f});
    box.transform().localPosition({0.0f, 1.0f, 0.0f});
    box.transform().localEulerAngles({0.0f, 30.0f, 0.0f});

    GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
    canvas.AddComponent<Canvas>();
    // The panel spans canvas heights 1000 to 1240. The English text takes the upper half, from
    // 1120, and the Chinese the lower, so both lie wholly on blue.
    Image& panel = Ui("panel", &canvas.transform(), {40, 1000}, {640, 240}).AddComponent<Image>();
    panel.color({0.1f, 0.2f, 0.8f, 1.0f});
    english = &Label(&canvas.transform(), "Hello TapBrawl", {40, 1120}, {640, 120});
    chinese = &Label(&canvas.transform(), "中文显示测试", {40, 1000}, {640, 120});
  }
  PixelImage Render() {
    // Resizing before each frame lets a test change the window size and simply render again.
    renderer->Resize(Drawable());
    renderer->RenderFrame(app.Scenes());
    PixelImage image;
    // Read before the swap, since the contents of the back buffer are undefined after it.
    EXPECT_TRUE(renderer->ReadPixels(image));
    SDL_GL_SwapWindow(window);
    return image;
  }
  static glm::ivec4 At(const PixelImage& image, int x, int y) {
    // Four bytes per pixel, rows from the top: in a 540 wide image (270, 520) starts at byte (520
    // * 540 + 270) * 4 = 1124280. The caller must keep x and y inside the image.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
  }
  // Near-white pixels inside a canvas rectangle (reference pixels).
  static int InkIn(const PixelImage& image, glm::vec2 lowerLeft, glm::vec2 size) {
    const Canvas::ScreenFit fit = Canvas::Fit({static_cast<float>(image.width), static_cast<float>(image.height)});
    // Canvas y runs up and window y runs down, so the rectangle's upper left corner gives the
    // smallest window coordinates. At 540 by 960, {40, 1120} with size {640, 120} becomes x 30 to
    // 510 and y 30 to 120.
    const glm::vec2 a = Canvas::CanvasToWindow(lowerLeft + glm::vec2(0.0f, size.y), glm::vec2(image.width, image.height));
    const glm::vec2 b = Canvas::CanvasToWindow(lowerLeft + glm::vec2(size.x, 0.0f), glm::vec2(image.width, image.height));
    (void)fit;
    int ink = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        const glm::ivec4 p = At(image, x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++ink;
      }
    }
    return ink;
  }

  // The pixels inside a canvas rectangle (reference pixels) that `pick`
  // accepts: how many, and their mean window position.
  template <class Pick>
  static std::pair<int, glm::vec2> PixelsIn(const PixelImage& image, glm::vec2 lowerLeft, glm::vec2 size, Pick pick) {
    const glm::vec2 window(image.width, image.height);
    const glm::vec2 a = Canvas::CanvasToWindow(lowerLeft + glm::vec2(0.0f, size.y), window);
    const glm::vec2 b = Canvas::CanvasToWindow(lowerLeft + glm::vec2(size.x, 0.0f), window);
    int count = 0;
    glm::vec2 sum(0.0f);
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        if (!pick(At(image, x, y))) continue;
        ++count;
        sum += glm::vec2(x, y);
      }
    }
    // With nothing accepted the position is (0, 0), which avoids a division by zero.
    return {count, count ? sum / static_cast<float>(count) : sum};
  }
  // The panel's colour adds up to about 280, far above this limit, so only nearly black pixels
  // pass.
  static bool Dark(const glm::ivec4& p) { return p.r + p.g + p.b < 60; }
  // All three channels must be high: the panel's blue of 204 would pass alone, but its red of
  // about 26 does not.
  static bool White(const glm::ivec4& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

  Application app;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  // Set by BuildScene and null until then; the scene's objects own the components.
  Text* english = nullptr;
  Text* chinese = nullptr;
};

TEST_F(DisplayScreenshot, AFrameIsTheWindowsSizeAndShowsSceneAndText) {
  if (!Font::Get(56)) GTEST_SKIP() << "no CJK font installed";
  BuildScene();
  const PixelImage image = Render();
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  std::set<std::uint32_t> colours;
  // Looks at every seventh pixel and packs its red, green and blue into one number, leaving alpha
  // out.
  for (std::size_t i = 0; i < image.rgba.size(); i += 4 * 7) {
    colours.insert(static_cast<std::uint32_t>(image.rgba[i]) << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 50u) << "one flat colour is no picture";

  // The box: reddish at the middle of the picture.
  const glm::ivec4 middle = At(image, 270, 520);
  EXPECT_GT(middle.r, middle.g + 40);
  // Both texts left ink on the blue panel.
  const int englishInk = InkIn(image, {40, 1120}, {640, 120});
  const int chineseInk = InkIn(image, {40, 1000}, {640, 120});
  EXPECT_GT(englishInk, 400);
  EXPECT_GT(chineseInk, 400);

  // Without the Chinese text its area is bare panel.
  chinese->text("");
  // The limit is relative to the ink found before; with more than 400 pixels then, it is at least
  // 20, which leaves room for a few stray bright ones.
  EXPECT_LT(InkIn(Render(), {40, 1000}, {640, 120}), chineseInk / 20);

  // The PNG reads back at the size asked for.
  const std::string path = (std::filesystem::temp_directory_path() / "tapbrawl-display-screenshot.png").string();
  ASSERT_TRUE(SavePng(image, path));
  SDL_Surface* read = IMG_Load(path.c_str());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->w, 540);
  EXPECT_EQ(read->h, 960);
  SDL_FreeSurface(read);
  std::printf("screenshot: %s\n", path.c_str());
}

TEST_F(DisplayScreenshot, OutlineAndShadowDrawDarkInkAroundTheText) {
  if (!Font::Get(56)) GTEST_SKIP() << "no CJK font installed";
  BuildScene();
  const glm::vec2 area(40, 1120);
  const glm::vec2 size(640, 120);
  const PixelImage bare = Render();
  EXPECT_LT(PixelsIn(bare, area, size, Dark).first, 20) << "white text on a blue panel has no black";
  // The count and centre of the plain white text are the baseline for the outline and shadow
  // checks below.
  const auto [whiteBare, textCentre] = PixelsIn(bare, area, size, White);

  english->outlineWidth(4.0f);
  english->outlineColor({0.0f, 0.0f, 0.0f, 1.0f});
  const PixelImage outlined = Render();
  // A rim of even width has the same mean position as the text it surrounds, while one drawn to
  // one side would shift it.
  const auto [rim, rimCentre] = PixelsIn(outlined, area, size, Dark);
  EXPECT_GT(rim, 600);
  EXPECT_LT(glm::distance(rimCentre, textCentre), 2.0f) << "an outline lies all round";
  EXPECT_GT(PixelsIn(outlined, area, size, White).first, whiteBare * 8 / 10) << "the fill stays on top";

  // The outline is switched off so that the shadow is the only source of dark pixels. Its offset
  // of 6 right and 6 down on the canvas is 4.5 window pixels each way.
  english->outlineWidth(0.0f);
  english->shadowOffset({6.0f, -6.0f});
  english->shadowColor({0.0f, 0.0f, 0.0f, 1.0f});
  const auto [shadow, shadowCentre] = PixelsIn(Render(), area, size, Dark);
  EXPECT_GT(shadow, 200);
  EXPECT_GT(shadowCentre.x, textCentre.x + 2.0f) << "right of the text";
  EXPECT_GT(shadowCentre.y, textCentre.y + 2.0f) << "below it (window rows run down)";

  // Fading the widget fades all three layers.
  english->outlineWidth(4.0f);
  english->alpha(0.0f);
  EXPECT_LT(PixelsIn(Render(), area, size, Dark).first, 20);
}

TEST_F(DisplayScreenshot, AMultisampledSceneIsThePlainOneWithSmoothedEdges) {
  BuildScene();
  const PixelImage plain = Render();
  renderer->SetMultisamples(4);
  if (renderer->multisamples() == 0) GTEST_SKIP() << "this driver offers no multisampling";
  const PixelImage smooth = Render();
  // Asked again after drawing: the check above covers what the driver offers, this one whether the
  // frame really used it.
  ASSERT_EQ(renderer->multisamples(), 4) << "the multisampled target was made";
  ASSERT_EQ(smooth.rgba.size(), plain.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < plain.rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(int{plain.rgba[i + c]} - int{smooth.rgba[i + c]}) > 8) {
        ++differing;
        // One channel off by more than 8 is enough, and leaving the loop counts each pixel once.
        break;
      }
    }
  }
  const std::size_t pixels = plain.rgba.size() / 4;
  EXPECT_GT(differing, 0u) << "edges are blended";
  // At 540 by 960 there are 518400 pixels, so fewer than 10368 may differ.
  EXPECT_LT(differing, pixels / 50) << "only edges change";
  const glm::ivec4 middle = At(smooth, 270, 520);
  EXPECT_GT(middle.r, middle.g + 40) << "the box is still there";
  EXPECT_GT(InkIn(smooth, {40, 1120}, {640, 120}), 400) << "the UI is drawn over the resolved scene";
}

TEST_F(DisplayScreenshot, AWideWindowIsLetterboxedInBlack) {
  BuildScene();
  SDL_SetWindowSize(window, 900, 600);
  SDL_PumpEvents();
  // A window manager may apply the new size later, so events are pumped again after a short wait;
  // if the width is still not 900, the test skips.
  SDL_Delay(50);
  SDL_PumpEvents();
  const glm::ivec2 drawable = Drawable();
  if (drawable.x != 900) GTEST_SKIP() << "the window manager kept the size";
  const PixelImage image = Render();
  ASSERT_EQ(image.width, 900);
  // At 900 by 600 the canvas is 600 * 720 / 1280 = 337.5 pixels wide, leaving bars of about 281 on
  // each side. So x = 5 is in the left bar and x = 450 in the middle of the canvas.
  const glm::ivec4 bar = At(image, 5, 300);
  EXPECT_EQ(bar.r + bar.g + bar.b, 0);
  const glm::ivec4 inside = At(image, 450, 300);
  EXPECT_GT(inside.r + inside.g + inside.b, 0);
}

TEST_F(DisplayScreenshot, SpritesDrawTheirPixelsTinted) {
  // No camera or mesh is made here, so only the clear colour lies behind the sprite.
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);  // white, opaque
  Image& image = Ui("sprite", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>();
  image.sprite(Sprite::FromPixels("white", 2, 2, pixels));
  image.color({0.0f, 1.0f, 0.0f, 0.5f});
  const PixelImage frame = Render();
  const glm::ivec4 p = At(frame, 270, 480);
  EXPECT_NEAR(p.g, 128 + 0.5 * 0.09 * 255, 12);  // half green over the dark clear colour
  EXPECT_LT(p.r, 40);
  // The sprite covers the whole window, so half of it ends at x = 270: 100 stays green, while 440
  // shows only the clear colour, whose green is about 23.
  image.fillAmount(0.5f);
  const PixelImage half = Render();
  EXPECT_GT(At(half, 100, 480).g, 100);
  EXPECT_LT(At(half, 440, 480).g, 60);
}

TEST_F(DisplayScreenshot, AHiddenSpriteGivesUpItsTextureAndLooksTheSameWhenShownAgain) {
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  std::vector<std::uint8_t> pixels(8 * 8 * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 % 256);  // ragged alpha too
  const std::shared_ptr<const Sprite> sprite = Sprite::FromPixels("checks", 8, 8, pixels);
  GameObject& shown = Ui("shown", &canvas.transform(), {100, 300}, {300, 200});
  shown.AddComponent<Image>().sprite(sprite);
  GameObject& other = Ui("other", &canvas.transform(), {100, 700}, {300, 200});
  other.AddComponent<Image>().sprite(Sprite::FromPixels("white", 2, 2, std::vector<std::uint8_t>(16, 255)));
  const PixelImage before = Render();
  ASSERT_NE(sprite->texture().owner, 0u);

  // A few seconds unseen while the other image is drawn: its texture goes,
  // the sprite stays.
  shown.SetActive(false);
  for (int frame = 0; frame < 600 && sprite->texture().owner != 0; ++frame) Render();
  EXPECT_EQ(sprite->texture().owner, 0u);
  EXPECT_EQ(sprite->texture().handle, 0u);

  shown.SetActive(true);
  const PixelImage after = Render();
  EXPECT_NE(sprite->texture().owner, 0u);
  EXPECT_TRUE(after.rgba == before.rgba);
}

TEST_F(DisplayScreenshot, AFullGlyphAtlasStartsOverTallerThenBigger) {
  const std::shared_ptr<const Font> font = Font::Get(40);
  ASSERT_NE(font, nullptr);
  GlyphAtlas atlas(128, 64);
  int flushes = 0;
  const auto flush = [&flushes] { ++flushes; };
  const std::vector<std::pair<int, int>> sizes = {{128, 64}, {128, 128}, {256, 256}};
  std::vector<std::pair<int, int>> seen = {{atlas.width(), atlas.height()}};
  for (char32_t letter = U'A'; letter <= U'z' && atlas.resets() < 2; ++letter) {
    const GlyphAtlas::Entry& entry = atlas.Find(*font, false, letter, 0.0f, flush);
    EXPECT_TRUE(entry.ink);
    // A glyph's texels stay inside the texture, whatever its shape.
    EXPECT_LE(entry.uvMax.x, 1.0f);
    EXPECT_LE(entry.uvMax.y, 1.0f);
    if (seen.back() != std::make_pair(atlas.width(), atlas.height())) seen.emplace_back(atlas.width(), atlas.height());
  }
  EXPECT_EQ(seen, sizes);
  EXPECT_EQ(flushes, 2);  // the batched quads drawn before each start-over
  EXPECT_EQ(atlas.Find(*font, false, U'A', 0.0f, flush).ink, true);
}

TEST_F(DisplayScreenshot, CountsTheDrawCallsAndFragmentsOfAFrame) {
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  Ui("back", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>().color({0.2f, 0.2f, 0.2f, 1.0f});
  Render();
  EXPECT_EQ(renderer->stats().pixelsShaded, 0u) << "nothing is counted unless asked";
  EXPECT_EQ(renderer->stats().overdraw(), 0.0);

  ASSERT_TRUE(renderer->CountPixels(true));
  renderer->FoldDims(false);  // the translucent half below would be folded into the grey
  const std::uint64_t screen = 540u * 960u;
  Render();
  EXPECT_EQ(renderer->stats().pixelsOnScreen, screen);
  EXPECT_EQ(renderer->stats().pixelsShaded, screen);
  EXPECT_EQ(renderer->stats().drawCalls(), 1);
  // A second layer over the lower half shades that half again.
  Ui("half", &canvas.transform(), {0, 0}, {720, 640}).AddComponent<Image>().color({0.5f, 0.0f, 0.0f, 0.5f});
  Render();
  EXPECT_EQ(renderer->stats().pixelsShaded, screen + screen / 2);
  EXPECT_DOUBLE_EQ(renderer->stats().overdraw(), 1.5);
}

// A camera looking down -z at boxes, in creation order.
struct Block {
  glm::vec3 position;
  glm::vec3 scale;
  glm::vec4 color;
};

// A lit box for each block, in the order given.
template <std::size_t N>
void AddBlocks(const Block (&blocks)[N]) {
  for (const Block& block : blocks) {
    GameObject& box = GameObject::Create("box");
    box.AddComponent<MeshRenderer>().color(block.color);
    box.transform().localPosition(block.position);
    box.transform().localScale(block.scale);
  }
}

TEST_F(DisplayScreenshot, NearMeshesAreDrawnFirstYetEquallyDeepOnesKeepTheirOrder) {
  GameObject& camera = GameObject::Create("camera");
  camera.AddComponent<Camera>();
  camera.transform().localPosition({0.0f, 0.0f, 4.0f});
  // A wall filling the view, then in front of it a deep red box and a
  // shallow green one whose front faces lie in one plane (z = 0): the green
  // one's centre is nearer, but where they are equally deep the red one,
  // made first, shows.
  const Block blocks[] = {
      {{0.0f, 0.0f, -3.0f}, {40.0f, 40.0f, 0.5f}, {0.2f, 0.2f, 0.9f, 1.0f}},
      {{0.0f, 0.0f, -0.5f}, {1.0f, 1.0f, 1.0f}, {0.9f, 0.1f, 0.1f, 1.0f}},
      {{0.0f, 0.0f, -0.25f}, {0.5f, 0.5f, 0.5f}, {0.1f, 0.9f, 0.1f, 1.0f}},
  };
  AddBlocks(blocks);
  ASSERT_TRUE(renderer->CountPixels(true));
  const PixelImage image = Render();
  const glm::ivec4 middle = At(image, 270, 480);
  EXPECT_GT(middle.r, middle.g + 40) << "the first of two equally deep faces stays on top";
  const glm::ivec4 edge = At(image, 20, 20);
  EXPECT_GT(edge.b, edge.r + 40) << "the wall fills the rest";
  // The boxes went before the wall, so the wall is shaded only where it
  // shows: about one fragment a pixel, not the wall's whole area plus the boxes'.
  EXPECT_LT(renderer->stats().overdraw(), 1.02);
}

TEST_F(DisplayScreenshot, MeshesLyingOnOneAnotherAreDrawnFrontFirstYetTheFrameIsTheSame) {
  // A ring seen from above, as the arena builds it: an apron, a mat lying
  // on it, a post on the mat with its foot in the mat's plane, and a crate
  // against the back wall; all found back to front, and every pair touches
  // along a face or an edge, where pixels tie.
  GameObject& camera = GameObject::Create("camera");
  camera.AddComponent<Camera>();
  camera.transform().localPosition({0.0f, 3.0f, 5.0f});
  camera.transform().localEulerAngles({-30.0f, 0.0f, 0.0f});
  GameObject& sun = GameObject::Create("sun");
  sun.AddComponent<Light>();
  sun.transform().localEulerAngles({-50.0f, -30.0f, 0.0f});
  GameObject::Create("floor").AddComponent<MeshRenderer>().mesh(MeshKind::Plane);
  const Block blocks[] = {
      {{0.0f, 2.0f, -4.0f}, {10.0f, 4.0f, 0.5f}, {0.2f, 0.2f, 0.8f, 1.0f}},   // the back wall
      {{1.5f, 0.5f, -3.25f}, {1.0f, 1.0f, 1.0f}, {0.6f, 0.4f, 0.2f, 1.0f}},   // a crate against it
      {{0.0f, 0.3f, 0.0f}, {3.0f, 0.6f, 3.0f}, {0.15f, 0.2f, 0.2f, 1.0f}},    // the apron
      {{0.0f, 0.62f, 0.0f}, {2.8f, 0.04f, 2.8f}, {0.85f, 0.8f, 0.78f, 1.0f}}, // the mat on it
      {{0.8f, 1.14f, 0.5f}, {0.3f, 1.0f, 0.3f}, {0.9f, 0.1f, 0.1f, 1.0f}},    // a post on the mat
  };
  AddBlocks(blocks);
  ASSERT_TRUE(renderer->CountPixels(true));
  for (const int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    renderer->SetMultisamples(samples);
    renderer->OrderMeshes(false);
    const PixelImage asFound = Render();
    const std::uint64_t shadedAsFound = renderer->stats().pixelsShaded;
    renderer->OrderMeshes(true);
    const PixelImage ordered = Render();
    EXPECT_TRUE(ordered.rgba == asFound.rgba) << "the same frame, pixel for pixel";
    // The mat before the apron under it, the crate before the wall: about
    // one fragment a pixel, where the order found shades a fifth more.
    const double screen = static_cast<double>(renderer->stats().pixelsOnScreen);
    EXPECT_GT(static_cast<double>(shadedAsFound) / screen, 1.15);
    EXPECT_LT(renderer->stats().overdraw(), 1.03);
  }
}

TEST_F(DisplayScreenshot, WhatAnOpaqueImageHidesOfAPlainLayerIsNotShadedYetTheFrameIsTheSame) {
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  // A grey backdrop, a translucent dim over all of it, then a card: a red
  // sprite with a transparent rim 8 texels wide.
  Ui("back", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>().color({0.2f, 0.6f, 0.2f, 1.0f});
  Ui("dim", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>().color({0.0f, 0.0f, 0.0f, 0.5f});
  constexpr int kSize = 64;
  constexpr int kRim = 8;
  std::vector<std::uint8_t> pixels(kSize * kSize * 4, 0);
  for (int y = kRim; y < kSize - kRim; ++y) {
    for (int x = kRim; x < kSize - kRim; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * kSize + x) * 4;
      pixels[i] = 230;
      pixels[i + 3] = 255;
    }
  }
  Image& card = Ui("card", &canvas.transform(), {104, 384}, {512, 512}).AddComponent<Image>();
  card.sprite(Sprite::FromPixels("card", kSize, kSize, pixels));
  ASSERT_TRUE(renderer->CountPixels(true));
  renderer->FoldDims(false);  // drawn, the dim is a plain layer that the card hides too
  const PixelImage frame = Render();

  // 512 canvas pixels are 384 on screen, 6 a texel; the card starts at
  // window (78, 288) and its red at 48 pixels in.
  const glm::ivec4 dimmed = At(frame, 20, 20);
  EXPECT_NEAR(dimmed.g, 77, 3) << "half the backdrop's green";
  EXPECT_EQ(At(frame, 78 + 20, 288 + 20), dimmed) << "the card's transparent rim shows the dim";
  EXPECT_EQ(At(frame, 78 + 44, 288 + 200), dimmed);
  const glm::ivec4 red = At(frame, 270, 480);
  EXPECT_EQ(red.r, 230);
  EXPECT_EQ(red.g, 0);
  // Backdrop and dim are shaded round most of the red (288 pixels square),
  // never inside it; the card whole.
  const std::uint64_t all = 2u * 540u * 960u + 384u * 384u;
  ASSERT_LT(renderer->stats().pixelsShaded, all);
  const std::uint64_t saved = all - renderer->stats().pixelsShaded;
  EXPECT_GT(saved, 2u * 240u * 240u);
  EXPECT_LE(saved, 2u * 288u * 288u);
}

TEST_F(DisplayScreenshot, WhatOpaqueImagesHideOfEarlierSpritesIsNotShadedYetWhatComesAfterThemShows) {
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  // Small sprites, drawn each as one whole quad: a translucent green one
  // over the screen, a red card, a translucent blue sprite partly over the
  // card and a white card over both. Edges fall on whole pixels (four
  // canvas pixels are three on screen).
  const auto tint = [](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {r, g, b, 128});
    return Sprite::FromPixels(name, 4, 4, pixels);
  };
  Ui("green", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>().sprite(tint("green", 40, 220, 40));
  Ui("red", &canvas.transform(), {100, 400}, {400, 400}).AddComponent<Image>().color({0.9f, 0.1f, 0.1f, 1.0f});
  Ui("blue", &canvas.transform(), {360, 700}, {200, 200}).AddComponent<Image>().sprite(tint("blue", 40, 40, 220));
  Ui("white", &canvas.transform(), {200, 500}, {200, 400}).AddComponent<Image>().color({1.0f, 1.0f, 1.0f, 1.0f});
  ASSERT_TRUE(renderer->CountPixels(true));
  for (const int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    renderer->SetMultisamples(samples);
    const PixelImage frame = Render();
    // On screen, rows from the top: red x [75, 375) y [360, 660), blue
    // x [270, 420) y [285, 435), white x [150, 300) y [285, 585).
    EXPECT_EQ(At(frame, 100, 600), glm::ivec4(230, 26, 26, 255)) << "the red card";
    EXPECT_EQ(At(frame, 200, 400), glm::ivec4(255, 255, 255, 255)) << "the white card, over red and blue";
    const glm::ivec4 blueOverRed = At(frame, 350, 400);
    EXPECT_GT(blueOverRed.b, 80) << "the blue sprite shows over the red card";
    EXPECT_GT(blueOverRed.r, 80);
    const glm::ivec4 blueOverGreen = At(frame, 400, 300);
    EXPECT_GT(blueOverGreen.b, 80);
    EXPECT_GT(blueOverGreen.g, 60);
    EXPECT_GT(At(frame, 20, 20).g, 80) << "the green sprite round the cards";
    // Green everywhere but under the cards (300 × 300 + 150 × 300 less
    // their 150 × 225 overlap), red less what white hides of it (a plain
    // colour is cut), blue less its 30 × 150 under white (the part over
    // red too: white is the latest cover there), white whole.
    const std::uint64_t green = 540u * 960u - (90000u + 45000u - 33750u);
    EXPECT_EQ(renderer->stats().pixelsShaded, green + (90000u - 33750u) + (22500u - 4500u) + 45000u);
  }
}

TEST_F(DisplayScreenshot, MeshesUnderAnOpaquePanelAreNotShadedYetEveryPixelAroundItShowsThem) {
  GameObject& camera = GameObject::Create("camera");
  camera.AddComponent<Camera>();
  camera.transform().localPosition({0.0f, 0.0f, 4.0f});
  GameObject& wall = GameObject::Create("wall");
  wall.AddComponent<MeshRenderer>().color({0.2f, 0.2f, 0.9f, 1.0f});
  wall.transform().localPosition({0.0f, 0.0f, -3.0f});
  wall.transform().localScale({40.0f, 40.0f, 0.5f});
  // An opaque panel over the top half whose lower edge falls inside a pixel
  // row: canvas y 641 is window row 479.25, so row 479 is the wall's.
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  Ui("panel", &canvas.transform(), {0, 641}, {720, 639}).AddComponent<Image>().color({0.9f, 0.8f, 0.1f, 1.0f});
  ASSERT_TRUE(renderer->CountPixels(true));
  for (const int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    renderer->SetMultisamples(samples);
    const PixelImage frame = Render();
    for (const int x : {0, 270, 539}) {
      EXPECT_GT(At(frame, x, 479).b, At(frame, x, 479).r + 40) << "the wall right under the panel's edge";
      EXPECT_GT(At(frame, x, 959).b, At(frame, x, 959).r + 40);
      EXPECT_EQ(At(frame, x, 478), glm::ivec4(230, 204, 26, 255)) << "the panel";
    }
    // The wall is shaded only round the panel: one fragment a pixel, not 1.5.
    EXPECT_LT(renderer->stats().overdraw(), 1.01);
  }
}

TEST_F(DisplayScreenshot, ADimFoldedIntoWhatLiesUnderItLooksTheSameAndIsNotShaded) {
  // A wall over the lower part of the view (the camera's background above),
  // a translucent red layer over the left half, then a guide's dim: four
  // panes round a window whose lower edge runs through pixel centres
  // (canvas y 602 is window row 451.5), and a white mark over the dim.
  GameObject& camera = GameObject::Create("camera");
  camera.AddComponent<Camera>();
  camera.transform().localPosition({0.0f, 0.0f, 4.0f});
  GameObject& wall = GameObject::Create("wall");
  wall.AddComponent<MeshRenderer>().color({0.2f, 0.2f, 0.9f, 1.0f});
  wall.transform().localPosition({0.0f, -2.5f, -3.0f});
  wall.transform().localScale({40.0f, 5.0f, 0.5f});
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  Ui("red", &canvas.transform(), {0, 0}, {360, 1280}).AddComponent<Image>().color({0.9f, 0.1f, 0.1f, 0.5f});
  const glm::vec2 low(200, 602), high(520, 700);
  const glm::vec4 dim(0.04f, 0.05f, 0.09f, 0.69f);
  const std::pair<glm::vec2, glm::vec2> panes[] = {{{-4000, high.y}, {8000, 4000}},
                                                   {{-4000, low.y - 4000}, {8000, 4000}},
                                                   {{low.x - 4000, low.y}, {4000, high.y - low.y}},
                                                   {{high.x, low.y}, {4000, high.y - low.y}}};
  for (const auto& [corner, size] : panes) Ui("pane", &canvas.transform(), corner, size).AddComponent<Image>().color(dim);
  Ui("mark", &canvas.transform(), {40, 40}, {80, 80}).AddComponent<Image>().color({1.0f, 1.0f, 1.0f, 1.0f});
  ASSERT_TRUE(renderer->CountPixels(true));
  for (const int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    renderer->SetMultisamples(samples);
    renderer->FoldDims(false);
    const PixelImage drawn = Render();
    const std::uint64_t drawnShaded = renderer->stats().pixelsShaded;
    renderer->FoldDims(true);
    const PixelImage folded = Render();
    // The window: columns [150, 390), rows 435 to 508 from the top, the
    // last one through whose centres the edge runs.
    const std::uint64_t window = 240u * 74u;
    // The opaque mark (60 × 60 pixels) hides its part of the drawn dim too.
    const std::uint64_t mark = 60u * 60u;
    EXPECT_EQ(drawnShaded - renderer->stats().pixelsShaded, 540u * 960u - window - mark) << "the dim is not shaded";
    int most = 0;
    for (int y = 0; y < 960; ++y) {
      for (int x = 0; x < 540; ++x) {
        const glm::ivec4 a = At(drawn, x, y), b = At(folded, x, y);
        const int off = glm::max(glm::max(std::abs(a.r - b.r), std::abs(a.g - b.g)), std::abs(a.b - b.b));
        most = std::max(most, off);
        const bool inWindow = x >= 150 && x < 390 && y >= 435 && y <= 508;
        if (inWindow) {
          ASSERT_EQ(a, b) << "the window is drawn as it is, at " << x << ", " << y;
        }
      }
    }
    EXPECT_LE(most, 2) << "each layer rounds once under the dim instead of the dim rounding them all";
    EXPECT_GT(At(folded, 270, 508).b, At(folded, 270, 509).b + 40) << "the row on the window's edge is not dimmed";
    EXPECT_EQ(At(folded, 60, 900), glm::ivec4(255, 255, 255, 255)) << "the mark over the dim";
  }
}

TEST_F(DisplayScreenshot, ALargeSpriteIsShadedOnlyWhereItHasInkYetLooksTheSameUprightOrTurned) {
  // A disc of ink in a clear 256-texel square, drawn 384 pixels wide over a
  // grey backdrop, upright and then turned.
  constexpr int kSize = 256;
  std::vector<std::uint8_t> pixels(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) - 127.5f, dy = static_cast<float>(y) - 127.5f;
      if (dx * dx + dy * dy > 100.0f * 100.0f) continue;
      const std::size_t i = static_cast<std::size_t>(y * kSize + x) * 4;
      pixels[i] = static_cast<std::uint8_t>(x);
      pixels[i + 1] = 90;
      pixels[i + 2] = static_cast<std::uint8_t>(y);
      pixels[i + 3] = 200;
    }
  }
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  Ui("back", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>().color({0.3f, 0.3f, 0.3f, 1.0f});
  GameObject& disc = Ui("disc", &canvas.transform(), {104, 384}, {512, 512});
  disc.AddComponent<Image>().sprite(Sprite::FromPixels("disc", kSize, kSize, pixels));
  ASSERT_TRUE(renderer->CountPixels(true));
  for (const float turn : {0.0f, 30.0f}) {
    SCOPED_TRACE(turn);
    disc.transform().localEulerAngles({0.0f, 0.0f, turn});
    renderer->TrimSprites(false);
    const PixelImage whole = Render();
    const std::uint64_t wholeShaded = renderer->stats().pixelsShaded;
    renderer->TrimSprites(true);
    const PixelImage trimmed = Render();
    // The disc is under half the square; its squares and their rim a little more.
    EXPECT_GT(wholeShaded - renderer->stats().pixelsShaded, 384u * 384u / 4u);
    int most = 0, differing = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) {
      const int off = std::abs(static_cast<int>(whole.rgba[i]) - static_cast<int>(trimmed.rgba[i]));
      most = std::max(most, off);
      differing += off > 0;
    }
    EXPECT_LE(most, 1) << "the squares' texture coordinates may round a texel's weight differently";
    EXPECT_LT(differing, 500);
  }
}

TEST_F(DisplayScreenshot, UnderATranslucentMeshTheDimIsDrawnAfterAll) {
  // A glowing translucent box, brighter than white before blending, under a
  // panel's dim: blending clamps its sum, which a folded dim would not
  // follow, so the frame is drawn the plain way.
  GameObject& camera = GameObject::Create("camera");
  camera.AddComponent<Camera>();
  camera.transform().localPosition({0.0f, 0.0f, 4.0f});
  GameObject& flash = GameObject::Create("flash");
  MeshRenderer& mesh = flash.AddComponent<MeshRenderer>();
  mesh.color({1.0f, 0.85f, 0.2f, 0.6f});
  mesh.emissive({1.0f, 0.7f, 0.1f});
  GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<Canvas>();
  Ui("dim", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>().color({0.02f, 0.03f, 0.06f, 0.69f});
  ASSERT_TRUE(renderer->CountPixels(true));
  renderer->FoldDims(false);
  const PixelImage drawn = Render();
  const std::uint64_t drawnShaded = renderer->stats().pixelsShaded;
  renderer->FoldDims(true);
  const PixelImage folded = Render();
  EXPECT_EQ(renderer->stats().pixelsShaded, drawnShaded);
  ASSERT_EQ(folded.rgba.size(), drawn.rgba.size());
  EXPECT_TRUE(std::equal(folded.rgba.begin(), folded.rgba.end(), drawn.rgba.begin())) << "the frame is the plain one";
  // Without the box the dim is folded again.
  flash.SetActive(false);
  Render();
  EXPECT_LT(renderer->stats().pixelsShaded, drawnShaded);
}

}  // namespace
}  // namespace engine
