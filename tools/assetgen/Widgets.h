#pragma once

// Pieces of UI chrome shared by many sprites: the glossy button plate, the "watch a video"
// badge, the title ribbon, panel frames and star shapes.

#include <vector>

#include "Canvas.h"

namespace assetgen {

// Four tones of one hue, from the highlight down to the outline.
struct Palette {
  Color light, base, dark, outline;
};

namespace palettes {
inline constexpr Palette kOrange{Hex(0xFFC24A), Hex(0xFF8A00), Hex(0xC85A00), Hex(0x6B2A00)};
inline constexpr Palette kGreen{Hex(0x9BF06A), Hex(0x34BC3A), Hex(0x1F8228), Hex(0x0E4A16)};
inline constexpr Palette kBlue{Hex(0x86DCFF), Hex(0x2E8CF0), Hex(0x1C5CB0), Hex(0x0C2B5E)};
inline constexpr Palette kPurple{Hex(0xE8A6FF), Hex(0xA848E8), Hex(0x7424B0), Hex(0x3A0E5E)};
inline constexpr Palette kRed{Hex(0xFF8F7E), Hex(0xE8382E), Hex(0xA81E1E), Hex(0x560A0A)};
inline constexpr Palette kYellow{Hex(0xFFF48A), Hex(0xFFC61A), Hex(0xD08E00), Hex(0x5E3800)};
inline constexpr Palette kGrey{Hex(0xD8DEE6), Hex(0x8C97A6), Hex(0x5E6876), Hex(0x232A33)};
}  // namespace palettes

// Draws a raised, rounded, outlined button filling `area` (shadow included) and returns the
// rectangle of its face, where the label goes.
Rect DrawButtonPlate(Canvas& canvas, Rect area, const Palette& palette);

// The white rounded square with a play triangle that marks "this costs a video".
void DrawVideoBadge(Canvas& canvas, float cx, float cy, float size, Color triangle);

// A banner with folded swallow-tail ends, for result titles; returns the band's rectangle.
Rect DrawRibbon(Canvas& canvas, Rect area, const Palette& palette);

// Points of an n-pointed star (outer and inner radius), first point straight up.
std::vector<Point> StarPoints(float cx, float cy, float outer, float inner, int points, float rotationDeg = 0);

// Radiating wedges around a centre, the "burst" behind celebrations.
void DrawRays(Canvas& canvas, Point centre, float radius, int count, Color color, float widthShare = 0.5f);

}  // namespace assetgen
