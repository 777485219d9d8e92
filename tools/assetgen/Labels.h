#pragma once

// Sprites whose main content is a word: buttons, result titles, grade stamps, hints and
// notices. Each takes the text to draw, so one drawer serves the Chinese and English sprite.

#include <string_view>

#include "Canvas.h"
#include "Text.h"
#include "Widgets.h"

namespace assetgen {

// A glossy button; `videoBadge` puts the play badge before the label.
Canvas DrawButton(TextRenderer& text, std::string_view label, const Palette& palette, int width, int height,
                  bool videoBadge);

// A result headline on a ribbon ("you win" in gold on red, "you lose" in grey).
Canvas DrawTitle(TextRenderer& text, std::string_view label, bool victory, int width, int height);

enum class Grade { Ordinary, Excellent, Perfect };
// The stamp shown over the gauge after a tap; stronger grades get warmer colours and a burst.
Canvas DrawGrade(TextRenderer& text, std::string_view label, Grade grade, int width, int height);

// Free-standing outlined text, e.g. the "tap the screen" hint of the tutorial.
Canvas DrawHint(TextRenderer& text, std::string_view label, int width, int height);

// A dark rounded card with a crossed-out screen and a message: "no video right now".
Canvas DrawNotice(TextRenderer& text, std::string_view label, int width, int height);

// The "VS" emblem between the two fighters.
Canvas DrawVersus(TextRenderer& text, std::string_view label, int width, int height);

}  // namespace assetgen
