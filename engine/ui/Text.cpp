/*
 * Keeps a label's text settings and turns them into laid-out lines only when someone asks for
 * them. Setters that change the lines clear `layoutValid_`, and the next `LayoutForRect` rebuilds
 * `layout_` for the width it is given. Measuring and balancing work in `trial_` instead, so they
 * leave the cached lines alone. Both are changed from const methods, so a reference returned by
 * `Layout` holds new lines after a later rebuild.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiColor.h"

namespace engine {

void Text::text(std::string_view value) {
  // Setting the same text again keeps the cached lines.
  if (value == text_) return;
  text_.assign(value);
  layoutValid_ = false;
}

void Text::fontSize(int value) {
  // Clamped before the comparison, so asking for 0 when the size is already 1 changes nothing.
  value = std::max(1, value);
  if (value == fontSize_) return;
  fontSize_ = value;
  layoutValid_ = false;
}

void Text::wrap(bool value) {
  wrap_ = value;
  layoutValid_ = false;
}

void Text::richText(bool value) {
  richText_ = value;
  layoutValid_ = false;
}

void Text::lineSpacing(float value) {
  lineSpacing_ = value;
  layoutValid_ = false;
}

void Text::bold(bool value) {
  bold_ = value;
  layoutValid_ = false;
}

void Text::balanced(bool value) {
  balanced_ = value;
  layoutValid_ = false;
}

// NaN and infinity also become 0. The cached lines stay valid because the outline width is not
// among the layout's inputs.
void Text::outlineWidth(float value) { outlineWidth_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f; }

float Text::WrapWidth() const {
  if (!wrap_) return std::numeric_limits<float>::infinity();
  const RectTransform* rect = rectTransform();
  // Without a rectangle there is no edge to wrap at, so the text runs on as if wrapping were off.
  return rect ? rect->rectSize().x : std::numeric_limits<float>::infinity();
}

TextLayout Text::LayoutFor(float wrapWidth) const {
  TextLayout layout;
  LayOut(wrapWidth, layout);
  return layout;
}

void Text::LayOut(float wrapWidth, TextLayout& into) const {
  // The local pointer keeps the font alive while `Rebuild` uses it raw. With no font, `Rebuild`
  // estimates the glyph sizes from `fontSize_`.
  std::shared_ptr<const Font> font = Font::Get(fontSize_, bold_);
  TextLayout::Options options;
  options.wrapWidth = wrapWidth;
  options.lineSpacing = lineSpacing_;
  options.richText = richText_;
  into.Rebuild(text_, font.get(), fontSize_, options);
}

std::size_t Text::LinesAt(float wrapWidth) const {
  LayOut(wrapWidth, trial_);
  return trial_.lines().size();
}

const TextLayout& Text::Layout() const { return LayoutForRect(WrapWidth()); }

float Text::BalancedWidth(float width) const {
  const std::size_t lines = LinesAt(width);
  if (lines <= 1) return width;
  // Lines only multiply as the width shrinks, and at width / lines the text
  // no longer fits in as many: halve the interval between down to a pixel.
  float fits = width, tooNarrow = width / static_cast<float>(lines);
  // For example, a text that takes 2 lines at width 300 and needs at least 200 for them starts
  // with 150 to 300. It tries 225 (fits), 187.5 (too narrow), 206.25 (fits) and so on, and ends
  // with 201 after rounding up. Each try is a full layout into `trial_`.
  while (fits - tooNarrow > 1.0f) {
    const float middle = (fits + tooNarrow) * 0.5f;
    (LinesAt(middle) <= lines ? fits : tooNarrow) = middle;
  }
  // Rounding up could pass a fractional rectangle width, such as 100.4 becoming 101, so the result
  // is capped at `width`.
  return std::min(width, std::ceil(fits));
}

const TextLayout& Text::LayoutForRect(float rectWidth) const {
  const float width = wrap_ ? rectWidth : std::numeric_limits<float>::infinity();
  // The remembered width is the one asked for, not the narrower balanced one. Otherwise balanced
  // text would search again on each call.
  if (!layoutValid_ || width != layoutWidth_) {
    LayOut(balanced_ && std::isfinite(width) ? BalancedWidth(width) : width, layout_);
    layoutWidth_ = width;
    layoutValid_ = true;
  }
  return layout_;
}

float Text::preferredHeight() const { return Layout().height(); }

RectTransform::CanvasRect Text::InkRect() const {
  const RectTransform* rect = rectTransform();
  if (!rect) return {};
  const RectTransform::CanvasRect box = rect->WorldRect();
  const glm::vec2 own = rect->rectSize();
  // Converts the text's own units to canvas units. An axis without size gets scale 1, which avoids
  // dividing by zero.
  const glm::vec2 scale(own.x > 0.0f ? box.size.x / own.x : 1.0f, own.y > 0.0f ? box.size.y / own.y : 1.0f);
  const TextLayout& layout = Layout();
  const glm::vec2 ink = glm::vec2(layout.width(), layout.height()) * scale;
  // Relies on the order of `TextAnchor`, three per row. `MiddleRight` is 5, which gives column 2
  // and row 1.
  const int anchor = static_cast<int>(alignment_);
  const int column = anchor % 3, row = anchor / 3;  // left/center/right, upper/middle/lower
  // Column 0, 1 or 2 moves the ink by none, half or all of the free width. When the ink is wider
  // than the box the free width is negative, so centred text sticks out equally on both sides.
  const float x = box.min.x + (box.size.x - ink.x) * 0.5f * static_cast<float>(column);
  // Canvas y grows upwards, so the upper row takes all the free height and the lower row none.
  const float y = box.min.y + (box.size.y - ink.y) * 0.5f * static_cast<float>(2 - row);
  return {{x, y}, ink};
}

float Text::preferredWidth() const {
  // Ignores `wrap_`, though each '\n' still starts a new line.
  LayOut(std::numeric_limits<float>::infinity(), trial_);
  return trial_.width();
}

std::optional<TextAnchor> Text::ParseAlignment(std::string_view name) {
  std::string key;
  for (char c : name) {
    // Separators and case do not count: "top-left", "Top_Left" and "topleft" all give the key
    // "topleft".
    if (c == '-' || c == '_' || c == ' ') continue;
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  struct Entry {
    const char* name;
    TextAnchor anchor;
  };
  // A name for one axis alone centres the other: "top" is `UpperCenter` and "left" is
  // `MiddleLeft`.
  static const Entry kNames[] = {
      {"upperleft", TextAnchor::UpperLeft},       {"topleft", TextAnchor::UpperLeft},
      {"uppercenter", TextAnchor::UpperCenter},   {"topcenter", TextAnchor::UpperCenter},
      {"top", TextAnchor::UpperCenter},           {"upperright", TextAnchor::UpperRight},
      {"topright", TextAnchor::UpperRight},       {"middleleft", TextAnchor::MiddleLeft},
      {"centerleft", TextAnchor::MiddleLeft},     {"left", TextAnchor::MiddleLeft},
      {"middlecenter", TextAnchor::MiddleCenter}, {"center", TextAnchor::MiddleCenter},
      {"middle", TextAnchor::MiddleCenter},       {"centercenter", TextAnchor::MiddleCenter},
      {"middleright", TextAnchor::MiddleRight},   {"centerright", TextAnchor::MiddleRight},
      {"right", TextAnchor::MiddleRight},         {"lowerleft", TextAnchor::LowerLeft},
      {"bottomleft", TextAnchor::LowerLeft},      {"lowercenter", TextAnchor::LowerCenter},
      {"bottomcenter", TextAnchor::LowerCenter},  {"bottom", TextAnchor::LowerCenter},
      {"lowerright", TextAnchor::LowerRight},     {"bottomright", TextAnchor::LowerRight},
  };
  for (const Entry& entry : kNames) {
    if (key == entry.name) return entry.anchor;
  }
  return std::nullopt;
}

void Text::Load(const Fields& fields) {
  Graphic::Load(fields);
  // Current values serve as defaults, so an absent field keeps what the label has. Going through
  // the setters drops the cached lines where needed.
  text(fields.String("text", text_));
  fontSize(static_cast<int>(std::lround(fields.Float("fontSize", static_cast<float>(fontSize_)))));
  if (fields.Has("alignment")) {
    auto anchor = ParseAlignment(fields.String("alignment"));
    // `Fail` must not return here, since the next line reads the anchor.
    if (!anchor) fields.Fail("alignment", "expected an alignment such as \"MiddleCenter\" or \"top-left\"");
    alignment_ = *anchor;
  }
  wrap(fields.Bool("wrap", wrap_));
  richText(fields.Bool("richText", richText_));
  lineSpacing(fields.Float("lineSpacing", lineSpacing_));
  bold(fields.Bool("bold", bold_));
  balanced(fields.Bool("balanced", balanced_));
  LoadEffects(fields);
}

void Text::LoadEffects(const Fields& fields) {
  outlineColor_ = UiColor::Read(fields, "outlineColor", outlineColor_);
  const float width = fields.Float("outlineWidth", outlineWidth_);
  // Stricter than the setter, which quietly turns such widths into 0: a prefab with a bad width is
  // reported.
  if (!std::isfinite(width) || width < 0.0f) fields.Fail("outlineWidth", "expected a width >= 0 (0: no outline)");
  outlineWidth_ = width;
  shadowColor_ = UiColor::Read(fields, "shadowColor", shadowColor_);
  const glm::vec2 offset = fields.Vec2("shadowOffset", shadowOffset_);
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) fields.Fail("shadowOffset", "expected finite numbers");
  shadowOffset_ = offset;
}

}  // namespace engine
