#pragma once

// Small sound-synthesis kit: oscillators, envelopes, a seeded noise source, biquad filters and
// a few reusable voices (a pitch-dropping thump, filtered noise bursts, bells). Everything is
// deterministic, so a rebuild reproduces the same files bit for bit.

#include <cstdint>
#include <vector>

#include "Wav.h"

namespace assetgen {

using Buffer = std::vector<float>;

inline constexpr float kTau = 6.28318530718f;

int SamplesFor(float seconds);
Buffer Silence(float seconds);

// xorshift32: tiny, fast and the same on every platform (std distributions are not).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float Uniform();  // 0..1
  float Bipolar();  // -1..1
 private:
  std::uint32_t state_;
};

// Robert Bristow-Johnson's biquad: one filter section, retunable while running (sweeps).
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };
  Biquad(Type type, float frequency, float q) { Set(type, frequency, q); }
  void Set(Type type, float frequency, float q);
  float Process(float x);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Oscillators take the phase in cycles (any real number) and return -1..1 (a square of duty d
// returns its two levels moved by its mean, so it stays free of DC).
float Sine(float phase);
float Saw(float phase);
float Square(float phase, float duty = 0.5f);
float Triangle(float phase);

// Envelopes of time t in seconds: a linear attack into an exponential decay with time constant
// `tau` (what struck and plucked things do).
float AttackDecay(float t, float attack, float tau);
// A held note: attack, then `sustain` level until `length`, then a release of `release` seconds.
float HeldNote(float t, float attack, float length, float release, float sustain = 1.0f);

float NoteFrequency(int midiNote);

void MixInto(Buffer& destination, const Buffer& source, std::size_t offset, float gain = 1.0f);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
void Normalize(Buffer& b, float peak);
// tanh saturation: makes hits denser and louder without hard clipping.
void Saturate(Buffer& b, float drive);
// Short fades at both ends so no sound starts or stops with a click.
void FadeEdges(Buffer& b, float fadeIn, float fadeOut);

// A sine whose pitch glides exponentially from f0 to f1: the body of kicks and punches.
Buffer Thump(float seconds, float f0, float f1, float glideTau, float decayTau);
// Filtered noise with an attack-decay envelope: snares, hats, impacts, claps.
Buffer NoiseBurst(Rng& rng, float seconds, Biquad::Type type, float frequency, float q, float attack, float decayTau);
// A struck bell or chime: partials at `ratios` of `frequency`, higher ones dying faster.
Buffer Bell(float frequency, float seconds, const std::vector<float>& ratios, float decayTau);
// A simple room: a few feedback combs and all-passes; returns dry + `wet` reverb, with a tail.
Buffer Reverb(const Buffer& dry, float wet, float tailSeconds);

}  // namespace assetgen
