#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A UI label: UTF-8 text in the CJK UI font (Font), coloured by the
// Graphic colour and by rich-text tags (RichText), wrapped to the rectangle's
// width and aligned in it. Text that does not fit runs over the rectangle.
//
// Prefab fields: "text" (default ""), "fontSize" (reference pixels, default
// 28), "alignment" ("UpperLeft"…"LowerRight" as in Unity, or "top-left",
// "middle-center", "center", "left", "bottom-right"…; default
// "UpperLeft"), "color", "wrap" (default true), "richText" (default true),
// "lineSpacing" (default 1), "bold" (default false), "balanced" (default
// false), "raycastTarget",
// "outlineColor" (default opaque black), "outlineWidth" (reference pixels,
// default 0: no outline), "shadowColor" (default black at half alpha),
// "shadowOffset" ([x, y] reference pixels, y up; default none).
// Like the font size, outline width and shadow offset are in the text's
// own units, so they scale with the node.
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  // Copies into the kept text, whose room is reused.
  void text(std::string_view value);
  int fontSize() const { return fontSize_; }
  void fontSize(int value);
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor value) { alignment_ = value; }
  // Wrap lines at the rectangle's width (otherwise only at '\n').
  bool wrap() const { return wrap_; }
  void wrap(bool value);
  bool richText() const { return richText_; }
  void richText(bool value);
  float lineSpacing() const { return lineSpacing_; }
  void lineSpacing(float value);
  bool bold() const { return bold_; }
  void bold(bool value);
  // Wrapped lines come out even: the text wraps at the narrowest width that
  // keeps the line count the rectangle gives, so no word stands alone on
  // the last line.
  bool balanced() const { return balanced_; }
  void balanced(bool value);

  // A rim of `outlineWidth` around every glyph, drawn behind the fill.
  const glm::vec4& outlineColor() const { return outlineColor_; }
  void outlineColor(const glm::vec4& value) { outlineColor_ = value; }
  float outlineWidth() const { return outlineWidth_; }
  // Negative widths count as 0 (no outline).
  void outlineWidth(float value);
  // A copy of the text (with its outline) drawn behind it, `shadowOffset` away.
  const glm::vec4& shadowColor() const { return shadowColor_; }
  void shadowColor(const glm::vec4& value) { shadowColor_ = value; }
  glm::vec2 shadowOffset() const { return shadowOffset_; }
  void shadowOffset(glm::vec2 value) { shadowOffset_ = value; }
  // Whether an outline or a shadow would leave any ink.
  bool hasOutline() const { return outlineWidth_ > 0.0f && outlineColor_.a > 0.0f; }
  bool hasShadow() const { return shadowOffset_ != glm::vec2(0.0f) && shadowColor_.a > 0.0f; }

  // Height of the wrapped lines at the current rectangle width, from the
  // font's real line skip: lines × lineSkip × lineSpacing (0 when empty).
  float preferredHeight() const;
  // Width of the widest line without wrapping.
  float preferredWidth() const;
  // Where the laid-out lines lie on the canvas: as wide as the widest line
  // and as tall as the lines, placed in the rectangle as the alignment puts
  // them (the bounding box when rotated).
  RectTransform::CanvasRect InkRect() const;
  // The lines at the rectangle's width, in reference pixels (cached).
  const TextLayout& Layout() const;
  // The lines for a rectangle `rectWidth` wide (wrapping as set), sharing
  // the cache; the renderer, which knows the width, uses this.
  const TextLayout& LayoutForRect(float rectWidth) const;
  // A fresh layout for a wrap width (infinity: no wrapping).
  TextLayout LayoutFor(float wrapWidth) const;

  // Reads an alignment name (see above); nothing for an unknown one.
  static std::optional<TextAnchor> ParseAlignment(std::string_view name);

  void Load(const Fields& fields) override;

 private:
  float WrapWidth() const;
  // The narrowest wrap width, at most `width`, that keeps the line count of `width`.
  float BalancedWidth(float width) const;
  // Lays the text out for a wrap width into `into`, reusing its room.
  void LayOut(float wrapWidth, TextLayout& into) const;
  // How many lines the text takes at a wrap width.
  std::size_t LinesAt(float wrapWidth) const;
  // The outline and shadow fields.
  void LoadEffects(const Fields& fields);

  std::string text_;
  int fontSize_ = 28;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  bool richText_ = true;
  float lineSpacing_ = 1.0f;
  bool bold_ = false;
  bool balanced_ = false;
  glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth_ = 0.0f;
  glm::vec4 shadowColor_{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 shadowOffset_{0.0f};

  mutable TextLayout layout_;
  mutable TextLayout trial_;  // the layouts tried while balancing or measuring, rebuilt in place
  mutable bool layoutValid_ = false;
  mutable float layoutWidth_ = 0.0f;
};

}  // namespace engine
