/*
 * Adds notes into a mono mix as float samples. AddNote goes through a note frame by frame: it
 * advances the phase, takes a raw wave value, smooths it through the filter and scales it by the
 * gain and by Envelope::At for that moment. Phase, noise and filter start afresh with every call,
 * so overlapping notes simply sum, and nothing here clips the result.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace zant::tools {

float Envelope::At(float t, float held) const {
  if (t < 0.0f) return 0.0f;
  float level = 0.0f;
  // Stopping the clock at held keeps the level reached on release, even in mid-attack. With the
  // default envelope held 0.1 s, t = 0.125 gives 0.7 * (1 - 0.025 / 0.05) = 0.35.
  const float in_note = std::min(t, held);
  if (in_note < attack)
    level = attack > 0.0f ? in_note / attack : 1.0f;
  else if (in_note < attack + decay)
    level = 1.0f - (1.0f - sustain) * (decay > 0.0f ? (in_note - attack) / decay : 1.0f);
  else
    level = sustain;
  if (t <= held) return level;
  const float after = t - held;
  return after >= release ? 0.0f : level * (1.0f - after / release);
}

void AddNote(std::vector<float>& mix, size_t at, const Voice& voice, float held) {
  const size_t frames = static_cast<size_t>(std::ceil(voice.envelope.Length(held) * kSynthRate));
  if (mix.size() < at + frames) mix.resize(at + frames, 0.0f);
  double phase = 0.0;
  uint32_t noise = voice.seed ? voice.seed : 1;
  float filtered = 0.0f;
  const float alpha =
      voice.cutoff_hz > 0.0f ? 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * voice.cutoff_hz / kSynthRate) : 1.0f;
  for (size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    const float progress = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
    const double hz = voice.start_hz + (voice.end_hz - voice.start_hz) * progress;
    // Summing the steps keeps the wave free of jumps while the pitch glides.
    phase += hz / kSynthRate;
    phase -= std::floor(phase);
    float raw = 0.0f;
    switch (voice.wave) {
      case Wave::sine:
        raw = static_cast<float>(std::sin(2.0 * M_PI * phase));
        break;
      case Wave::square:
        raw = phase < 0.5 ? 1.0f : -1.0f;
        break;
      case Wave::noise:
        noise = noise * 1664525u + 1013904223u;
        raw = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
        break;
    }
    filtered += alpha * (raw - filtered);
    mix[at + i] += voice.gain * voice.envelope.At(t, held) * filtered;
  }
}

float NoteHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

}  // namespace zant::tools
