#pragma once

#include <cstddef>

#include "Synth.h"

namespace assetgen {

// The background track: 8 bars at 128 beats per minute in A minor (Am F C G Am F G E),
// exactly 15 seconds, made to be played on a loop.
inline constexpr float kMusicBpm = 128.0f;
inline constexpr int kMusicBars = 8;

std::size_t BackgroundLoopLength();
Buffer RenderBackgroundLoop();

// The arrangement played `passes` times back to back, as one continuous performance: no
// wrapping and no mastering, with the last notes' tails running past the end.
Buffer RenderArrangement(int passes);

// The final touch (gentle saturation, then level). It works sample by sample with no memory,
// because a filter or reverb applied to the wrapped loop would ring across the seam.
void MasterBackground(Buffer& mix);

// Folds everything past `loopLength` back onto the start, so notes still ringing at the end of
// the loop carry on into its beginning, as they would when the loop repeats; the result is
// exactly `loopLength` long and plays seamlessly.
void WrapTail(Buffer& rendered, std::size_t loopLength);

}  // namespace assetgen
