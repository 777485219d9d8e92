/*
 * Makes and shapes mono float buffers at kSampleRate. The voices start from Silence and fill it
 * sample by sample with an oscillator or noise times an envelope; mixing and shaping work in
 * place, while Reverb returns a new, longer buffer. The only state that lasts between calls sits
 * in Rng and Biquad objects, so results repeat when the seed is the same and the calls drawing
 * from it keep their order.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

int SamplesFor(float seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

Buffer Silence(float seconds) { return Buffer(static_cast<std::size_t>(SamplesFor(seconds)), 0.0f); }

float Rng::Uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1. Seed 1 steps
  // to state 270369, and 270369 >> 8 is 1056, giving about 0.000063.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float Rng::Bipolar() { return Uniform() * 2.0f - 1.0f; }

void Biquad::Set(Type type, float frequency, float q) {
  // Keeps w0 between 0 and pi, where alpha is positive for a positive q. The sample history is
  // left alone, so retuning mid-sound carries on from the last output.
  frequency = std::clamp(frequency, 10.0f, kSampleRate * 0.45f);
  const float w0 = kTau * frequency / kSampleRate;
  const float cs = std::cos(w0), alpha = std::sin(w0) / (2.0f * q);
  float b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case Type::LowPass:
      b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2;
      break;
    case Type::HighPass:
      b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2;
      break;
    case Type::BandPass:  // constant 0 dB peak gain
      b0 = alpha, b1 = 0, b2 = -alpha;
      break;
  }
  const float a0 = 1 + alpha;
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
  a1_ = -2 * cs / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return y;
}

float Sine(float phase) { return std::sin(kTau * phase); }

float Saw(float phase) { return 2.0f * (phase - std::floor(phase)) - 1.0f; }

float Square(float phase, float duty) {
  // Shifted by the pulse's mean so narrow pulses add no DC offset to the mix.
  const float level = phase - std::floor(phase) < duty ? 1.0f : -1.0f;
  // Duty 0.25 has mean -0.5, so the levels become 1.5 and -0.5.
  return level - (2.0f * duty - 1.0f);
}

float Triangle(float phase) {
  const float p = phase - std::floor(phase);
  return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
}

float AttackDecay(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

float HeldNote(float t, float attack, float length, float release, float sustain) {
  if (t < 0) return 0;
  if (t < attack) return t / attack * sustain;
  if (t < length) return sustain;
  // `length` counts from the note's start, attack included. With length 0.5 and release 0.2, t =
  // 0.6 gives half of `sustain`, and t past 0.7 gives 0.
  return std::max(0.0f, sustain * (1.0f - (t - length) / release));
}

float NoteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

void MixInto(Buffer& destination, const Buffer& source, std::size_t offset, float gain) {
  if (destination.size() < offset + source.size()) destination.resize(offset + source.size(), 0.0f);
  for (std::size_t i = 0; i < source.size(); ++i) destination[offset + i] += source[i] * gain;
}

float Peak(const Buffer& b) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::abs(s));
  return peak;
}

float Rms(const Buffer& b) {
  if (b.empty()) return 0;
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / b.size()));
}

void Normalize(Buffer& b, float peak) {
  const float current = Peak(b);
  if (current <= 0) return;
  for (float& s : b) s *= peak / current;
}

void Saturate(Buffer& b, float drive) {
  // Scales full level back to itself: with drive 2, an input of 1 stays 1 while 0.5 rises to about
  // 0.79. `drive` must not be 0.
  const float norm = 1.0f / std::tanh(drive);
  for (float& s : b) s = std::tanh(s * drive) * norm;
}

void FadeEdges(Buffer& b, float fadeIn, float fadeOut) {
  const std::size_t in = std::min(b.size(), static_cast<std::size_t>(SamplesFor(fadeIn)));
  const std::size_t out = std::min(b.size(), static_cast<std::size_t>(SamplesFor(fadeOut)));
  for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

Buffer Thump(float seconds, float f0, float f1, float glideTau, float decayTau) {
  Buffer b = Silence(seconds);
  float phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float f = f1 + (f0 - f1) * std::exp(-t / glideTau);
    // Adds up the phase instead of using f * t, which would give the wrong pitch while f is still
    // gliding.
    phase += f / kSampleRate;
    b[i] = Sine(phase) * AttackDecay(t, 0.002f, decayTau);
  }
  return b;
}

Buffer NoiseBurst(Rng& rng, float seconds, Biquad::Type type, float frequency, float q, float attack, float decayTau) {
  Buffer b = Silence(seconds);
  Biquad filter(type, frequency, q);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Takes one random number per sample, so changing a burst's length shifts the noise of later
    // sounds that share `rng`.
    b[i] = filter.Process(rng.Bipolar()) * AttackDecay(t, attack, decayTau);
  }
  return b;
}

Buffer Bell(float frequency, float seconds, const std::vector<float>& ratios, float decayTau) {
  Buffer b = Silence(seconds);
  for (std::size_t p = 0; p < ratios.size(); ++p) {
    const float f = frequency * ratios[p];
    // Partials too near half the sample rate are dropped, since those beyond it would fold back as
    // false tones.
    if (f > kSampleRate * 0.45f) continue;
    const float tau = decayTau / (1.0f + 0.6f * p);
    const float gain = 1.0f / (1.0f + p);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      b[i] += gain * Sine(f * t) * AttackDecay(t, 0.002f, tau);
    }
  }
  return b;
}

Buffer Reverb(const Buffer& dry, float wet, float tailSeconds) {
  // Mutually prime delays keep the echoes from lining up into a metallic ring.
  const int combDelays[] = {1557, 1617, 1491, 1422};
  const int allpassDelays[] = {225, 556};
  Buffer out = dry;
  out.resize(dry.size() + static_cast<std::size_t>(SamplesFor(tailSeconds)), 0.0f);
  Buffer wetSignal(out.size(), 0.0f);
  for (int delay : combDelays) {
    Buffer line(static_cast<std::size_t>(delay), 0.0f);
    float damp = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float in = i < dry.size() ? dry[i] : 0.0f;
      // The slot holds what was written `delay` samples ago, so it must be read before it is
      // overwritten below.
      const float delayed = line[i % delay];
      damp = delayed * 0.7f + damp * 0.3f;  // darker echoes, like a real room
      // A feedback factor below 1 makes the echoes die away: after three rounds at most about 0.47
      // is left.
      line[i % delay] = in + damp * 0.78f;
      wetSignal[i] += delayed * 0.25f;
    }
  }
  // These run one after the other on the summed echoes, unlike the combs above, which each read
  // the dry sound and are added together.
  for (int delay : allpassDelays) {
    Buffer line(static_cast<std::size_t>(delay), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float delayed = line[i % delay];
      const float in = wetSignal[i];
      line[i % delay] = in + delayed * 0.5f;
      wetSignal[i] = delayed - in * 0.5f;
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += wetSignal[i] * wet;
  return out;
}

}  // namespace assetgen
