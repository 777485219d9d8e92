#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace assetgen {

// One sound the game plays by name (folder "audio"), mono at kSampleRate.
struct SoundSpec {
  std::string name;
  std::string description;
  bool loops;  // the background track; every other sound is a one-shot effect
  std::function<Buffer()> render;
};

const std::vector<SoundSpec>& SoundTable();

// The effects, one function each so they can be rendered (and heard) one at a time.
Buffer RenderFightStartGong();
Buffer RenderPointerClick();
Buffer RenderUpgradeChime();
Buffer RenderHeavyPunch();
Buffer RenderLightPunch();
Buffer RenderMissWhoosh();
Buffer RenderBodyFall();
Buffer RenderKnockFlying();
Buffer RenderCrowdCheer();
Buffer RenderDefeatSting();
Buffer RenderCoinJingle();

}  // namespace assetgen
