#pragma once

// Pictorial sprites: coins, the video sign, bars, the gauge, the tutorial hand and the
// pictures of the side panels. Sizes are in pixels of the 720 x 1280 reference screen.

#include <string_view>

#include "Canvas.h"
#include "Text.h"

namespace assetgen {

// A gold coin with `glyph` stamped in its middle.
Canvas DrawCoin(TextRenderer& text, std::string_view glyph, int size);
// The video sign shown instead of the coin when a level can only be had for a video.
Canvas DrawVideoIcon(int size);
Canvas DrawSpeaker(int size, bool on);
Canvas DrawUpArrow(int width, int height);
Canvas DrawLevelUpBurst(int size);
Canvas DrawHeart(int size, bool withPlus);
Canvas DrawFist(int size, bool flaming);
Canvas DrawBlankPlate(int width, int height);
// Hit-point and progress bars: the empty track and the fills drawn over it.
Canvas DrawBarTrack(int width, int height);
Canvas DrawBarFill(int width, int height, Color top, Color bottom);
Canvas DrawSpeechBubble(int width, int height);
Canvas DrawSpeechTail(int width, int height);
Canvas DrawBossBadge(int size);
// A crate hanging from a parachute: the gift icon and the airdrop panel's swinging picture.
Canvas DrawAirdrop(int width, int height);
Canvas DrawCloseButton(int size);
Canvas DrawCrown(int width, int height, bool gold);
Canvas DrawBurst(int size, bool victory);
// The semicircular power gauge and its needle; see Icons.cpp for the geometry they share.
Canvas DrawGauge(int width, int height);
Canvas DrawGaugeNeedle(int width, int height);
Canvas DrawPointingHand(int size);
Canvas DrawGuideArrow(int width, int height);
Canvas DrawHighlightFrame(int size);
Canvas DrawPanelFrame(int size);
// The result panel's pieces: the band the track of heads stands on, the ring round the head
// of the level just fought, and the pair of gloves shown where no boss's face is.
Canvas DrawTrackBand(int width, int height);
Canvas DrawCurrentRing(int size);
Canvas DrawGlovePair(int size);
// A side panel's card and the ribbon its title is written on, drawn at their own size.
Canvas DrawPanelCard(int width, int height);
Canvas DrawTitleRibbon(int width, int height);
// The front page of the intro panel, with `masthead` as the paper's name.
Canvas DrawNewspaper(TextRenderer& text, std::string_view masthead, int width, int height);

// Geometry of the gauge and needle, shared with the tests and the UI layout: the needle turns
// about the pivot; turned by 0 it points at the start of the arc (kGaugeStartDeg, measured
// counter-clockwise from the right), and the arc runs clockwise over kGaugeSweepDeg.
inline constexpr float kGaugeStartDeg = 143.5f;
inline constexpr float kGaugeSweepDeg = 108.0f;
// The needle picture points straight up; the layout turns it by this much about its pivot so
// that it points at the start of the arc.
inline constexpr float kNeedleBaseTurnDeg = kGaugeStartDeg - 90.0f;

}  // namespace assetgen
