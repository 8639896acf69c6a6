/*
 * Synthesises the sound effects and music from fixed numbers and writes them to disk. Each recipe
 * function builds a mono buffer, mostly by adding voices with AddNote at offsets from Frames, with
 * NoteHz turning note numbers into pitches; a few compute filtered noise sample by sample. Random
 * choices come from fixed seeds, so a recipe keeps no state between calls. MakeSounds runs the
 * recipes and pairs each buffer with its path, channel count and format, doubling the music to
 * stereo. WriteSounds then saves that list, WAV through WriteWav and Ogg through EncodeOggVorbis
 * and ReplaceFile.
 */
#include "SoundMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "OggWriter.h"
#include "ReplaceFile.h"
#include "Synth.h"
#include "WavWriter.h"

namespace zant::tools {

namespace {

// Rounds to the nearest frame, since a product such as 0.07f * 3 may land just under a whole
// number and truncation would lose a frame. Negative seconds would wrap to a huge size.
size_t Frames(float seconds) { return static_cast<size_t>(std::lround(seconds * kSynthRate)); }

// cutoff and seed come last so that plain tones can leave them out. The noise voices below pass 0
// for both pitches and set a cutoff and a seed.
Voice MakeVoice(Wave wave, float start_hz, float end_hz, float gain, Envelope envelope, float cutoff = 0.0f,
                uint32_t seed = 1) {
  Voice voice;
  voice.wave = wave;
  voice.start_hz = start_hz;
  voice.end_hz = end_hz;
  voice.gain = gain;
  voice.envelope = envelope;
  voice.cutoff_hz = cutoff;
  voice.seed = seed;
  return voice;
}

std::vector<float> Click() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.5f, {0.001f, 0.01f, 0.2f, 0.01f}, 4000.0f, 7), 0.01f);
  AddNote(mix, 0, MakeVoice(Wave::sine, 2000, 1800, 0.4f, {0.001f, 0.02f, 0.0f, 0.005f}), 0.02f);
  return mix;
}

std::vector<float> Hover() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, 1200, 1320, 0.3f, {0.01f, 0.03f, 0.4f, 0.02f}), 0.04f);
  return mix;
}

// The sine runs an octave above the square through the whole slide, as both ends are doubled: 400
// to 900 Hz is paired with 800 to 1800. Swapping from and to gives the mirrored sound, which is
// how open and close are made.
std::vector<float> Sweep(float from, float to) {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::square, from, to, 0.25f, {0.01f, 0.1f, 0.6f, 0.08f}, 1800.0f), 0.17f);
  AddNote(mix, 0, MakeVoice(Wave::sine, from * 2, to * 2, 0.15f, {0.01f, 0.1f, 0.5f, 0.08f}), 0.17f);
  return mix;
}

std::vector<float> Tick() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, 3000, 3000, 0.35f, {0.001f, 0.012f, 0.0f, 0.005f}), 0.015f);
  return mix;
}

// A long bell, for the music to duck under.
std::vector<float> Chime() {
  std::vector<float> mix;
  const float partials[][2] = {{880.0f, 0.35f}, {1320.0f, 0.2f}, {2205.0f, 0.12f}, {2640.0f, 0.06f}};
  for (const auto& p : partials)
    AddNote(mix, 0, MakeVoice(Wave::sine, p[0], p[0], p[1], {0.003f, 2.2f, 0.0f, 0.2f}), 2.3f);
  return mix;
}

std::vector<float> Buzz() {
  std::vector<float> mix;
  // Two squares about a semitone apart, 110 and 116.5 Hz, beat some 6.5 times a second; both slide
  // down by about 6 Hz, so the roughness lasts through the sound.
  AddNote(mix, 0, MakeVoice(Wave::square, 110, 104, 0.3f, {0.005f, 0.05f, 0.8f, 0.05f}, 900.0f), 0.25f);
  AddNote(mix, 0, MakeVoice(Wave::square, 116.5f, 110, 0.2f, {0.005f, 0.05f, 0.8f, 0.05f}, 900.0f), 0.25f);
  return mix;
}

// Noise through a filter that opens and closes again.
std::vector<float> Whoosh() {
  std::vector<float> mix;
  const size_t frames = Frames(0.6f);
  mix.assign(frames, 0.0f);
  uint32_t noise = 99;
  float filtered = 0.0f;
  for (size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    const float cutoff = 300.0f + 3500.0f * std::sin(static_cast<float>(M_PI) * t);
    // Coefficient of a one-pole low-pass for this cutoff. It stays between 0 and 1, so the filter
    // can't overshoot its input.
    const float alpha = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * cutoff / kSynthRate);
    // The multiply-and-add wraps modulo 2^32 by unsigned arithmetic, so the same seed gives the
    // same noise on every run.
    noise = noise * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^23 and taking
    // 1 off maps them to -1 up to just under 1. The filter then moves by alpha of the way towards
    // that sample.
    filtered += alpha * (static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f - filtered);
    mix[i] = 0.5f * std::sin(static_cast<float>(M_PI) * t) * filtered;
  }
  return mix;
}

// The clip's sound: a low tone and a higher one in turn, one per half second, as long as
// the clip (2 s).
std::vector<float> VideoTrack() {
  std::vector<float> mix;
  for (int step = 0; step < 4; ++step) {
    const float hz = step % 2 == 0 ? 330.0f : 440.0f;
    // Steps start at 0, 0.5, 1 and 1.5 s. Holding for 0.43 s leaves 0.07 s before the next step,
    // enough for the envelope's last figure of 0.05.
    AddNote(mix, Frames(0.5f * static_cast<float>(step)),
            MakeVoice(Wave::sine, hz, hz, 0.3f, {0.01f, 0.1f, 0.6f, 0.05f}), 0.43f);
  }
  // Makes the track exactly as long as the constant says, padding with silence or cutting whatever
  // runs past it.
  mix.resize(Frames(kVideoTrackSeconds), 0.0f);
  return mix;
}

// A seeded walk over the C major pentatonic: each step moves at most two scale degrees.
class ScaleWalk {
public:
  explicit ScaleWalk(uint32_t seed) : _state(seed) {}
  // The seed alone decides the tune and each call advances the state, so adding, dropping or
  // reordering calls changes the notes that follow.
  int Next() {
    _state = _state * 1103515245u + 12345u;
    // Takes the upper bits, as the low bits of such a generator repeat in short cycles. The
    // remainder 0 to 4 becomes a step of -2 to 2.
    const int step = static_cast<int>((_state >> 16) % 5) - 2;
    // At either end a step outwards is cut short, so the index stays inside the table: from 9 a
    // step of 2 leaves 9.
    _degree = std::clamp(_degree + step, 0, 9);
    static const int kPentatonic[10] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    return kPentatonic[_degree];
  }

private:
  uint32_t _state;
  // Index 4 is note 81. Next steps before it reads, so the first note lies between 76 and 86.
  int _degree = 4;
};

// Eight bars of 2.5 s at 96 beats a minute: a chord loop of C, Am, F, G under an
// arpeggio in eighths from the walk. Every note is released before the loop point, so
// the loop joins without a click.
std::vector<float> GalleryTheme() {
  const float bar = 2.5f, eighth = bar / 8.0f;
  const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
  std::vector<float> mix;
  ScaleWalk walk(2026);
  for (int b = 0; b < 8; ++b) {
    const int* chord = chords[b % 4];
    for (int n = 0; n < 3; ++n) {
      const float hz = NoteHz(chord[n]);
      // The chord is held 2.25 s and, with the envelope's last 0.2 s, ends at 2.45 s, inside the
      // 2.5 s bar. A quiet filtered square and a sine sound each note together.
      AddNote(mix, Frames(bar * static_cast<float>(b)),
              MakeVoice(Wave::square, hz, hz, 0.06f, {0.05f, 0.4f, 0.6f, 0.2f}, 700.0f), bar - 0.25f);
      AddNote(mix, Frames(bar * static_cast<float>(b)), MakeVoice(Wave::sine, hz, hz, 0.08f, {0.05f, 0.4f, 0.6f, 0.2f}),
              bar - 0.25f);
    }
    const float bass = NoteHz(chord[0] - 12);
    for (int beat = 0; beat < 4; ++beat)
      AddNote(mix, Frames(bar * static_cast<float>(b) + 0.625f * static_cast<float>(beat)),
              MakeVoice(Wave::sine, bass, bass, 0.18f, {0.005f, 0.2f, 0.3f, 0.1f}), 0.4f);
    for (int e = 0; e < 8; ++e) {
      const float hz = NoteHz(walk.Next());
      AddNote(mix, Frames(bar * static_cast<float>(b) + eighth * static_cast<float>(e)),
              MakeVoice(Wave::sine, hz, hz, 0.12f, {0.005f, 0.12f, 0.3f, 0.08f}), eighth - 0.1f);
    }
  }
  // Eight bars last 20 s, and kGalleryThemeSeconds has to agree with that: longer adds a silent
  // gap at the join, shorter cuts the last bar.
  mix.resize(Frames(kGalleryThemeSeconds), 0.0f);
  return mix;
}

// A slow pad: two chords that swell and fade, silent at both ends.
std::vector<float> Ambient() {
  std::vector<float> mix;
  const int chords[2][4] = {{50, 57, 62, 65}, {48, 55, 60, 64}};
  for (int c = 0; c < 2; ++c)
    for (int n = 0; n < 4; ++n) {
      const float hz = NoteHz(chords[c][n]);
      // The second chord enters at 7 s while the first is still fading: 4.5 s held plus 3 s makes
      // 7.5 s, so they overlap by half a second. The sine drifts up by 0.2 percent and so moves
      // slowly against the steady square an octave below.
      AddNote(mix, Frames(7.0f * static_cast<float>(c)),
              MakeVoice(Wave::sine, hz, hz * 1.002f, 0.1f, {2.5f, 1.0f, 0.8f, 3.0f}), 4.5f);
      AddNote(mix, Frames(7.0f * static_cast<float>(c)),
              MakeVoice(Wave::square, hz / 2, hz / 2, 0.03f, {2.5f, 1.0f, 0.8f, 3.0f}, 500.0f), 4.5f);
    }
  mix.resize(Frames(kAmbientSeconds), 0.0f);
  return mix;
}

// Writes each mono sample twice, left then right, so a, b becomes a, a, b, b: the same number of
// frames from twice the samples. The result has to be listed with 2 channels, or it would be read
// as twice as long.
std::vector<float> Stereo(const std::vector<float>& mono) {
  std::vector<float> out;
  out.reserve(mono.size() * 2);
  for (float v : mono) {
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

// The game field's sounds: a soft wooden knock as matched chips drop, pitched up a step
// for each cascade of one move, and a rising three-note run when a chain is shown.
std::vector<float> Fall(int cascade) {
  std::vector<float> mix;
  // Cascades 0, 1 and 2 give about 220, 262 and 311 Hz.
  const float base = 220.0f * std::pow(1.1892f, static_cast<float>(cascade));  // a minor third a step
  // The tone drops by a fifth from 1.5 times the base, 330 to 220 Hz for the first cascade. The
  // noise below changes its seed with the cascade too.
  AddNote(mix, 0, MakeVoice(Wave::sine, base * 1.5f, base, 0.45f, {0.002f, 0.09f, 0.0f, 0.03f}), 0.1f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.18f, {0.001f, 0.03f, 0.0f, 0.01f}, 1500.0f, 31 + cascade), 0.03f);
  return mix;
}

std::vector<float> Chain() {
  std::vector<float> mix;
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    // Equal-tempered pitch with note 69 at 440 Hz: 72 gives about 523 Hz and 84 about 1047.
    const float hz = 440.0f * std::pow(2.0f, static_cast<float>(notes[i] - 69) / 12.0f);
    const size_t at = Frames(0.07f * static_cast<float>(i));
    // Notes start 0.07 s apart but are held 0.12 s, so they overlap; the last is held 0.3 s to let
    // the run ring out.
    AddNote(mix, at, MakeVoice(Wave::sine, hz, hz, 0.3f, {0.003f, 0.25f, 0.0f, 0.08f}), i == 3 ? 0.3f : 0.12f);
    AddNote(mix, at, MakeVoice(Wave::square, hz, hz, 0.06f, {0.003f, 0.1f, 0.0f, 0.05f}, 2500.0f), 0.1f);
  }
  return mix;
}

// The field objects and the swap: a bright two-note pick, a soft slide, a low refusal, a
// metal clank, a glassy crack and a stone crumble.
std::vector<float> Select() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, NoteHz(79), NoteHz(79), 0.3f, {0.002f, 0.06f, 0.0f, 0.03f}), 0.05f);
  AddNote(mix, Frames(0.045f), MakeVoice(Wave::sine, NoteHz(86), NoteHz(86), 0.3f, {0.002f, 0.1f, 0.0f, 0.05f}), 0.08f);
  return mix;
}

std::vector<float> Swap() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.25f, {0.03f, 0.1f, 0.3f, 0.08f}, 2200.0f, 41), 0.16f);
  AddNote(mix, 0, MakeVoice(Wave::sine, 520, 780, 0.18f, {0.01f, 0.1f, 0.3f, 0.06f}), 0.16f);
  return mix;
}

std::vector<float> Mismatch() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::square, 220, 200, 0.16f, {0.005f, 0.08f, 0.5f, 0.05f}, 1200.0f), 0.1f);
  AddNote(mix, Frames(0.11f), MakeVoice(Wave::square, 185, 165, 0.16f, {0.005f, 0.08f, 0.5f, 0.06f}, 1200.0f), 0.14f);
  return mix;
}

std::vector<float> LockBreak() {
  std::vector<float> mix;
  // The ratios to the lowest partial, about 1.5 and 2.37, aren't whole numbers, which makes the
  // ring metallic. Each partial also sags by 3 percent, 1250 to 1212.5 Hz for the first.
  const float partials[][2] = {{1250.0f, 0.2f}, {1870.0f, 0.14f}, {2960.0f, 0.1f}};
  for (const auto& p : partials)
    AddNote(mix, 0, MakeVoice(Wave::sine, p[0], p[0] * 0.97f, p[1], {0.001f, 0.25f, 0.0f, 0.05f}), 0.25f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.3f, {0.001f, 0.04f, 0.0f, 0.02f}, 5000.0f, 53), 0.04f);
  return mix;
}

std::vector<float> IceBreak() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.4f, {0.001f, 0.12f, 0.0f, 0.05f}, 7000.0f, 67), 0.12f);
  for (int i = 0; i < 3; ++i) {
    const float hz = 2400.0f + 700.0f * static_cast<float>(i);
    AddNote(mix, Frames(0.03f * static_cast<float>(i)),
            MakeVoice(Wave::sine, hz, hz * 1.05f, 0.12f, {0.001f, 0.15f, 0.0f, 0.05f}), 0.15f);
  }
  return mix;
}

std::vector<float> PuzzleBreak() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.45f, {0.002f, 0.2f, 0.0f, 0.08f}, 900.0f, 71), 0.2f);
  AddNote(mix, 0, MakeVoice(Wave::sine, 140, 90, 0.3f, {0.002f, 0.15f, 0.0f, 0.05f}), 0.15f);
  return mix;
}

// The game controls: a trophy won (a bright arpeggio with a shimmer), a rocket's rising
// hiss and a burst (a low thump under a crackle).
std::vector<float> TrophyAppear() {
  std::vector<float> mix;
  const int notes[] = {76, 79, 83, 88};
  for (int i = 0; i < 4; ++i) {
    const size_t at = Frames(0.06f * static_cast<float>(i));
    AddNote(mix, at, MakeVoice(Wave::sine, NoteHz(notes[i]), NoteHz(notes[i]), 0.28f, {0.002f, 0.3f, 0.0f, 0.1f}),
            0.3f);
  }
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.08f, {0.05f, 0.3f, 0.0f, 0.1f}, 8000.0f, 83), 0.4f);
  return mix;
}

std::vector<float> RocketFlight() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.22f, {0.05f, 0.4f, 0.6f, 0.2f}, 3000.0f, 89), 0.9f);
  AddNote(mix, 0, MakeVoice(Wave::sine, 600, 1400, 0.1f, {0.05f, 0.4f, 0.6f, 0.2f}), 0.9f);
  return mix;
}

std::vector<float> Burst() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, 110, 55, 0.5f, {0.001f, 0.3f, 0.0f, 0.1f}), 0.3f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.35f, {0.001f, 0.5f, 0.0f, 0.2f}, 4000.0f, 97), 0.6f);
  return mix;
}

// The start-up screen's music: eight bars of 2 s over A minor, F, C and G, a soft pad
// under a bell line from the walk, every note released before the loop point.
std::vector<float> InitTheme() {
  const float bar = 2.0f, quarter = bar / 4.0f;
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  std::vector<float> mix;
  ScaleWalk walk(47);
  for (int b = 0; b < 8; ++b) {
    const int* chord = chords[b % 4];
    const size_t at = Frames(bar * static_cast<float>(b));
    for (int n = 0; n < 3; ++n) {
      const float hz = NoteHz(chord[n] - 12);
      // 1.7 s held plus 0.25 s makes 1.95 s, so a chord is gone before the next bar begins.
      AddNote(mix, at, MakeVoice(Wave::sine, hz, hz * 1.001f, 0.09f, {0.3f, 0.5f, 0.7f, 0.25f}), bar - 0.3f);
      AddNote(mix, at, MakeVoice(Wave::square, hz / 2, hz / 2, 0.025f, {0.3f, 0.5f, 0.7f, 0.25f}, 400.0f), bar - 0.3f);
    }
    for (int q = 0; q < 4; ++q) {
      const float hz = NoteHz(walk.Next() - 12);
      // 0.4 s held plus 0.1 s fills the 0.5 s quarter exactly, so the last bell ends right at 16
      // s, where the eight bars end; a longer hold would spill over the loop point.
      AddNote(mix, at + Frames(quarter * static_cast<float>(q)),
              MakeVoice(Wave::sine, hz, hz, 0.11f, {0.004f, 0.35f, 0.0f, 0.1f}), quarter - 0.1f);
    }
  }
  mix.resize(Frames(kInitThemeSeconds), 0.0f);
  return mix;
}

// The studio logo's sound: a rising arpeggio of bells over a soft chord, rung out within
// the logo's time on screen.
std::vector<float> SplashLogo() {
  std::vector<float> mix;
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const size_t at = Frames(0.14f * static_cast<float>(i));
    const float hz = NoteHz(notes[i]);
    // The hold shrinks by each bell's delay, so all four are let go together at 1.4 s: the last
    // starts at 0.42 s and is held 0.98 s.
    AddNote(mix, at, MakeVoice(Wave::sine, hz, hz, 0.2f, {0.004f, 1.3f, 0.0f, 0.3f}), 1.4f - 0.14f * i);
    AddNote(mix, at, MakeVoice(Wave::sine, hz * 2.0f, hz * 2.0f, 0.06f, {0.002f, 0.6f, 0.0f, 0.2f}), 0.7f);
    AddNote(mix, at, MakeVoice(Wave::sine, hz * 3.01f, hz * 3.01f, 0.025f, {0.002f, 0.3f, 0.0f, 0.1f}), 0.35f);
  }
  for (int note : {48, 55, 64}) {
    const float hz = NoteHz(note);
    AddNote(mix, 0, MakeVoice(Wave::sine, hz, hz * 1.002f, 0.07f, {0.35f, 0.6f, 0.6f, 0.5f}), 1.5f);
  }
  mix.resize(Frames(kSplashLogoSoundSeconds), 0.0f);
  return mix;
}

// The intro: waves washing on the harbour with two gull calls; the builders' three mallet
// knocks on wood, each with a short ring.
std::vector<float> IntroWaves() {
  std::vector<float> mix;
  // The second wash starts at 1.3 s, before the first one's 1.2 s hold and 0.6 s fade are over at
  // 1.8 s, so there is no gap between them. Separate seeds keep the overlapping washes from being
  // the same noise.
  for (int i = 0; i < 2; ++i)
    AddNote(mix, Frames(1.3f * static_cast<float>(i)),
            MakeVoice(Wave::noise, 0, 0, 0.3f, {0.6f, 0.5f, 0.5f, 0.6f}, 700.0f, 113 + static_cast<uint32_t>(i)), 1.2f);
  for (float at : {0.4f, 1.9f}) {
    AddNote(mix, Frames(at), MakeVoice(Wave::sine, 1900, 1300, 0.08f, {0.02f, 0.15f, 0.3f, 0.1f}), 0.25f);
    AddNote(mix, Frames(at + 0.3f), MakeVoice(Wave::sine, 1800, 1250, 0.07f, {0.02f, 0.15f, 0.3f, 0.1f}), 0.2f);
  }
  mix.resize(Frames(kIntroWavesSeconds), 0.0f);
  return mix;
}

std::vector<float> IntroHammer() {
  std::vector<float> mix;
  for (int i = 0; i < 3; ++i) {
    const size_t at = Frames(0.35f * static_cast<float>(i));
    AddNote(mix, at, MakeVoice(Wave::noise, 0, 0, 0.4f, {0.001f, 0.04f, 0.0f, 0.02f}, 1500.0f, 127), 0.05f);
    AddNote(mix, at, MakeVoice(Wave::sine, 420, 380, 0.3f, {0.001f, 0.12f, 0.0f, 0.05f}), 0.12f);
  }
  return mix;
}

// The outro: the town's bells rung down a scale, and a firework's whistle and burst.
std::vector<float> OutroBells() {
  std::vector<float> mix;
  const int notes[] = {79, 76, 72, 67};
  for (int i = 0; i < 4; ++i) {
    const float hz = NoteHz(notes[i]);
    AddNote(mix, Frames(0.4f * static_cast<float>(i)), MakeVoice(Wave::sine, hz, hz, 0.22f, {0.003f, 1.2f, 0.0f, 0.2f}),
            1.1f);
    // A partial at 2.4 times the pitch isn't a harmonic, which gives the tone its bell colour; it
    // is held less than half as long as the main tone.
    AddNote(mix, Frames(0.4f * static_cast<float>(i)),
            MakeVoice(Wave::sine, hz * 2.4f, hz * 2.4f, 0.06f, {0.002f, 0.5f, 0.0f, 0.1f}), 0.5f);
  }
  mix.resize(Frames(kOutroBellsSeconds), 0.0f);
  return mix;
}

std::vector<float> OutroFirework() {
  std::vector<float> mix;
  // 0.7 s held plus 0.05 s ends at 0.75 s, exactly when the thump and crackle of the burst come
  // in, so moving one means moving the others.
  AddNote(mix, 0, MakeVoice(Wave::sine, 900, 2400, 0.12f, {0.02f, 0.5f, 0.8f, 0.05f}), 0.7f);
  AddNote(mix, Frames(0.75f), MakeVoice(Wave::sine, 90, 50, 0.45f, {0.001f, 0.3f, 0.0f, 0.1f}), 0.3f);
  AddNote(mix, Frames(0.75f), MakeVoice(Wave::noise, 0, 0, 0.3f, {0.001f, 0.6f, 0.0f, 0.2f}, 5000.0f, 131), 0.7f);
  return mix;
}

// The story music: a chord loop under a bell line from the walk, every note released
// before the end. The intro's rises in C, the outro's settles in F.
std::vector<float> StoryTheme(const int (&chords)[4][3], uint32_t seed, float seconds) {
  const float bar = 2.25f, quarter = bar / 4.0f;
  std::vector<float> mix;
  ScaleWalk walk(seed);
  // Counts whole bars only and leaves the remainder silent: 20 s, for instance, would hold 8 bars
  // or 18 s with 2 s of quiet after them. Less than one bar gives silence alone.
  const int bars = static_cast<int>(seconds / bar);
  for (int b = 0; b < bars; ++b) {
    const int* chord = chords[b % 4];
    const size_t at = Frames(bar * static_cast<float>(b));
    for (int n = 0; n < 3; ++n) {
      const float hz = NoteHz(chord[n] - 12);
      AddNote(mix, at, MakeVoice(Wave::sine, hz, hz * 1.001f, 0.08f, {0.25f, 0.5f, 0.7f, 0.25f}), bar - 0.3f);
    }
    const float bass = NoteHz(chord[0] - 24);
    AddNote(mix, at, MakeVoice(Wave::sine, bass, bass, 0.16f, {0.01f, 0.4f, 0.4f, 0.2f}), bar * 0.5f);
    for (int q = 0; q < 4; ++q) {
      const float hz = NoteHz(walk.Next() - 12);
      // Held 0.4625 s plus 0.1 s, the bell fills its 0.5625 s quarter and no more, which keeps the
      // fourth one inside its bar.
      AddNote(mix, at + Frames(quarter * static_cast<float>(q)),
              MakeVoice(Wave::sine, hz, hz, 0.1f, {0.004f, 0.3f, 0.0f, 0.1f}), quarter - 0.1f);
    }
  }
  mix.resize(Frames(seconds), 0.0f);
  return mix;
}

std::vector<float> IntroTheme() {
  const int chords[4][3] = {{48, 52, 55}, {53, 57, 60}, {45, 48, 52}, {43, 47, 50}};
  return StoryTheme(chords, 64, kStoryThemeSeconds);
}

std::vector<float> OutroTheme() {
  // F, D minor, B flat and C; the last chord leads back to F when the four repeat.
  const int chords[4][3] = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}};
  return StoryTheme(chords, 65, kStoryThemeSeconds);
}

// The start-up screen's ambience: a breath of filtered noise that swells and dies away,
// silent at both ends so it loops without a click.
std::vector<float> Breeze() {
  std::vector<float> mix(Frames(3.0f), 0.0f);
  uint32_t noise = 4747;
  float low = 0.0f, lower = 0.0f;
  for (size_t i = 0; i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(mix.size());
    const float swell = std::sin(static_cast<float>(M_PI) * t);
    const float cutoff = 500.0f + 900.0f * swell;
    const float alpha = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * cutoff / kSynthRate);
    noise = noise * 1664525u + 1013904223u;
    low += alpha * (static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f - low);
    // A second pass with the same coefficient doubles the slope of the filter, which takes off
    // more of the hiss.
    lower += alpha * (low - lower);
    // Squaring the swell makes the loudness level off at both ends as well as reach zero there.
    mix[i] = 0.9f * swell * swell * lower;
  }
  return mix;
}

// The blitz heat: a low rumble under a crackle that throbs twice a second, whole cycles
// of both over the two seconds so the loop joins without a click; the fire catching (a
// rising roar) and dying down (a falling hiss).
std::vector<float> Heating() {
  const size_t frames = Frames(2.0f), overlap = Frames(0.1f);
  // The crackle runs on past the loop point and is faded into the head, so it carries on
  // across the join as if unbroken.
  std::vector<float> crackle(frames + overlap, 0.0f);
  uint32_t noise = 5151;
  float low = 0.0f;
  const float alpha = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * 1200.0f / kSynthRate);
  // The whole crackle, tail included, comes from one unbroken run of the filter; that is what lets
  // the tail follow on from the last sample before the loop point.
  for (float& sample : crackle) {
    noise = noise * 1664525u + 1013904223u;
    low += alpha * (static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f - low);
    sample = low;
  }
  // At i = 0 the head is wholly crackle[frames], the sample that follows the last one played, and
  // over the 0.1 s it fades back to the head's own samples. The tail is only read here, so the
  // blend can work in place.
  for (size_t i = 0; i < overlap; ++i) {
    const float head = static_cast<float>(i) / static_cast<float>(overlap);
    crackle[i] = head * crackle[i] + (1.0f - head) * crackle[frames + i];
  }
  std::vector<float> mix(frames, 0.0f);
  for (size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    // Moves between 0.2 and 1.0 at 2 Hz, four whole cycles in 2 s; the 60 Hz rumble makes 120. A
    // change to either rate or to the length has to keep these counts whole, or the loop clicks.
    const float throb = 0.6f + 0.4f * std::sin(2.0f * static_cast<float>(M_PI) * 2.0f * t);
    mix[i] = 0.25f * std::sin(2.0f * static_cast<float>(M_PI) * 60.0f * t) + 0.5f * throb * crackle[i];
  }
  return mix;
}

std::vector<float> FireStart() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.5f, {0.08f, 0.3f, 0.4f, 0.3f}, 2500.0f, 131), 0.5f);
  AddNote(mix, 0, MakeVoice(Wave::sine, 90, 220, 0.35f, {0.05f, 0.3f, 0.3f, 0.25f}), 0.5f);
  return mix;
}

std::vector<float> FireEnd() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.4f, {0.01f, 0.5f, 0.0f, 0.2f}, 1800.0f, 137), 0.5f);
  AddNote(mix, 0, MakeVoice(Wave::sine, 240, 70, 0.25f, {0.01f, 0.4f, 0.0f, 0.15f}), 0.4f);
  return mix;
}

// The bonuses: each kind's apply sound (a hammer's clang, a bomb's boom, the chariot's
// roar as it sets off, a clock's tick, a lightning's crack), the chariot's rolling
// rumble, the freeze's icy shimmer and the soft drop of a bonus let go.
std::vector<float> BonusHammer() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, 1180, 1120, 0.3f, {0.001f, 0.25f, 0.0f, 0.1f}), 0.3f);
  AddNote(mix, 0, MakeVoice(Wave::sine, 1770, 1700, 0.15f, {0.001f, 0.18f, 0.0f, 0.08f}), 0.2f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.4f, {0.001f, 0.03f, 0.0f, 0.02f}, 5000.0f, 151), 0.04f);
  return mix;
}

std::vector<float> BonusBomb() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, 90, 35, 0.6f, {0.002f, 0.5f, 0.0f, 0.2f}), 0.6f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.45f, {0.002f, 0.6f, 0.0f, 0.3f}, 1500.0f, 157), 0.8f);
  return mix;
}

std::vector<float> BonusChariot() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.4f, {0.05f, 0.25f, 0.3f, 0.15f}, 2200.0f, 163), 0.4f);
  AddNote(mix, 0, MakeVoice(Wave::square, 110, 260, 0.12f, {0.02f, 0.3f, 0.2f, 0.1f}, 900.0f), 0.35f);
  return mix;
}

std::vector<float> ChariotMove() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.3f, {0.1f, 0.5f, 0.8f, 0.3f}, 700.0f, 167), 2.2f);
  // Nine thumps 0.25 s apart, the last starting at 2 s, so they all fall within the 2.2 s rumble.
  for (int i = 0; i < 9; ++i)
    AddNote(mix, Frames(0.25f * static_cast<float>(i)),
            MakeVoice(Wave::sine, 70, 55, 0.3f, {0.005f, 0.12f, 0.0f, 0.05f}), 0.15f);
  return mix;
}

std::vector<float> BonusTime() {
  std::vector<float> mix;
  for (int i = 0; i < 3; ++i)
    AddNote(mix, Frames(0.12f * static_cast<float>(i)),
            MakeVoice(Wave::sine, 2600, 2600, 0.3f, {0.001f, 0.02f, 0.0f, 0.01f}), 0.03f);
  // Comes where a fourth tick would, at 3 times 0.12 s, so the note finishes the count.
  AddNote(mix, Frames(0.36f), MakeVoice(Wave::sine, NoteHz(84), NoteHz(84), 0.25f, {0.002f, 0.4f, 0.0f, 0.2f}), 0.4f);
  return mix;
}

std::vector<float> Freeze() {
  std::vector<float> mix;
  const int notes[] = {91, 88, 95, 93, 98};
  for (int i = 0; i < 5; ++i)
    AddNote(mix, Frames(0.05f * static_cast<float>(i)),
            MakeVoice(Wave::sine, NoteHz(notes[i]), NoteHz(notes[i]), 0.14f, {0.002f, 0.35f, 0.0f, 0.15f}), 0.4f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.12f, {0.1f, 0.4f, 0.0f, 0.2f}, 9000.0f, 173), 0.6f);
  return mix;
}

std::vector<float> BonusLightning() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.55f, {0.001f, 0.15f, 0.0f, 0.1f}, 7000.0f, 179), 0.2f);
  // The crack sounds alone for 50 ms, then the deep tone and the dull noise come in together as
  // thunder. The two noises differ in seed and cutoff, 7000 Hz for the crack and 900 for the
  // thunder.
  AddNote(mix, Frames(0.05f), MakeVoice(Wave::sine, 80, 40, 0.45f, {0.005f, 0.6f, 0.0f, 0.3f}), 0.7f);
  AddNote(mix, Frames(0.05f), MakeVoice(Wave::noise, 0, 0, 0.3f, {0.01f, 0.7f, 0.0f, 0.3f}, 900.0f, 181), 0.8f);
  return mix;
}

std::vector<float> BonusUnselect() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, 880, 440, 0.22f, {0.01f, 0.2f, 0.0f, 0.08f}), 0.25f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.1f, {0.02f, 0.2f, 0.0f, 0.08f}, 3000.0f, 191), 0.25f);
  return mix;
}

// The second bonus panel: the phoenix's rising roar, the twist's whirl, the star's bright
// arpeggio, the last chance's gong and the magnifier's glassy sweep upwards.
std::vector<float> BonusPhoenix() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.4f, {0.15f, 0.4f, 0.0f, 0.25f}, 2600.0f, 193), 0.7f);
  AddNote(mix, 0, MakeVoice(Wave::square, 140, 420, 0.1f, {0.05f, 0.5f, 0.0f, 0.2f}, 1500.0f), 0.7f);
  return mix;
}

std::vector<float> BonusTwist() {
  std::vector<float> mix;
  // Start pitches go 500, 620, 740 Hz and round again, while each note slides to 900; that cycle
  // of three, twice over, gives the turning effect.
  for (int i = 0; i < 6; ++i)
    AddNote(
        mix, Frames(0.07f * static_cast<float>(i)),
        MakeVoice(Wave::sine, 500.0f + 120.0f * static_cast<float>(i % 3), 900, 0.16f, {0.005f, 0.12f, 0.0f, 0.05f}),
        0.14f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.15f, {0.1f, 0.3f, 0.0f, 0.15f}, 4000.0f, 197), 0.5f);
  return mix;
}

std::vector<float> BonusStar() {
  std::vector<float> mix;
  const int notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i)
    AddNote(mix, Frames(0.06f * static_cast<float>(i)),
            MakeVoice(Wave::sine, NoteHz(notes[i]), NoteHz(notes[i]), 0.22f, {0.002f, 0.3f, 0.0f, 0.15f}), 0.35f);
  return mix;
}

std::vector<float> BonusLastChance() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, NoteHz(45), NoteHz(45), 0.4f, {0.002f, 1.2f, 0.0f, 0.5f}), 1.3f);
  // Begins 1 percent sharp, at about 222 Hz, and settles to 220, the octave above the 110 Hz tone.
  AddNote(mix, 0, MakeVoice(Wave::sine, NoteHz(57) * 1.01f, NoteHz(57), 0.2f, {0.002f, 0.9f, 0.0f, 0.4f}), 1.0f);
  AddNote(mix, 0, MakeVoice(Wave::noise, 0, 0, 0.2f, {0.001f, 0.1f, 0.0f, 0.05f}, 3000.0f, 199), 0.1f);
  return mix;
}

std::vector<float> BonusMagnifier() {
  std::vector<float> mix;
  AddNote(mix, 0, MakeVoice(Wave::sine, 700, 1900, 0.2f, {0.01f, 0.4f, 0.0f, 0.15f}), 0.45f);
  // The same slide an octave up, started 0.1 s late, so it trails the first like an echo.
  AddNote(mix, Frames(0.1f), MakeVoice(Wave::sine, 1400, 3800, 0.1f, {0.01f, 0.35f, 0.0f, 0.15f}), 0.4f);
  return mix;
}

}  // namespace

// Runs every recipe anew on each call and holds all the results in memory. The channel count has
// to match how the samples are laid out: 1 for the mono recipes, 2 for those passed through
// Stereo. Fall gives three files, one for each cascade, and Sweep gives two. The last field sends
// an entry to the Ogg encoder when true and to the WAV writer when false.
std::vector<MadeSound> MakeSounds() {
  return {
      {"Sounds/click.wav", 1, Click(), false},
      {"Sounds/hover.wav", 1, Hover(), false},
      {"Sounds/open.wav", 1, Sweep(400, 900), false},
      {"Sounds/close.wav", 1, Sweep(900, 400), false},
      {"Sounds/tick.wav", 1, Tick(), false},
      {"Sounds/chime.wav", 1, Chime(), false},
      {"Sounds/buzz.wav", 1, Buzz(), false},
      {"Sounds/whoosh.wav", 1, Whoosh(), false},
      {"Sounds/video_track.wav", 1, VideoTrack(), false},
      {"Sounds/fall1.wav", 1, Fall(0), false},
      {"Sounds/fall2.wav", 1, Fall(1), false},
      {"Sounds/fall3.wav", 1, Fall(2), false},
      {"Sounds/chain.wav", 1, Chain(), false},
      {"Sounds/select.wav", 1, Select(), false},
      {"Sounds/swap.wav", 1, Swap(), false},
      {"Sounds/mismatch.wav", 1, Mismatch(), false},
      {"Sounds/lock_break.wav", 1, LockBreak(), false},
      {"Sounds/ice_break.wav", 1, IceBreak(), false},
      {"Sounds/puzzle_break.wav", 1, PuzzleBreak(), false},
      {"Sounds/trophy_appear.wav", 1, TrophyAppear(), false},
      {"Sounds/rocket_flight.wav", 1, RocketFlight(), false},
      {"Sounds/burst.wav", 1, Burst(), false},
      {"Sounds/breeze.wav", 1, Breeze(), false},
      {"Sounds/heating.wav", 1, Heating(), false},
      {"Sounds/fire_start.wav", 1, FireStart(), false},
      {"Sounds/fire_end.wav", 1, FireEnd(), false},
      {"Sounds/bonus_hammer.wav", 1, BonusHammer(), false},
      {"Sounds/bonus_bomb.wav", 1, BonusBomb(), false},
      {"Sounds/bonus_chariot.wav", 1, BonusChariot(), false},
      {"Sounds/chariot_move.wav", 1, ChariotMove(), false},
      {"Sounds/bonus_time.wav", 1, BonusTime(), false},
      {"Sounds/freeze.wav", 1, Freeze(), false},
      {"Sounds/bonus_lightning.wav", 1, BonusLightning(), false},
      {"Sounds/bonus_unselect.wav", 1, BonusUnselect(), false},
      {"Sounds/bonus_phoenix.wav", 1, BonusPhoenix(), false},
      {"Sounds/bonus_twist.wav", 1, BonusTwist(), false},
      {"Sounds/bonus_star.wav", 1, BonusStar(), false},
      {"Sounds/bonus_last_chance.wav", 1, BonusLastChance(), false},
      {"Sounds/bonus_magnifier.wav", 1, BonusMagnifier(), false},
      {"Sounds/splash_logo.wav", 1, SplashLogo(), false},
      {"Sounds/intro_waves.wav", 1, IntroWaves(), false},
      {"Sounds/intro_hammer.wav", 1, IntroHammer(), false},
      {"Sounds/outro_bells.wav", 1, OutroBells(), false},
      {"Sounds/outro_firework.wav", 1, OutroFirework(), false},
      {"Music/gallery_theme.ogg", 2, Stereo(GalleryTheme()), true},
      {"Music/ambient.ogg", 2, Stereo(Ambient()), true},
      {"Music/init_theme.ogg", 2, Stereo(InitTheme()), true},
      {"Music/intro_theme.ogg", 2, Stereo(IntroTheme()), true},
      {"Music/outro_theme.ogg", 2, Stereo(OutroTheme()), true},
  };
}

// Writes in list order and gives up at the first failure, leaving the files already written in
// place.
bool WriteSounds(const std::vector<MadeSound>& sounds, const std::string& data_dir, std::string& why) {
  for (const MadeSound& sound : sounds) {
    const std::string path = data_dir + "/" + sound.path;
    std::error_code error;
    // A folder that exists already is no error, and the error_code form reports a failure without
    // throwing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!sound.ogg) {
      if (!WriteWav(path, sound.channels, kSynthRate, sound.samples, &why)) return false;
      continue;
    }
    std::vector<uint8_t> bytes;
    // The whole stream is encoded in memory first, so a refused encode leaves the file on disk
    // untouched.
    if (!EncodeOggVorbis(sound.channels, kSynthRate, sound.samples, 0.3f, bytes, why)) {
      // The encoder knows nothing of paths, so the sound's own is put in front of its message.
      why = sound.path + ": " + why;
      return false;
    }
    if (!ReplaceFile(path, bytes.data(), bytes.size(), &why)) return false;
  }
  return true;
}

}  // namespace zant::tools
