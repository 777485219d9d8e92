/*
 * Synthesises the looping background track from note tables. Small instrument functions each
 * return a Buffer for one hit or note, and the Add functions mix these into a shared buffer at
 * sample positions computed by StepOffset. RenderArrangement runs the four parts for each pass;
 * RenderBackgroundLoop renders one pass, folds the ringing tail onto the start and then masters
 * the result. Folding must come before mastering, because saturation has to act on the summed
 * samples. The noise comes from a fixed seed, so each pass gets the same drums.
 */
#include "Music.h"

#include <cmath>
#include <vector>

namespace assetgen {
namespace {

using Type = Biquad::Type;

constexpr int kStepsPerBar = 16;  // sixteenth notes
// One beat lasts 60 / 128 = 0.46875 s, so a sixteenth is 0.1171875 s.
constexpr float kStepSeconds = 60.0f / kMusicBpm / 4.0f;

// Rounds from the loop's start rather than adding up rounded step lengths, so timing errors do not
// build up. Step 128 is 15 s, hence 15 * kSampleRate samples.
std::size_t StepOffset(int step) { return static_cast<std::size_t>(std::lround(step * kStepSeconds * kSampleRate)); }

struct Chord {
  int bassRoot;  // MIDI note of the bass
  int pad[3];    // the chord as three pad voices
};

// Indexed by bar, so it needs one entry for each of kMusicBars; a missing one would be zero-filled
// and play as MIDI note 0. The pad notes stay between 55 and 65, so the voices move little from
// chord to chord.
constexpr Chord kChords[kMusicBars] = {
    {45, {57, 60, 64}},  // Am
    {41, {57, 60, 65}},  // F
    {48, {55, 60, 64}},  // C
    {43, {55, 59, 62}},  // G
    {45, {57, 60, 64}},  // Am
    {41, {57, 60, 65}},  // F
    {43, {55, 59, 62}},  // G
    {40, {56, 59, 64}},  // E, leading back to Am
};

struct Note {
  int step, length, midi;  // in sixteenths from the loop's start
};

// The hook: two four-bar phrases; the last bar climbs over the E chord into the repeat.
std::vector<Note> Melody() {
  // Steps here count from the start of their own bar. In each bar the notes follow one another
  // without gaps and their lengths add up to 16.
  const std::vector<std::vector<Note>> bars = {
      {{0, 2, 76}, {2, 2, 81}, {4, 1, 79}, {5, 1, 76}, {6, 2, 74}, {8, 4, 76}, {12, 2, 72}, {14, 2, 74}},
      {{0, 2, 72}, {2, 2, 69}, {4, 2, 72}, {6, 4, 77}, {10, 2, 76}, {12, 4, 74}},
      {{0, 2, 76}, {2, 2, 79}, {4, 2, 84}, {6, 1, 83}, {7, 1, 79}, {8, 4, 76}, {12, 2, 79}, {14, 2, 76}},
      {{0, 2, 74}, {2, 2, 71}, {4, 2, 74}, {6, 6, 79}, {12, 4, 74}},
      {{0, 2, 76}, {2, 2, 81}, {4, 1, 83}, {5, 1, 84}, {6, 2, 83}, {8, 4, 81}, {12, 2, 76}, {14, 2, 79}},
      {{0, 2, 81}, {2, 2, 77}, {4, 2, 81}, {6, 4, 84}, {10, 2, 81}, {12, 4, 77}},
      {{0, 2, 79}, {2, 2, 74}, {4, 2, 79}, {6, 4, 83}, {10, 2, 81}, {12, 4, 79}},
      {{0, 3, 80}, {3, 3, 83}, {6, 2, 88}, {8, 2, 86}, {10, 2, 83}, {12, 2, 80}, {14, 2, 76}},
  };
  std::vector<Note> notes;
  // Shifts bar-relative steps to loop-relative ones: the note at step 6 of the last bar, index 7,
  // becomes step 6 + 7 * 16 = 118.
  for (std::size_t bar = 0; bar < bars.size(); ++bar)
    for (Note n : bars[bar]) notes.push_back({n.step + static_cast<int>(bar) * kStepsPerBar, n.length, n.midi});
  return notes;
}

Buffer Kick() { return Thump(0.35f, 150, 48, 0.03f, 0.12f); }

Buffer Snare(Rng& rng) {
  Buffer b = NoiseBurst(rng, 0.25f, Type::BandPass, 1900, 0.8f, 0.001f, 0.06f);
  MixInto(b, Thump(0.15f, 240, 180, 0.02f, 0.04f), 0, 0.6f);
  return b;
}

Buffer Hat(Rng& rng, bool open) {
  return NoiseBurst(rng, open ? 0.3f : 0.06f, Type::HighPass, 7500, 0.7f, 0.001f, open ? 0.09f : 0.015f);
}

Buffer BassNote(int midi, float seconds) {
  // The extra 0.05 s leaves room for the fade after the note's held time; without it the note
  // would be cut off with a click.
  Buffer b = Silence(seconds + 0.05f);
  Biquad tone(Type::LowPass, 800, 1.2f);
  const float f = NoteFrequency(midi);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The second factor gives a plucked start: it falls from 1 towards 0.7, reaching about 0.81
    // after 0.08 s.
    const float env = HeldNote(t, 0.004f, seconds, 0.05f) * (0.7f + 0.3f * std::exp(-t / 0.08f));
    // The sine an octave below is added after the low-pass filter, so the filter shapes only the
    // saw.
    b[i] = (tone.Process(Saw(f * t)) + 0.5f * Sine(f * 0.5f * t)) * env;
  }
  return b;
}

Buffer PadVoice(int midi, float seconds) {
  Buffer b = Silence(seconds + 0.3f);
  Biquad tone(Type::LowPass, 1400, 0.7f);
  const float f = NoteFrequency(midi);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Three slightly detuned saws beat against each other: a wide, moving chord.
    const float voice = Saw(f * t) + Saw(f * 1.006f * t + 0.3f) + Saw(f * 0.994f * t + 0.7f);
    b[i] = tone.Process(voice / 3) * HeldNote(t, 0.08f, seconds, 0.3f);
  }
  return b;
}

Buffer LeadNote(int midi, float seconds) {
  Buffer b = Silence(seconds + 0.12f);
  Biquad tone(Type::LowPass, 3200, 0.9f);
  const float f = NoteFrequency(midi);
  float phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float vibrato = t > 0.15f ? 0.006f * Sine(5.5f * t) : 0.0f;  // only on held notes
    // The pitch varies with time, so phase is accumulated sample by sample; computing it as
    // frequency times t would make the vibrato distort the pitch more and more as t grows.
    phase += f * (1 + vibrato) / kSampleRate;
    const float voice = 0.6f * Square(phase, 0.3f) + 0.4f * Triangle(phase * 2);
    b[i] =
        tone.Process(voice) * HeldNote(t, 0.006f, seconds * 0.9f, 0.1f, 0.8f) * (0.75f + 0.25f * std::exp(-t / 0.05f));
  }
  return b;
}

// Snares, hats and crashes all draw from the one rng, so adding, removing or reordering hits
// changes the noise of those that follow. The kick uses no noise, so a single rendering is reused.
void AddDrums(Buffer& mix, std::size_t at, Rng& rng) {
  const Buffer kick = Kick();
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const int base = bar * kStepsPerBar;
    const bool lastBar = bar == kMusicBars - 1;
    for (int beat = 0; beat < 4; ++beat) MixInto(mix, kick, at + StepOffset(base + beat * 4), 0.9f);
    if (bar % 2 == 1) MixInto(mix, kick, at + StepOffset(base + 14), 0.5f);  // a push into the next bar
    for (int step : {4, 12}) MixInto(mix, Snare(rng), at + StepOffset(base + step), 0.55f);
    // These hits get louder towards the loop point: gains 0.30, 0.38 and 0.46 on steps 13, 14 and
    // 15, on top of the regular snare on 12.
    if (lastBar)  // a fill that rolls back into the top of the loop
      for (int step : {13, 14, 15}) MixInto(mix, Snare(rng), at + StepOffset(base + step), 0.3f + 0.08f * (step - 13));
    for (int step = 0; step < kStepsPerBar; ++step) {
      // Steps 2, 6, 10 and 14 carry the accent, but on step 14 of every second bar the open hat
      // replaces the closed one and uses its own gain of 0.2.
      const bool open = step == 14 && bar % 2 == 1;
      const float gain = step % 4 == 2 ? 0.22f : 0.1f;  // accent the off-beats
      MixInto(mix, Hat(rng, open), at + StepOffset(base + step), open ? 0.2f : gain);
    }
  }
  // A crash on the downbeat of each four-bar phrase.
  for (int bar : {0, 4})
    MixInto(mix, NoiseBurst(rng, 1.6f, Type::HighPass, 5000, 0.5f, 0.002f, 0.5f), at + StepOffset(bar * kStepsPerBar),
            0.18f);
}

void AddBass(Buffer& mix, std::size_t at) {
  // The two arrays are read in parallel by a loop with a fixed count of 7, so they must change
  // together with it. An octave entry of 12 lifts the root by twelve semitones.
  const int rhythm[] = {0, 3, 6, 8, 10, 12, 14};
  const int octave[] = {0, 0, 12, 0, 0, 12, 0};
  for (int bar = 0; bar < kMusicBars; ++bar)
    for (int i = 0; i < 7; ++i)
      MixInto(mix, BassNote(kChords[bar].bassRoot + octave[i], kStepSeconds * 1.6f),
              at + StepOffset(bar * kStepsPerBar + rhythm[i]), 0.32f);
}

// A bar lasts 1.875 s. Each chord is held for 95% of it, about 1.78 s, and its 0.3 s tail runs
// into the next bar, so successive chords overlap instead of leaving a gap.
void AddPad(Buffer& mix, std::size_t at) {
  for (int bar = 0; bar < kMusicBars; ++bar)
    for (int midi : kChords[bar].pad)
      MixInto(mix, PadVoice(midi, kStepSeconds * kStepsPerBar * 0.95f), at + StepOffset(bar * kStepsPerBar), 0.07f);
}

void AddLead(Buffer& mix, std::size_t at) {
  for (const Note& n : Melody()) {
    const Buffer note = LeadNote(n.midi, n.length * kStepSeconds);
    MixInto(mix, note, at + StepOffset(n.step), 0.2f);
    // For the last note, at step 126, the echo falls on step 129, beyond the 128-step loop.
    // WrapTail brings it round to step 1.
    MixInto(mix, note, at + StepOffset(n.step + 3), 0.06f);  // a dotted-eighth echo
  }
}

}  // namespace

std::size_t BackgroundLoopLength() { return StepOffset(kMusicBars * kStepsPerBar); }

// loopLength must be above zero because it is used as a divisor. Input that is too short is padded
// with silence. The modulo also handles tails longer than a whole loop: sample 2 * loopLength + 5
// is added to sample 5. Only samples below loopLength are written, so the tail being read stays
// unchanged.
void WrapTail(Buffer& rendered, std::size_t loopLength) {
  if (rendered.size() < loopLength) rendered.resize(loopLength, 0.0f);
  for (std::size_t i = loopLength; i < rendered.size(); ++i) rendered[i % loopLength] += rendered[i];
  rendered.resize(loopLength);
}

// Passes are mixed into one buffer, so the tail of one rings under the start of the next. The
// count must not be negative, as it sets the buffer's size.
Buffer RenderArrangement(int passes) {
  const std::size_t length = BackgroundLoopLength();
  Buffer mix(length * passes, 0.0f);
  for (int pass = 0; pass < passes; ++pass) {
    Rng rng(0xBEA7);  // the same noise every pass, as a repeating file would have
    const std::size_t at = length * pass;
    AddDrums(mix, at, rng);
    AddBass(mix, at);
    AddPad(mix, at);
    AddLead(mix, at);
  }
  return mix;
}

// The level is set last because saturation alters the peaks.
void MasterBackground(Buffer& mix) {
  Saturate(mix, 1.2f);
  Normalize(mix, 0.8f);
}

Buffer RenderBackgroundLoop() {
  Buffer mix = RenderArrangement(1);
  WrapTail(mix, BackgroundLoopLength());
  MasterBackground(mix);
  return mix;
}

}  // namespace assetgen
