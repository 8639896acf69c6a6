// The mixer's handle and slot bookkeeping: a table of slots, each free or holding a
// sample or a playback, reused through a free list. A handle is the slot's index + 1 in
// its low 16 bits and the slot's generation in the high ones, so a handle of a freed or
// reused slot is refused; a handle is never 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/IAudioSource.h"
#include "platform/audio/IPlatformAudio.h"
#include "platform/audio/PcmData.h"

namespace zant::platform {

constexpr uint32_t kMixerMaxSlots = 0xFFFF;  // also the "no slot" answer of Allocate
constexpr uint32_t kMixerBufferFrames = 256;
constexpr int kMixerAttributeCount = 3;

enum class MixerKind : uint8_t { Free, Sample, SamplePlayback, Stream, Module };

struct MixerSlide {
  bool active = false;
  bool stop_at_end = false;  // a volume slide to -1
  float target = 0.0f;
  uint64_t frames_left = 0;
};

struct MixerPlayback {
  std::unique_ptr<IAudioSource> source;
  int global = kGlobalSampleVolume;
  int rate = 0;
  int channels = 0;
  int state = kChannelStopped;
  bool loop = false;
  bool ended = false;      // ran off its end: the next play starts over
  bool exhausted = false;  // the source has no frame after the buffer's last
  float attributes[kMixerAttributeCount] = {0.0f, 1.0f, 0.0f};
  MixerSlide slides[kMixerAttributeCount];
  uint64_t position = 0;  // the frame being heard
  // Stereo frames from the source. buffer[0] may be the last frame of the previous
  // fill (the one being heard), so a loop's wrap can lie between buffer[0] and buffer[1].
  std::vector<float> buffer = std::vector<float>((kMixerBufferFrames + 1) * 2);
  uint32_t count = 0;        // frames in buffer
  uint32_t at = 0;           // the frame being heard, in buffer
  double fraction = 0.0;     // how far towards buffer[at + 1]
  uint64_t first_index = 0;  // source frame of buffer[0]
  uint64_t base_index = 0;   // source frame of buffer[1]
  uint64_t read_index = 0;   // the source frame the next read gives
  uint32_t owner = 0;        // the sample's slot, for sample playbacks

  uint64_t IndexAt(uint32_t k) const { return k == 0 ? first_index : base_index + k - 1; }
};

struct MixerSample {
  std::shared_ptr<const PcmData> pcm;
  int max_playbacks = 1;
  std::vector<uint32_t> playbacks;  // slots, busy or idle
};

struct MixerSlot {
  MixerKind kind = MixerKind::Free;
  uint16_t generation = 1;
  std::unique_ptr<MixerSample> sample;
  std::unique_ptr<MixerPlayback> playback;
};

class CMixerSlots {
public:
  AudioHandle HandleOf(uint32_t index) const;
  // The slot a live handle names; null for 0, a freed or reused slot, and (with
  // channels_only) a sample.
  MixerSlot* Find(AudioHandle handle, bool channels_only);
  // A free slot's index, reused first; kMixerMaxSlots when the table is full.
  uint32_t Allocate();
  // Spends the slot's current handle (the slot stays as it is).
  void Retire(uint32_t index);
  // Frees the slot: empties it, spends its handle and puts it on the free list.
  void Release(uint32_t index);
  void Clear();

  uint32_t size() const { return static_cast<uint32_t>(_slots.size()); }
  MixerSlot& operator[](uint32_t index) { return _slots[index]; }
  const MixerSlot& operator[](uint32_t index) const { return _slots[index]; }
  std::vector<MixerSlot>::iterator begin() { return _slots.begin(); }
  std::vector<MixerSlot>::iterator end() { return _slots.end(); }

private:
  std::vector<MixerSlot> _slots;
  std::vector<uint32_t> _free;
};

}  // namespace zant::platform
