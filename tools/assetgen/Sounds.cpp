#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Music.h"

namespace assetgen {
namespace {

using Type = Biquad::Type;

std::size_t At(float seconds) { return static_cast<std::size_t>(SamplesFor(seconds)); }

// Band-passed noise whose centre glides start -> peak -> end while the level swells and
// fades with it: the air pushed aside by a fast fist or a flying body.
Buffer Whoosh(Rng& rng, float seconds, float fStart, float fPeak, float fEnd, float peakAt) {
  Buffer b = Silence(seconds);
  Biquad filter(Type::BandPass, fStart, 1.4f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / b.size();
    const float freq =
        t < peakAt ? fStart + (fPeak - fStart) * (t / peakAt) : fPeak + (fEnd - fPeak) * ((t - peakAt) / (1 - peakAt));
    if (i % 32 == 0) filter.Set(Type::BandPass, freq, 1.4f);
    const float level = t < peakAt ? std::sin(t / peakAt * 1.5708f) : std::cos((t - peakAt) / (1 - peakAt) * 1.5708f);
    b[i] = filter.Process(rng.Bipolar()) * level * level;
  }
  return b;
}

// The layers of a landed blow; `weight` 1 is a full-power punch.
Buffer Impact(Rng& rng, float weight) {
  Buffer b = Silence(0.6f);
  MixInto(b, Thump(0.5f, 120 + 60 * weight, 40 + 20 * (1 - weight), 0.035f, 0.08f + 0.1f * weight), 0, 1.0f);
  MixInto(b, NoiseBurst(rng, 0.2f, Type::LowPass, 1600, 0.8f, 0.001f, 0.025f + 0.03f * weight), 0, 0.9f);
  MixInto(b, NoiseBurst(rng, 0.1f, Type::BandPass, 900, 1.2f, 0.0008f, 0.03f), 0, 0.7f * weight + 0.3f);
  MixInto(b, NoiseBurst(rng, 0.05f, Type::HighPass, 4500, 0.7f, 0.0003f, 0.006f), 0, 0.5f);  // the slap
  return b;
}

void Finish(Buffer& b, float peak, float fadeOut) {
  FadeEdges(b, 0.0005f, fadeOut);
  Normalize(b, peak);
}

}  // namespace

Buffer RenderFightStartGong() {
  Rng rng(0x60A6);
  Buffer b = Silence(2.6f);
  // A gong's partials are not harmonic; each is doubled slightly off-tune so it shimmers.
  const float ratios[] = {1.0f, 1.47f, 1.98f, 2.53f, 2.94f, 3.66f, 4.28f, 5.1f};
  const float f0 = 130.0f;
  for (int p = 0; p < 8; ++p)
    for (const float detune : {1.0f, 1.004f}) {
      const float f = f0 * ratios[p], tau = 1.4f / (1.0f + 0.35f * p), gain = 1.0f / (1.0f + 0.45f * p);
      for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        b[i] += gain * Sine(f * detune * t) * AttackDecay(t, 0.004f, tau);
      }
    }
  MixInto(b, NoiseBurst(rng, 0.15f, Type::LowPass, 2500, 0.7f, 0.0005f, 0.025f), 0, 3.0f);  // the mallet
  MixInto(b, Bell(880, 1.2f, {1, 2.76f, 5.4f}, 0.35f), 0, 1.5f);                            // the ring on top
  b = Reverb(b, 0.35f, 0.8f);
  Finish(b, 0.9f, 0.4f);
  return b;
}

Buffer RenderPointerClick() {
  Rng rng(0xC11C);
  Buffer b = Silence(0.12f);
  MixInto(b, Bell(2400, 0.1f, {1, 2.7f}, 0.012f), 0, 1.0f);
  MixInto(b, NoiseBurst(rng, 0.03f, Type::HighPass, 3000, 0.7f, 0.0003f, 0.004f), 0, 0.8f);
  MixInto(b, Thump(0.1f, 900, 450, 0.01f, 0.018f), 0, 0.6f);
  Finish(b, 0.8f, 0.02f);
  return b;
}

Buffer RenderUpgradeChime() {
  Buffer b = Silence(1.1f);
  // A rising major arpeggio C-E-G-C: "you got stronger".
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    MixInto(b, Bell(NoteFrequency(notes[i]), 0.8f, {1, 2, 3.01f, 4.2f}, 0.22f + 0.06f * i), At(0.07f * i),
            0.7f + 0.1f * i);
  // A soft sparkle gliding up underneath.
  float phase = 0;
  for (std::size_t i = 0; i < At(0.5f); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    phase += (1200 + 3000 * t) / kSampleRate;
    b[i + At(0.1f)] += 0.12f * Sine(phase) * std::sin(t / 0.5f * 3.1416f);
  }
  b = Reverb(b, 0.25f, 0.5f);
  Finish(b, 0.85f, 0.3f);
  return b;
}

Buffer RenderHeavyPunch() {
  Rng rng(0xB16);
  Buffer b = Impact(rng, 1.0f);
  Saturate(b, 2.5f);
  Finish(b, 0.92f, 0.08f);
  return b;
}

Buffer RenderLightPunch() {
  Rng rng(0x5A11);
  Buffer b = Silence(0.3f);
  MixInto(b, Thump(0.25f, 240, 110, 0.02f, 0.05f), 0, 0.8f);
  MixInto(b, NoiseBurst(rng, 0.12f, Type::BandPass, 1500, 1.0f, 0.0005f, 0.022f), 0, 1.0f);
  MixInto(b, NoiseBurst(rng, 0.03f, Type::HighPass, 5000, 0.7f, 0.0003f, 0.004f), 0, 0.5f);
  Saturate(b, 1.8f);
  Finish(b, 0.75f, 0.05f);  // deliberately quieter than the heavy punch
  return b;
}

Buffer RenderMissWhoosh() {
  Rng rng(0xA1F);
  Buffer b = Whoosh(rng, 0.42f, 350, 2600, 700, 0.45f);
  MixInto(b, Whoosh(rng, 0.42f, 200, 900, 300, 0.5f), 0, 0.6f);
  Finish(b, 0.7f, 0.05f);
  return b;
}

Buffer RenderBodyFall() {
  Rng rng(0xFA11);
  Buffer b = Silence(1.0f);
  // The body lands, bounces once and settles: three impacts, each weaker.
  const float times[] = {0.0f, 0.13f, 0.23f};
  const float gains[] = {1.0f, 0.45f, 0.2f};
  for (int i = 0; i < 3; ++i) {
    Buffer hit = Thump(0.6f, 110, 38, 0.05f, 0.16f);
    MixInto(hit, NoiseBurst(rng, 0.3f, Type::LowPass, 500, 0.7f, 0.001f, 0.07f), 0, 1.0f);
    MixInto(hit, NoiseBurst(rng, 0.3f, Type::BandPass, 260, 0.9f, 0.002f, 0.1f), 0, 0.6f);
    MixInto(b, hit, At(times[i]), gains[i]);
  }
  MixInto(b, NoiseBurst(rng, 0.5f, Type::BandPass, 1800, 0.8f, 0.02f, 0.08f), At(0.02f), 0.12f);  // dust and cloth
  Saturate(b, 1.5f);
  b = Reverb(b, 0.15f, 0.4f);
  Finish(b, 0.9f, 0.2f);
  return b;
}

Buffer RenderKnockFlying() {
  Rng rng(0xF1E);
  Buffer b = Impact(rng, 1.0f);
  for (float& s : b) s *= 1.2f;
  // The opponent sails off: a long falling whoosh, then a far-away landing.
  MixInto(b, Whoosh(rng, 0.95f, 2800, 3200, 350, 0.15f), At(0.04f), 0.8f);
  MixInto(b, Whoosh(rng, 0.95f, 600, 800, 150, 0.2f), At(0.04f), 0.5f);
  Buffer landing = Thump(0.35f, 90, 40, 0.04f, 0.1f);
  MixInto(landing, NoiseBurst(rng, 0.2f, Type::LowPass, 400, 0.7f, 0.002f, 0.05f), 0, 0.8f);
  MixInto(b, landing, At(1.0f), 0.35f);
  Saturate(b, 2.0f);
  Finish(b, 0.92f, 0.1f);
  return b;
}

Buffer RenderCrowdCheer() {
  Rng rng(0xC4EE);
  const float length = 3.6f;
  Buffer b = Silence(length);
  auto swell = [length](float t) {  // rises in half a second, holds, dies away
    if (t < 0.5f) return std::sin(t / 0.5f * 1.5708f);
    if (t < 1.8f) return 1.0f;
    return std::max(0.0f, std::cos((t - 1.8f) / (length - 1.8f) * 1.5708f));
  };
  // Many voices: noise through vowel-like formant bands, each band breathing on its own.
  const float formants[] = {520, 820, 1150, 1650, 2500};
  for (float f : formants) {
    Biquad band(Type::BandPass, f, 3.5f);
    float level = 0.5f, target = 0.5f;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (i % 2205 == 0) target = 0.4f + 0.6f * rng.Uniform();  // a new mood every 50 ms
      level += (target - level) * 0.0008f;
      b[i] += band.Process(rng.Bipolar()) * level * swell(static_cast<float>(i) / kSampleRate);
    }
  }
  // A few "whoo!" shouts gliding up.
  for (int v = 0; v < 6; ++v) {
    const float start = 0.2f + 1.2f * rng.Uniform(), dur = 0.5f + 0.4f * rng.Uniform();
    const float f0 = 380 + 220 * rng.Uniform();
    Biquad vowel(Type::BandPass, 900, 2.0f);
    float phase = 0;
    for (std::size_t i = 0; i < At(dur); ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      phase += f0 * (1 + 0.6f * t / dur) * (1 + 0.01f * Sine(6 * t)) / kSampleRate;
      const float env = std::sin(t / dur * 3.1416f);
      b[i + At(start)] += 0.25f * vowel.Process(Saw(phase)) * env * env;
    }
  }
  // Clapping: short double transients scattered thickest in the middle of the cheer.
  for (int c = 0; c < 140; ++c) {
    const float t = 0.15f + 2.8f * (rng.Uniform() + rng.Uniform()) / 2;
    const float gain = (0.15f + 0.3f * rng.Uniform()) * swell(t);
    for (int transient = 0; transient < 2; ++transient)
      MixInto(b, NoiseBurst(rng, 0.04f, Type::BandPass, 1300 + 600 * rng.Uniform(), 1.4f, 0.0004f, 0.009f),
              At(t + transient * 0.007f), gain);
  }
  b = Reverb(b, 0.35f, 0.8f);
  Finish(b, 0.85f, 0.5f);
  return b;
}

Buffer RenderDefeatSting() {
  Buffer b = Silence(2.6f);
  // Four falling brassy notes, the last one long and wobbling: "you lost".
  const int notes[] = {58, 57, 56, 55};
  const float lengths[] = {0.32f, 0.32f, 0.32f, 1.1f};
  float start = 0;
  for (int n = 0; n < 4; ++n) {
    const float f = NoteFrequency(notes[n]);
    const float len = lengths[n];
    Biquad tone(Type::LowPass, 400, 2.0f);
    float phase = 0;
    for (std::size_t i = 0; i < At(len + 0.25f); ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      const float vibrato = n == 3 ? 0.025f * std::min(1.0f, t * 2) * Sine(5.5f * t) : 0.0f;
      phase += f * (1 + vibrato) / kSampleRate;
      // The filter opens and closes on every note: the "wah" of a muted horn.
      if (i % 32 == 0) tone.Set(Type::LowPass, 350 + 1500 * std::sin(std::min(1.0f, t / len) * 3.1416f), 2.0f);
      const float voice = 0.7f * Saw(phase) + 0.3f * Square(phase * 0.5f);
      b[i + At(start)] += tone.Process(voice) * HeldNote(t, 0.03f, len, 0.25f);
    }
    start += len;
  }
  MixInto(b, Thump(0.8f, 90, 55, 0.05f, 0.3f), At(0.96f), 0.5f);  // a soft drum under the last note
  b = Reverb(b, 0.2f, 0.5f);
  Finish(b, 0.85f, 0.4f);
  return b;
}

Buffer RenderCoinJingle() {
  Rng rng(0xC014);
  Buffer b = Silence(0.9f);
  // The classic two-step coin: a short B, then a ringing E a fourth above.
  const int notes[] = {83, 88};
  const float starts[] = {0.0f, 0.07f}, lengths[] = {0.07f, 0.45f};
  for (int n = 0; n < 2; ++n) {
    Biquad soften(Type::LowPass, 5000, 0.7f);
    const float f = NoteFrequency(notes[n]);
    for (std::size_t i = 0; i < At(lengths[n]); ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      const float env = n == 0 ? 1.0f : AttackDecay(t, 0.002f, 0.15f);
      b[i + At(starts[n])] += 0.5f * soften.Process(Square(f * t)) * env;
    }
  }
  // Sparkles of other coins landing.
  for (int s = 0; s < 6; ++s) {
    const int pentatonic[] = {88, 90, 92, 95, 97, 100};
    MixInto(b, Bell(NoteFrequency(pentatonic[s]), 0.3f, {1, 2.76f}, 0.06f),
            At(0.1f + 0.06f * s + 0.02f * rng.Uniform()), 0.25f);
  }
  b = Reverb(b, 0.2f, 0.3f);
  Finish(b, 0.8f, 0.2f);
  return b;
}

const std::vector<SoundSpec>& SoundTable() {
  static const std::vector<SoundSpec> table = {
      {"beijingyouxizhong", "background loop: drums, bass, pad and lead", true, RenderBackgroundLoop},
      {"startgm", "fight start gong", false, RenderFightStartGong},
      {"zhizhen", "pointer stopped: click", false, RenderPointerClick},
      {"shuxingshengji", "attribute upgrade: rising chime", false, RenderUpgradeChime},
      {"jingongyouxiu", "strong blow: heavy punch", false, RenderHeavyPunch},
      {"jingongyiban", "ordinary blow: light punch", false, RenderLightPunch},
      {"jikong", "miss: whoosh", false, RenderMissWhoosh},
      {"renwudaodi", "fighter knocked down: body fall", false, RenderBodyFall},
      {"duishoubeijifei", "opponent knocked flying: hit and long whoosh", false, RenderKnockFlying},
      {"qunzhonghuanhu", "crowd cheer with claps", false, RenderCrowdCheer},
      {"shibai", "defeat sting, falling horn", false, RenderDefeatSting},
      {"huodejinbi", "coins paid: coin jingle", false, RenderCoinJingle},
  };
  return table;
}

}  // namespace assetgen
