/*
 * Checks the widgets from three sides: values set in code, input sent through the EventSystem, and
 * fields loaded from prefab JSON. The widget tests build small trees with round sizes, so that
 * slider values and fill anchors can be worked out by hand. Input is sent first and takes effect
 * by the time ProcessEvents returns, which is why that call comes before the checks. The sprite
 * tests write their own PNG files under a temporary asset root and put the previous root back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::MakeBox;
using test::MakeUi;
using test::Rect;

class WidgetTest : public ::testing::Test {
 protected:
  // root is the object that names inside data are looked up from, such as a slider's "fill". It
  // need not be the component's own node: the button test passes the button's parent.
  void Load(Component& component, const nlohmann::json& data, GameObject& root) {
    component.Load(Fields(data, root, "test"));
  }
  test::UiWorld world;
};

TEST_F(WidgetTest, SliderMovesItsFillAndClamps) {
  GameObject& bar = MakeBox("bar", nullptr, {0, 0}, {400, 20});
  // The fill is anchored to the whole bar with a sizeDelta of zero, so its rect is exactly the
  // part between its anchors. At 0.25 that is a quarter of 400 px, or 100 px.
  GameObject& fill = MakeUi("fill", &bar.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Slider& slider = bar.AddComponent<Slider>();
  slider.fillRect(&Rect(fill));
  std::vector<float> changes;
  slider.onValueChanged().AddListener([&](float value) { changes.push_back(value); });
  slider.value(0.25f);
  EXPECT_FLOAT_EQ(Rect(fill).anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(Rect(fill).WorldRect().size.x, 100.0f);
  // 7 is clamped to the default maximum of 1, and the listener gets the clamped value, not the 7.
  slider.value(7.0f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  slider.value(1.0f);  // no change, no event
  // Moves the fill like value() does but calls no listener, so 0.5 is missing from changes.
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f}));
  EXPECT_FLOAT_EQ(Rect(fill).anchorMax.x, 0.5f);
}

TEST_F(WidgetTest, SliderRangeDirectionAndWholeNumbers) {
  GameObject& bar = MakeBox("bar", nullptr, {0, 0}, {100, 400});
  GameObject& fill = MakeUi("fill", &bar.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Slider& slider = bar.AddComponent<Slider>();
  slider.fillRect(&Rect(fill));
  // The range is set before the value because value() clamps to it: with the default maximum of 1,
  // the 12.4 would be cut to 1.
  slider.minValue(10.0f);
  slider.maxValue(20.0f);
  slider.wholeNumbers(true);
  slider.direction(Slider::Direction::TopToBottom);
  slider.value(12.4f);
  // 12.4 rounds to 12, which is (12 - 10) / (20 - 10) = 0.2 of the range. From top to bottom the
  // fill hangs from the upper edge, so it spans 1 - 0.2 = 0.8 to 1.
  EXPECT_FLOAT_EQ(slider.value(), 12.0f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.2f);
  EXPECT_FLOAT_EQ(Rect(fill).anchorMin.y, 0.8f);
  EXPECT_FLOAT_EQ(Rect(fill).anchorMax.y, 1.0f);
}

TEST_F(WidgetTest, AnInteractableSliderFollowsThePointer) {
  GameObject& root = MakeUi("Canvas", nullptr);
  root.AddComponent<Canvas>();
  GameObject& bar = MakeBox("bar", &root.transform(), {100, 100}, {400, 40});
  bar.AddComponent<Image>();
  Slider& slider = bar.AddComponent<Slider>();
  EventSystem& events = EventSystem::Current();
  events.PointerDown({200.0f, 120.0f});
  events.ProcessEvents();
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);  // not interactable by default
  // Ends the first press, so that the PointerDown after it starts a new one with the slider
  // interactable.
  events.PointerUp({200.0f, 120.0f});
  slider.interactable(true);
  events.PointerDown({200.0f, 120.0f});
  // The bar starts at x = 100 and is 400 wide, so x = 400 gives (400 - 100) / 400 = 0.75. The y of
  // 500 lies far above the bar: a drag that began on it goes on outside, and only x counts.
  events.PointerMove({400.0f, 500.0f});
  events.ProcessEvents();
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileSelected) {
  GameObject& root = MakeUi("Canvas", nullptr);
  root.AddComponent<Canvas>();
  GameObject& fieldNode = MakeBox("field", &root.transform(), {0, 0}, {300, 60});
  fieldNode.AddComponent<Image>();
  GameObject& labelNode = MakeBox("label", &fieldNode.transform(), {0, 0}, {300, 60});
  Text& label = labelNode.AddComponent<Text>();
  label.raycastTarget(false);
  GameObject& hintNode = MakeBox("hint", &fieldNode.transform(), {0, 0}, {300, 60});
  hintNode.AddComponent<Text>().text("level…");
  InputField& field = fieldNode.AddComponent<InputField>();
  field.textComponent(&label);
  field.placeholder(hintNode.GetComponent<Text>());
  std::vector<std::string> ended;
  field.onEndEdit().AddListener([&](const std::string& text) { ended.push_back(text); });

  EventSystem& events = EventSystem::Current();
  // The queue is handled in order, so this text comes before the tap that selects the field and is
  // dropped.
  events.QueueText("ignored");  // nothing selected yet
  events.QueueTap({10.0f, 10.0f});
  events.QueueText("12");
  events.QueueText("3级");
  // Removes the whole last character, which is three bytes in UTF-8. Taking off one byte would
  // leave a broken string instead of "123".
  events.QueueKey(EditKey::Backspace);
  events.ProcessEvents();
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(field.text(), "123");
  EXPECT_FALSE(hintNode.activeSelf());
  // rfind from position 0 tests for a prefix. While the field is focused the label may show more
  // than the text; after Return it must match exactly.
  EXPECT_EQ(label.text().rfind("123", 0), 0u);
  events.QueueKey(EditKey::Return);
  events.ProcessEvents();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"123"}));
  EXPECT_EQ(label.text(), "123");

  field.characterLimit(2);
  // The limit also holds for text set in code, and cuts from the end.
  field.text("98765");
  EXPECT_EQ(field.text(), "98");
  // A press elsewhere deselects.
  events.QueueTap({10.0f, 10.0f});
  events.QueueTap({600.0f, 600.0f});
  events.ProcessEvents();
  EXPECT_FALSE(field.isFocused());
}

TEST_F(WidgetTest, WidgetsReadTheirPrefabFields) {
  // The prefab loader finds component types by name, so the names must be registered as spelled
  // here.
  RegisterUiComponents();
  for (const char* name : {"Canvas", "Image", "Text", "Slider", "Button", "InputField"}) {
    EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
  }
  GameObject& root = MakeUi("root", nullptr);
  GameObject& fill = MakeUi("fill", &root.transform());
  GameObject& label = MakeUi("label", &root.transform());
  Text& text = label.AddComponent<Text>();
  Load(text, {{"text", "第 3 关"}, {"fontSize", 36}, {"alignment", "MiddleCenter"}, {"color", "#ff8800"},
              {"wrap", false}, {"raycastTarget", false}},
       root);
  EXPECT_EQ(text.text(), "第 3 关");
  EXPECT_EQ(text.fontSize(), 36);
  EXPECT_EQ(text.alignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(text.wrap());
  EXPECT_FALSE(text.raycastTarget());
  // 88 in hex is 136 / 255, about 0.53.
  EXPECT_NEAR(text.color().g, 0x88 / 255.0f, 1e-4f);

  Image& image = fill.AddComponent<Image>();
  Load(image, {{"color", {0.1, 0.2, 0.3, 0.5}}, {"fillAmount", 0.4}, {"fillMethod", "vertical"},
               {"preserveAspect", true}},
       root);
  EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
  EXPECT_EQ(image.fillMethod(), Image::FillMethod::Vertical);
  EXPECT_TRUE(image.preserveAspect());
  // Not among the loaded fields, so this is the default.
  EXPECT_TRUE(image.raycastTarget());

  Slider& slider = root.AddComponent<Slider>();
  Load(slider, {{"value", 0.3}, {"fill", "fill"}}, root);
  EXPECT_FLOAT_EQ(slider.value(), 0.3f);
  EXPECT_TRUE(slider.fillRect() == Ref<RectTransform>(&Rect(fill)));
  // Loading has to move the fill as well as store the value, or the bar would show its old length
  // until the next change.
  EXPECT_FLOAT_EQ(Rect(fill).anchorMax.x, 0.3f);

  Canvas& canvas = root.AddComponent<Canvas>();
  Load(canvas, {{"sortingOrder", 7}, {"overrideSorting", true}}, root);
  EXPECT_EQ(canvas.sortingOrder(), 7);
  EXPECT_TRUE(canvas.overrideSorting());

  // An unknown alignment, a malformed colour and a name that is not in the tree all throw; none
  // falls back to a default.
  EXPECT_THROW(Load(text, {{"alignment", "sideways"}}, root), PrefabError);
  EXPECT_THROW(Load(image, {{"color", "not a colour"}}, root), PrefabError);
  EXPECT_THROW(Load(slider, {{"fill", "nowhere"}}, root), PrefabError);
}

// Stands in for a game component that a prefab can send messages to: the table ties the name "Hit"
// to the method, and got records the arguments in order of arrival.
class Receiver : public Component {
 public:
  const ReceiverTable& Receivers() const override {
    // Static because the table is returned by reference and has to outlive the call. It can be
    // shared between instances since it holds member pointers, not objects.
    static const ReceiverTable table{On("Hit", &Receiver::Hit)};
    return table;
  }
  void Hit(float value) { got.push_back(value); }
  std::vector<float> got;
};

TEST_F(WidgetTest, ButtonMessagesFromThePrefabAreSentOnClick) {
  GameObject& root = MakeUi("root", nullptr);
  Receiver& receiver = root.AddComponent<Receiver>();
  GameObject& node = MakeUi("button", &root.transform());
  Button& button = node.AddComponent<Button>();
  // The braces make onClick an array holding one object: a list whose elements are all pairs
  // starting with a string becomes an object, and the list around it an array.
  Load(button, {{"interactable", true}, {"onClick", {{{"target", ""}, {"method", "Hit"}, {"arg", 2.5}}}}}, root);
  button.Click();
  EXPECT_EQ(receiver.got, (std::vector<float>{2.5f}));
}

// Gives each test an asset root with one 6 x 4 PNG in a known colour. The root is shared by the
// whole process, so it is saved before the change and restored in TearDown.
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = Resources::Root();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("tapbrawl-sprite-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "ui/atlas/icon");
    Resources::SetRoot(dir);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 200, 0, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (dir / "ui/atlas/icon/coin.png").c_str()), 0);
    SDL_FreeSurface(surface);
  }
  void TearDown() override {
    Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path previousRoot;
  std::filesystem::path dir;
  test::UiWorld world;
};

TEST_F(SpriteTest, LoadReadsTheSizeAndDecodesThePixelsOnlyWhenAsked) {
  // The counters belong to the class and may already have counted in earlier tests, so the checks
  // compare with the values at the start.
  const int loadsBefore = Sprite::LoadCount();
  const int decodesBefore = Sprite::DecodeCount();
  auto sprite = Sprite::Load("ui/atlas/icon/coin");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 6);
  EXPECT_EQ(sprite->height(), 4);
  EXPECT_EQ(Sprite::LoadCount(), loadsBefore + 1);
  EXPECT_EQ(Sprite::DecodeCount(), decodesBefore);
  const std::vector<std::uint8_t> pixels = sprite->DecodePixels();
  // Four bytes per pixel, red first and alpha last: 6 * 4 * 4 = 96 bytes.
  ASSERT_EQ(pixels.size(), 6u * 4u * 4u);
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 200);
  EXPECT_EQ(pixels[3], 255);
  EXPECT_EQ(Sprite::DecodeCount(), decodesBefore + 1);
  EXPECT_EQ(Sprite::Load("ui/atlas/icon/missing"), nullptr);
  EXPECT_EQ(Sprite::Load(""), nullptr);
}

// The bytes of a file with the coin's first `keep` bytes, the rest replaced by `tail`.
std::string Mangled(const std::filesystem::path& png, std::size_t keep, const std::string& tail) {
  std::ifstream in(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.substr(0, keep) + tail;
}

TEST_F(SpriteTest, AFileThatIsNoPngGivesNothingAndOneBrokenInsideDecodesTransparent) {
  const std::filesystem::path coin = dir / "ui/atlas/icon/coin.png";
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;  // the header holds: a sprite of the stated size that fails to decode
  };
  // A PNG opens with 8 signature bytes, then the header chunk: 4 of length, 4 of type, 13 of data
  // and 4 of checksum. Keeping 16 bytes stops just before the header's data, which is then
  // overwritten; keeping 33 leaves the header whole and spoils what follows.
  const Case cases[] = {
      {"empty", "", false},
      {"text", "just some words, not a picture at all", false},
      {"signature only", Mangled(coin, 8, ""), false},
      {"header damaged", Mangled(coin, 16, std::string(13, '\xff')), false},
      {"data cut short", Mangled(coin, 33, "IDAT garbage"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index is the distance of c from the start of the array, so c has to be a reference and
    // not a copy. It gives each case a file name of its own.
    const std::string name = std::string("ui/atlas/icon/broken_") + std::to_string(&c - cases);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load reads them.
    std::ofstream(dir / (name + ".png"), std::ios::binary) << c.bytes;
    Log::Capture capture;
    auto sprite = Sprite::Load(name);
    if (!c.loads) {
      EXPECT_EQ(sprite, nullptr);
      EXPECT_TRUE(capture.Contains("Sprite: cannot read"));
      continue;
    }
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width(), 6);
    // Loading looks no further than the header, so the damage goes unreported until the pixels are
    // decoded.
    EXPECT_FALSE(capture.Contains("Sprite:"));
    const std::vector<std::uint8_t> pixels = sprite->DecodePixels();
    // A failed decode still returns a buffer of the full stated size, filled with zeros, so a
    // caller can use it without checking its length.
    EXPECT_EQ(pixels, std::vector<std::uint8_t>(6u * 4u * 4u, 0));
    EXPECT_TRUE(capture.Contains("Sprite: cannot read"));
  }
}

TEST_F(SpriteTest, AnImageLoadsItsSpriteFieldAndSizesToIt) {
  GameObject& node = MakeUi("coin", nullptr);
  Image& image = node.AddComponent<Image>();
  image.Load(Fields(nlohmann::json{{"sprite", "ui/atlas/icon/coin"}, {"nativeSize", true}}, node, "test"));
  ASSERT_TRUE(image.sprite());
  // The node starts at the 100 px default of MakeUi; nativeSize brings it to the width of the
  // picture.
  EXPECT_FLOAT_EQ(Rect(node).rectSize().x, 6.0f);

  Log::Capture capture;
  GameObject& other = MakeUi("other", nullptr);
  Image& missing = other.AddComponent<Image>();
  // Unlike a slider's missing fill, a missing sprite does not throw: the image stays without one
  // and the log names the path.
  missing.Load(Fields(nlohmann::json{{"sprite", "ui/atlas/icon/nothing"}}, other, "test"));
  EXPECT_FALSE(missing.sprite());
  EXPECT_TRUE(capture.Contains("ui/atlas/icon/nothing"));
}

}  // namespace
}  // namespace engine
