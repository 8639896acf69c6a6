// Our synthesiser: sine, square and noise voices shaped by ADSR envelopes and a one-pole
// low-pass filter, mixed into float samples at 44.1 kHz. Noise comes from a fixed seed,
// so every run makes the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zant::tools {

inline constexpr int kSynthRate = 44100;

enum class Wave { sine, square, noise };

struct Envelope {
  float attack = 0.005f;  // seconds
  float decay = 0.05f;
  float sustain = 0.7f;  // level
  float release = 0.05f;
  // The level at t seconds into a note held for `held` seconds (release follows it).
  float At(float t, float held) const;
  float Length(float held) const { return held + release; }
};

struct Voice {
  Wave wave = Wave::sine;
  float start_hz = 440.0f;
  float end_hz = 440.0f;  // glides linearly over the note
  float gain = 0.5f;
  Envelope envelope;
  float cutoff_hz = 0.0f;  // one-pole low-pass; 0 leaves the voice unfiltered
  uint32_t seed = 1;       // for noise
};

// Adds one note of voice, held for `held` seconds, into mix from frame `at` on
// (mono); the mix grows as needed.
void AddNote(std::vector<float>& mix, size_t at, const Voice& voice, float held);

// The frequency of a MIDI-style note number (69 = 440 Hz).
float NoteHz(int note);

}  // namespace zant::tools
