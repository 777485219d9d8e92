#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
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
// "lineSpacing" (default 1), "bold" (default false), "raycastTarget".
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void text(std::string value);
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

  // Height of the wrapped lines at the current rectangle width, from the
  // font's real line skip: lines × lineSkip × lineSpacing (0 when empty).
  float preferredHeight() const;
  // Width of the widest line without wrapping.
  float preferredWidth() const;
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

  std::string text_;
  int fontSize_ = 28;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  bool richText_ = true;
  float lineSpacing_ = 1.0f;
  bool bold_ = false;

  mutable TextLayout layout_;
  mutable bool layoutValid_ = false;
  mutable float layoutWidth_ = 0.0f;
};

}  // namespace engine
