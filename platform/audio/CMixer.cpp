/*
 * Turns loaded sounds into handles and mixes those that play into one clamped stereo float stream.
 * Samples, modules and streams live in slots; a playable slot holds a playback that pulls source
 * frames through a small buffer, resampled to the device rate. Control calls change playbacks
 * under one mutex, and Mix takes the same mutex, so a change is heard from the next mixed block
 * on. Init must succeed before handles can be made, and Free closes the output before it clears
 * the slots. Failures leave a code for GetLastError.
 */
#include "platform/audio/CMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/audio/CModuleSource.h"
#include "platform/audio/COggSource.h"
#include "platform/audio/CPcmSource.h"
#include "platform/audio/WavDecoder.h"

namespace zant::platform {
namespace {

// Doubles as the mark for "no slot": Allocate gives it back when it finds no room, and
// SampleGetChannel starts its search from it. Valid indexes lie below it.
constexpr uint32_t kMaxSlots = kMixerMaxSlots;
constexpr uint32_t kBufferFrames = kMixerBufferFrames;
// AttributeIndex, ResetPlayback and the three-part initialisers in MixPlayback all count on
// exactly three attributes, so a new one has to be added in each of them.
constexpr int kAttributeCount = kMixerAttributeCount;
// Also bounds the overflow guard in ResampleFrames. At the lowest device rate, 1 Hz, an advance is
// at most 1000000 * 2^32, and 4095 such steps come to about 1.76e19, still below 2^64 (about
// 1.84e19).
constexpr int kMaxFrequency = 1000000;
constexpr int kMaxBufferMs = 5000;
// A sample decoded at load may not grow past this many 16-bit values (about 190 s of
// 44.1 kHz stereo); longer sounds belong in streams.
constexpr size_t kMaxSampleValues = size_t{1} << 24;
// Gains and rate are held for this many frames while they slide.
constexpr uint32_t kRampFrames = 32;
constexpr double kOne = 4294967296.0;  // 1.0 in the mixer's 32.32 fixed point

// Gives the place of an attribute in a playback's attributes and slides arrays: 0 rate, 1 volume,
// 2 pan. Callers must test for -1 before they index with it.
int AttributeIndex(int attribute) {
  switch (attribute) {
    case kAttributeFrequency:
      return 0;
    case kAttributeVolume:
      return 1;
    case kAttributePan:
      return 2;
    default:
      return -1;
  }
}

// Decodes block by block into 16-bit values, so a sample's playbacks can share one finished
// buffer. On failure pcm may be partly filled; SampleLoad then drops it.
bool DecodeOggWhole(const void* data, size_t size, PcmData* pcm, int* error) {
  std::unique_ptr<COggSource> source = COggSource::OpenMemory(data, size, error);
  if (!source) return false;
  pcm->rate = source->Rate();
  pcm->channels = source->Channels();
  std::vector<float> block(4096 * 2);
  for (;;) {
    const uint32_t got = source->Read(block.data(), 4096);
    if (got == 0) break;
    const size_t channels = static_cast<size_t>(pcm->channels);
    // Checked before the block is appended, so the vector never passes the limit. The count is in
    // values, not frames: 4096 stereo frames add 8192.
    if (pcm->samples.size() + size_t{got} * channels > kMaxSampleValues) {
      *error = kAudioErrorMemory;
      return false;
    }
    for (size_t i = 0; i < got; ++i) {
      for (size_t c = 0; c < channels; ++c) {
        // The source writes two floats a frame even for mono, hence the stride of 2 with only the
        // first channels values taken. Scaling by 32767 keeps the range symmetric: 1.0 gives
        // 32767, -1.0 gives -32767, and 0.5 (16383.5) rounds to 16384. Without the clamp, a
        // decoder peak above 1.0 would not fit in 16 bits.
        const float v = std::clamp(block[2 * i + c], -1.0f, 1.0f) * 32767.0f;
        pcm->samples.push_back(static_cast<int16_t>(std::lround(v)));
      }
    }
  }
  // Asked for while the source still exists, since it is destroyed on return and the samples
  // outlive it.
  pcm->damaged = source->TakeDecodeError();
  return true;
}

// One source frame per output frame in 32.32 fixed point: the upper 32 bits count whole frames,
// the lower 32 the part between two frames.
constexpr uint64_t kUnitAdvance = uint64_t{1} << 32;
constexpr float kToFraction = static_cast<float>(1.0 / kOne);

// Both sides of a stereo frame in one register.
typedef float Pair __attribute__((vector_size(8)));
// Two stereo frames.
typedef float Quad __attribute__((vector_size(16)));

// The path without resampling: adds onto what other playbacks have already put in the block. The
// restrict promise lets the loop be vectorised, so the two buffers must not overlap.
void AddFrames(float* __restrict to, const float* __restrict from, uint32_t frames, float left, float right) {
  for (size_t k = 0; k < frames; ++k) {
    to[2 * k] += from[2 * k] * left;
    to[2 * k + 1] += from[2 * k + 1] * right;
  }
}

// Linear steps between buffer frames while the frame after the heard one is in the
// buffer; gives the output frames made. Each frame's position is worked out from the
// first, so no frame waits on the one before it.
uint32_t ResampleFrames(float* __restrict to, const float* __restrict b, uint32_t* at, uint64_t* fraction,
                        uint64_t advance, uint32_t frames, uint32_t last, float left, float right) {
  const uint64_t start = *fraction;
  // The distance from the heard position to the buffer's last frame. It relies on at being below
  // last, which MixPlayback ensures by sending at == last to MixLastFrame; otherwise it would be
  // zero or wrap around.
  const uint64_t room = (static_cast<uint64_t>(last - *at) << 32) - start;
  // A short ramp that stays in the buffer spares the division (the bound keeps the
  // product from overflowing).
  uint32_t count = frames;
  if (frames > 4096 || (frames > 0 && (frames - 1) * advance >= room)) {
    // Rounds up to count the outputs whose position lies before last. With 3 frames of room and an
    // advance of 1.5, fit is 2: positions 0 and 1.5 are made, and the next one, 3.0, is last
    // itself and has no neighbour in the buffer yet.
    const uint64_t fit = advance == 0 ? frames : (room + advance - 1) / advance;
    count = static_cast<uint32_t>(std::min<uint64_t>(frames, fit));
  }
  const float* base = b + 2 * static_cast<size_t>(*at);
  const Pair gains = {left, right};
  // Two output frames a step in one register: the same operations on each value as one
  // frame at a time, so the sums are the same bits.
  const Quad gains4 = {left, right, left, right};
  size_t k = 0;
  for (; k + 2 <= count; k += 2) {
    const uint64_t first = start + k * advance;
    const uint64_t second = first + advance;
    // The upper half picks the source frame. The position is below last, so the frame after it,
    // which the four-float copy also reads, is still in the buffer.
    const float* c0 = base + 2 * static_cast<size_t>(first >> 32);
    const float* c1 = base + 2 * static_cast<size_t>(second >> 32);
    const auto f0 = static_cast<float>(static_cast<int64_t>(first & 0xFFFFFFFFu)) * kToFraction;
    const auto f1 = static_cast<float>(static_cast<int64_t>(second & 0xFFFFFFFFu)) * kToFraction;
    Quad around0;  // c0's frame and the one after it
    Quad around1;
    // Copied with memcpy because float data need not be aligned for a vector register; a cast
    // pointer would demand that alignment.
    std::memcpy(&around0, c0, sizeof(Quad));
    std::memcpy(&around1, c1, sizeof(Quad));
    // Regroups by role instead of by output frame: now holds the two heard frames, next the frame
    // that follows each. One subtraction and one multiplication then interpolate both outputs.
    const Quad now = __builtin_shufflevector(around0, around1, 0, 1, 4, 5);
    const Quad next = __builtin_shufflevector(around0, around1, 2, 3, 6, 7);
    const Quad f = {f0, f0, f1, f1};
    Quad sum;
    std::memcpy(&sum, to + 2 * k, sizeof(Quad));
    sum += (now + (next - now) * f) * gains4;
    std::memcpy(to + 2 * k, &sum, sizeof(Quad));
  }
  // Makes the odd frame left when count is not even, in half-width registers and with the same
  // arithmetic.
  for (; k < count; ++k) {
    const uint64_t position = start + k * advance;
    const float* c = base + 2 * static_cast<size_t>(position >> 32);
    const auto f = static_cast<float>(static_cast<int64_t>(position & 0xFFFFFFFFu)) * kToFraction;
    Pair now;
    Pair next;
    Pair sum;
    std::memcpy(&now, c, sizeof(Pair));
    std::memcpy(&next, c + 2, sizeof(Pair));
    std::memcpy(&sum, to + 2 * k, sizeof(Pair));
    sum += (now + (next - now) * f) * gains;
    std::memcpy(to + 2 * k, &sum, sizeof(Pair));
  }
  // Advances from the starting position, not by repeated rounding, so the split into ramps adds no
  // drift. The whole part moves at and may land beyond last when the rate skips frames; Refill
  // copes with that.
  const uint64_t end = start + count * advance;
  *at += static_cast<uint32_t>(end >> 32);
  *fraction = end & 0xFFFFFFFFu;
  return count;
}

// The last frame of a source that has ended: the one after it is silence.
uint32_t MixLastFrame(float* to, const float* c, uint32_t* at, uint64_t* fraction, uint64_t advance, uint32_t frames,
                      float left, float right) {
  // Fades the frame out linearly instead of cutting it off. From fraction 0 with an advance of
  // 0.25, the frame is heard at 1, 0.75, 0.5 and 0.25; then at steps past last, which MixPlayback
  // takes as the end of the playback.
  const uint32_t last = *at;
  uint64_t f = *fraction;
  uint32_t done = 0;
  for (; done < frames && *at == last; ++done) {
    const float keep = 1.0f - static_cast<float>(static_cast<int64_t>(f)) * kToFraction;
    to[2 * done] += c[0] * keep * left;
    to[2 * done + 1] += c[1] * keep * right;
    f += advance;
    *at += static_cast<uint32_t>(f >> 32);
    f &= 0xFFFFFFFFu;
  }
  *fraction = f;
  return done;
}

// Appends to bytes and does not clear it first. On a read error it returns false with what was
// read so far still in there.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof(block), file)) > 0) bytes->insert(bytes->end(), block, block + got);
  // fread gives 0 both at the end of the file and on an error, so the loop's end alone does not
  // tell them apart.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

// Takes ownership of the output. A null one is allowed: Init then works just for
// kAudioNoSoundDevice and reports no device for the others.
CMixer::CMixer(std::unique_ptr<IAudioOutput> output) : output_(std::move(output)) {}

// The output's callback holds a bare this pointer, so the output has to be closed before the
// members go away.
CMixer::~CMixer() { Free(); }

// Returns false so that callers can write return Fail(...). In methods that return a handle, the
// false becomes 0, which is the failed handle.
bool CMixer::Fail(int error) {
  last_error_ = error;
  return false;
}

// Clears the previous error, so GetLastError speaks of the latest call that sets it and not of an
// older failure.
bool CMixer::Succeed() {
  last_error_ = kAudioOk;
  return true;
}

bool CMixer::CheckStarted() { return started_ || Fail(kAudioErrorNotStarted); }

// --- Device ---------------------------------------------------------------------------

bool CMixer::Init(int device, int frequency) {
  {
    std::lock_guard lock(mutex_);
    // A second Init is refused until Free has run, so a running output is not opened over again.
    if (started_) return Fail(kAudioErrorParameter);
    if (frequency <= 0 || frequency > 384000) return Fail(kAudioErrorParameter);
    if (device != kAudioDefaultDevice && device != kAudioNoSoundDevice && device != 1) return Fail(kAudioErrorNoDevice);
  }
  bool has_output = false;
  if (device != kAudioNoSoundDevice) {
    std::string why;
    // The output's thread starts mixing at once and takes the lock, so it opens outside it.
    if (output_ == nullptr || !output_->Open(
                                  frequency, [this](float* out, uint32_t frames) { Mix(out, frames); }, &why)) {
      std::lock_guard lock(mutex_);
      return Fail(kAudioErrorNoDevice);
    }
    has_output = true;
  }
  // Until this block has run, Mix finds started_ false and gives silence, so callbacks that come
  // early do not see a half-set state.
  std::lock_guard lock(mutex_);
  frequency_ = frequency;
  has_output_ = has_output;
  paused_ = false;
  stopped_ = false;
  started_ = true;
  return Succeed();
}

// Can be called without a successful Init: has_output_ is then false and nothing is closed. The
// global volumes and the buffer length survive and hold for the next Init.
void CMixer::Free() {
  bool close = false;
  {
    std::lock_guard lock(mutex_);
    close = has_output_;
  }
  // Closing waits for the output's thread, which may be waiting for the lock.
  if (close) output_->Close();
  std::lock_guard lock(mutex_);
  slots_.Clear();
  has_output_ = false;
  started_ = false;
  paused_ = false;
  stopped_ = false;
  last_error_ = kAudioOk;
}

// Lifts both Pause and Stop. After Pause the playbacks go on, as their states were left alone;
// after Stop they stay silent until ChannelPlay is called for each.
bool CMixer::Start() {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  paused_ = false;
  stopped_ = false;
  return Succeed();
}

bool CMixer::Pause() {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  paused_ = true;
  return Succeed();
}

bool CMixer::Stop() {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  for (Slot& slot : slots_) {
    if (slot.playback) {
      // Position and buffer are kept, so a later ChannelPlay without restart goes on from here.
      // Slides are dropped, or they would resume with it.
      slot.playback->state = kChannelStopped;
      for (Slide& slide : slot.playback->slides) slide = Slide{};
    }
  }
  stopped_ = true;
  return Succeed();
}

bool CMixer::GetDeviceInfo(AudioDeviceInfo* info) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  if (info == nullptr) return Fail(kAudioErrorParameter);
  if (has_output_) {
    info->name = output_->DeviceName();
    info->driver = output_->DriverName();
  } else {
    info->name = "No sound";
    info->driver = "";
  }
  return Succeed();
}

int CMixer::GetLastError() const { return last_error_; }

bool CMixer::SetBufferLength(int milliseconds) {
  std::lock_guard lock(mutex_);
  if (milliseconds <= 0 || milliseconds > kMaxBufferMs) return Fail(kAudioErrorParameter);
  // Only kept: the device buffer stays small so positions follow what is heard.
  buffer_ms_ = milliseconds;
  return Succeed();
}

int CMixer::GetBufferLength() const {
  std::lock_guard lock(mutex_);
  return buffer_ms_;
}

void CMixer::SetGlobalVolume(int which, int volume) {
  std::lock_guard lock(mutex_);
  // which is used directly as an index into global_volumes_, so the range test also protects the
  // array. Both volume calls work before Init.
  if (which < kGlobalSampleVolume || which > kGlobalModuleVolume) {
    Fail(kAudioErrorParameter);
    return;
  }
  // 10000 stands for full volume. MixPlayback divides by it, so 2500 becomes a gain of 0.25, and
  // 12000 is held to 10000.
  global_volumes_[which] = std::clamp(volume, 0, 10000);
  Succeed();
}

int CMixer::GetGlobalVolume(int which) const {
  std::lock_guard lock(mutex_);
  if (which < kGlobalSampleVolume || which > kGlobalModuleVolume) return 0;
  return global_volumes_[which];
}

// --- Handles --------------------------------------------------------------------------

MixerPlayback* CMixer::FindChannel(AudioHandle handle) {
  if (!started_) {
    Fail(kAudioErrorNotStarted);
    return nullptr;
  }
  Slot* slot = slots_.Find(handle, true);
  if (slot == nullptr) {
    Fail(kAudioErrorHandle);
    return nullptr;
  }
  return slot->playback.get();
}

// Gives a playback its defaults: stopped, no loop, the source's own rate, full volume, centred, no
// slides. The array positions are those of AttributeIndex, and playback->rate must be set before
// the call.
void CMixer::ResetPlayback(Playback* playback) {
  playback->state = kChannelStopped;
  playback->loop = false;
  playback->attributes[0] = static_cast<float>(playback->rate);
  playback->attributes[1] = 1.0f;
  playback->attributes[2] = 0.0f;
  for (Slide& slide : playback->slides) slide = Slide{};
  Rewind(playback, 0);
}

// Moves the bookkeeping and drops buffered frames, but leaves the source alone; ChannelPlay and
// ChannelSetPosition seek it first. With count and at both 0, the next mix refills before it makes
// a frame, and clearing exhausted lets that refill happen.
void CMixer::Rewind(Playback* playback, uint64_t frame) {
  playback->position = frame;
  playback->read_index = frame;
  playback->first_index = frame;
  playback->base_index = frame;
  playback->fraction = 0.0;
  playback->count = 0;
  playback->at = 0;
  playback->exhausted = false;
  playback->ended = false;
}

// --- Samples --------------------------------------------------------------------------

AudioHandle CMixer::SampleLoad(const void* data, size_t size, int max_playbacks) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return 0;
  if (max_playbacks < 1 || max_playbacks > static_cast<int>(kMaxSlots)) return Fail(kAudioErrorParameter);
  if (data == nullptr || size == 0) return Fail(kAudioErrorNotThisKind);
  auto pcm = std::make_shared<PcmData>();
  // The content decides the format, not a name: what does not look like WAV is tried as Ogg, and
  // the Ogg decoder's error is then the one reported.
  if (LooksLikeWav(data, size)) {
    if (!DecodeWav(data, size, pcm.get())) return Fail(kAudioErrorNotThisKind);
  } else {
    int error = kAudioOk;
    if (!DecodeOggWhole(data, size, pcm.get(), &error)) return Fail(error);
  }
  // Taken after decoding has worked, so bad data leaves no half-filled slot behind.
  const uint32_t index = slots_.Allocate();
  if (index == kMaxSlots) return Fail(kAudioErrorMemory);
  Slot& slot = slots_[index];
  slot.kind = Kind::Sample;
  slot.sample = std::make_unique<Sample>();
  slot.sample->pcm = std::move(pcm);
  slot.sample->max_playbacks = max_playbacks;
  Succeed();
  return slots_.HandleOf(index);
}

bool CMixer::SampleFree(AudioHandle sample) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  Slot* slot = slots_.Find(sample, false);
  if (slot == nullptr || slot->kind != Kind::Sample) return Fail(kAudioErrorHandle);
  // Copied so that the loop walks a list which releasing the playbacks cannot change. They go
  // first because they belong to the sample.
  const std::vector<uint32_t> playbacks = slot->sample->playbacks;
  for (uint32_t playback : playbacks) slots_.Release(playback);
  // The low 16 bits of a handle hold the slot index plus one, so low bits of 5 mean slot 4. The
  // bits above them are ignored here, as Find has already accepted the whole handle.
  slots_.Release(static_cast<uint32_t>((sample & 0xFFFFu) - 1));
  return Succeed();
}

bool CMixer::SampleGetInfo(AudioHandle sample, AudioSampleInfo* info) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  Slot* slot = slots_.Find(sample, false);
  if (slot == nullptr || slot->kind != Kind::Sample) return Fail(kAudioErrorHandle);
  if (info == nullptr) return Fail(kAudioErrorParameter);
  info->frequency = slot->sample->pcm->rate;
  info->channels = slot->sample->pcm->channels;
  info->max_playbacks = slot->sample->max_playbacks;
  return Succeed();
}

// Takes just max_playbacks from info; the frequency and channels given there are ignored, since
// they belong to the decoded data.
bool CMixer::SampleSetInfo(AudioHandle sample, const AudioSampleInfo& info) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  Slot* slot = slots_.Find(sample, false);
  if (slot == nullptr || slot->kind != Kind::Sample) return Fail(kAudioErrorHandle);
  if (info.max_playbacks < 1 || info.max_playbacks > static_cast<int>(kMaxSlots)) return Fail(kAudioErrorParameter);
  // Playbacks beyond a lowered limit play on; no new one is made past it.
  slot->sample->max_playbacks = info.max_playbacks;
  return Succeed();
}

// Picks a playback in three steps: an idle one, else a new one while the limit allows, else one
// taken from a sound in progress. With only_new the last step fails instead, though an idle
// playback still counts as free.
AudioHandle CMixer::SampleGetChannel(AudioHandle sample, bool only_new) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return 0;
  Slot* slot = slots_.Find(sample, false);
  if (slot == nullptr || slot->kind != Kind::Sample) return Fail(kAudioErrorHandle);
  const uint32_t sample_index = (sample & 0xFFFFu) - 1;
  // An idle playback (never played, stopped or finished) is used first.
  uint32_t chosen = kMaxSlots;
  for (uint32_t index : slot->sample->playbacks) {
    if (slots_[index].playback->state == kChannelStopped) {
      chosen = index;
      break;
    }
  }
  if (chosen == kMaxSlots && slot->sample->playbacks.size() < static_cast<size_t>(slot->sample->max_playbacks)) {
    const uint32_t index = slots_.Allocate();
    if (index == kMaxSlots) return Fail(kAudioErrorMemory);
    Slot& fresh = slots_[index];  // slot may have moved with the vector
    fresh.kind = Kind::SamplePlayback;
    fresh.playback = std::make_unique<Playback>();
    Playback& playback = *fresh.playback;
    playback.global = kGlobalSampleVolume;
    playback.owner = sample_index;
    // The sample is looked up again by its index, because slot may no longer point to a valid
    // place after Allocate.
    Sample& owner = *slots_[sample_index].sample;
    // Every playback has its own source with its own read place, while the decoded samples are
    // shared through the pointer.
    playback.source = std::make_unique<CPcmSource>(owner.pcm);
    playback.rate = owner.pcm->rate;
    playback.channels = owner.pcm->channels;
    owner.playbacks.push_back(index);
    ResetPlayback(&playback);
    Succeed();
    return slots_.HandleOf(index);
  }
  Sample& owner = *slots_[sample_index].sample;
  if (chosen == kMaxSlots) {
    if (only_new) return Fail(kAudioErrorNoFreePlayback);
    // Takes the playback that is furthest into the sound: of positions 500, 9000 and 300 the
    // second goes. Paused ones count too. The test for kMaxSlots accepts the first entry even at
    // position 0, and the limit is at least 1, so the list has an entry here and one is chosen.
    uint64_t furthest = 0;
    for (uint32_t index : owner.playbacks) {
      if (chosen == kMaxSlots || slots_[index].playback->position > furthest) {
        chosen = index;
        furthest = slots_[index].playback->position;
      }
    }
  }
  // The old handle must not steer the new playback.
  slots_.Retire(chosen);
  ResetPlayback(slots_[chosen].playback.get());
  Succeed();
  return slots_.HandleOf(chosen);
}

// --- Modules and streams --------------------------------------------------------------

AudioHandle CMixer::AddChannelSource(Kind kind, std::unique_ptr<IAudioSource> source) {
  const uint32_t index = slots_.Allocate();
  if (index == kMaxSlots) return Fail(kAudioErrorMemory);
  Slot& slot = slots_[index];
  slot.kind = kind;
  slot.playback = std::make_unique<Playback>();
  Playback& playback = *slot.playback;
  playback.global = kind == Kind::Module ? kGlobalModuleVolume : kGlobalStreamVolume;
  // Rate and channels have to be read before the move below, which leaves source null.
  // ResetPlayback then needs the rate.
  playback.rate = source->Rate();
  playback.channels = source->Channels();
  playback.source = std::move(source);
  ResetPlayback(&playback);
  Succeed();
  return slots_.HandleOf(index);
}

AudioHandle CMixer::ModuleLoad(const void* data, size_t size) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return 0;
  int error = kAudioOk;
  std::unique_ptr<CModuleSource> source = CModuleSource::LoadMemory(data, size, &error);
  if (!source) return Fail(error);
  return AddChannelSource(Kind::Module, std::move(source));
}

AudioHandle CMixer::ModuleLoadFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return 0;
  // Opened merely to tell a file that cannot be opened from one whose content is not a module.
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) return Fail(kAudioErrorFileOpen);
  std::fclose(probe);
  int error = kAudioOk;
  std::unique_ptr<CModuleSource> source = CModuleSource::LoadFile(path, &error);
  if (!source) return Fail(error);
  return AddChannelSource(Kind::Module, std::move(source));
}

bool CMixer::ModuleFree(AudioHandle module) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  Slot* slot = slots_.Find(module, true);
  if (slot == nullptr || slot->kind != Kind::Module) return Fail(kAudioErrorHandle);
  slots_.Release((module & 0xFFFFu) - 1);
  return Succeed();
}

AudioHandle CMixer::StreamCreateFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return 0;
  unsigned char head[12] = {};
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) return Fail(kAudioErrorFileOpen);
  const size_t got = std::fread(head, 1, sizeof(head), probe);
  std::fclose(probe);
  // Twelve bytes are enough to choose the decoder, and a shorter file passes its real length. A
  // WAV is then read and decoded whole, while an Ogg file is opened as a source that decodes while
  // it plays.
  if (LooksLikeWav(head, got)) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) return Fail(kAudioErrorFileOpen);
    auto pcm = std::make_shared<PcmData>();
    if (!DecodeWav(bytes.data(), bytes.size(), pcm.get())) return Fail(kAudioErrorNotThisKind);
    return AddChannelSource(Kind::Stream, std::make_unique<CPcmSource>(std::move(pcm)));
  }
  int error = kAudioOk;
  std::unique_ptr<COggSource> source = COggSource::OpenFile(path, &error);
  if (!source) return Fail(error);
  return AddChannelSource(Kind::Stream, std::move(source));
}

AudioHandle CMixer::StreamCreateMemory(const void* data, size_t size) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return 0;
  if (data == nullptr || size == 0) return Fail(kAudioErrorNotThisKind);
  if (LooksLikeWav(data, size)) {
    auto pcm = std::make_shared<PcmData>();
    if (!DecodeWav(data, size, pcm.get())) return Fail(kAudioErrorNotThisKind);
    return AddChannelSource(Kind::Stream, std::make_unique<CPcmSource>(std::move(pcm)));
  }
  int error = kAudioOk;
  std::unique_ptr<COggSource> source = COggSource::OpenMemory(data, size, &error);
  if (!source) return Fail(error);
  return AddChannelSource(Kind::Stream, std::move(source));
}

bool CMixer::StreamFree(AudioHandle stream) {
  std::lock_guard lock(mutex_);
  if (!CheckStarted()) return false;
  Slot* slot = slots_.Find(stream, true);
  if (slot == nullptr || slot->kind != Kind::Stream) return Fail(kAudioErrorHandle);
  // Under the lock, so the caller may release the stream's memory as soon as this returns.
  slots_.Release((stream & 0xFFFFu) - 1);
  return Succeed();
}

// --- Channels -------------------------------------------------------------------------

bool CMixer::ChannelPlay(AudioHandle channel, bool restart) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  // A playback that ran out still has exhausted set and would end again at once, so it starts over
  // even without restart. If the seek fails, its state stays as it was.
  if (restart || playback->ended) {
    if (!playback->source->Seek(0)) return Fail(kAudioErrorPosition);
    Rewind(playback, 0);
  }
  playback->state = kChannelPlaying;
  return Succeed();
}

bool CMixer::ChannelPause(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  // Pausing a paused channel succeeds, but a stopped one is refused, or it would count as busy
  // when SampleGetChannel looks for idle playbacks.
  if (playback->state == kChannelStopped) return Fail(kAudioErrorParameter);
  playback->state = kChannelPaused;
  return Succeed();
}

bool CMixer::ChannelStop(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  playback->state = kChannelStopped;
  for (Slide& slide : playback->slides) slide = Slide{};
  return Succeed();
}

// A bad handle also answers stopped; the last error tells it from a channel that really is
// stopped.
int CMixer::ChannelIsActive(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return kChannelStopped;
  Succeed();
  return playback->state;
}

bool CMixer::ChannelSetLoop(AudioHandle channel, bool loop) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  playback->loop = loop;
  return Succeed();
}

bool CMixer::ChannelGetInfo(AudioHandle channel, AudioChannelInfo* info) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  if (info == nullptr) return Fail(kAudioErrorParameter);
  info->frequency = playback->rate;
  info->channels = playback->channels;
  return Succeed();
}

namespace {

// The attribute's value as the mixer keeps it; false for a value that means nothing.
bool ClampAttribute(int index, float value, int own_rate, float* out) {
  // NaN compares false with everything, so the limits below would let it through into the mix.
  if (std::isnan(value)) return false;
  switch (index) {
    case 0:
      // 0 asks for the source's own rate.
      *out = value <= 0.0f ? static_cast<float>(own_rate) : std::min(value, static_cast<float>(kMaxFrequency));
      *out = std::max(*out, 1.0f);
      return true;
    case 1:
      *out = std::clamp(value, 0.0f, 1.0f);
      return true;
    case 2:
      *out = std::clamp(value, -1.0f, 1.0f);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CMixer::ChannelSetAttribute(AudioHandle channel, int attribute, float value) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  const int index = AttributeIndex(attribute);
  float clamped = 0.0f;
  if (index < 0 || !ClampAttribute(index, value, playback->rate, &clamped)) return Fail(kAudioErrorParameter);
  // A running slide goes on from here to its target in the time it has left.
  playback->attributes[index] = clamped;
  return Succeed();
}

bool CMixer::ChannelGetAttribute(AudioHandle channel, int attribute, float* value) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  const int index = AttributeIndex(attribute);
  if (index < 0 || value == nullptr) return Fail(kAudioErrorParameter);
  *value = playback->attributes[index];
  return Succeed();
}

bool CMixer::ChannelSlideAttribute(AudioHandle channel, int attribute, float value, int milliseconds) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  const int index = AttributeIndex(attribute);
  if (index < 0 || milliseconds < 0) return Fail(kAudioErrorParameter);
  // A new slide replaces the one running on the same attribute, including its wish to stop the
  // channel at the end.
  Slide slide;
  if (index == 1 && value < 0.0f) {
    // A volume slide to a negative value fades out and then stops the channel.
    slide.stop_at_end = true;
    slide.target = 0.0f;
  } else if (!ClampAttribute(index, value, playback->rate, &slide.target)) {
    return Fail(kAudioErrorParameter);
  }
  // Counted in output frames, whatever the playback's rate: 250 ms at 44100 Hz are 11025 frames. A
  // paused channel is not mixed, so its slides wait with it.
  slide.frames_left = static_cast<uint64_t>(milliseconds) * static_cast<uint64_t>(frequency_) / 1000;
  // Happens for 0 ms and for times shorter than one output frame. The target is set at once, as a
  // step could not be divided over zero frames.
  if (slide.frames_left == 0) {
    playback->slides[index] = Slide{};
    playback->attributes[index] = slide.target;
    if (slide.stop_at_end) playback->state = kChannelStopped;
    return Succeed();
  }
  slide.active = true;
  playback->slides[index] = slide;
  return Succeed();
}

bool CMixer::ChannelIsSliding(AudioHandle channel, int attribute) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  const int index = AttributeIndex(attribute);
  if (index < 0) return Fail(kAudioErrorParameter);
  Succeed();
  return playback->slides[index].active;
}

uint64_t CMixer::ChannelGetPosition(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return 0;
  Succeed();
  // Positions are counted as 16-bit source data, even though the mixer works in floats: frame
  // 44100 of a stereo source is byte 176400. While playing, the value moves on once per mixed
  // block.
  return playback->position * 2u * static_cast<uint64_t>(playback->channels);
}

bool CMixer::ChannelSetPosition(AudioHandle channel, uint64_t bytes) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  // Rounds down to a whole frame: byte 10 in stereo, at 4 bytes a frame, gives frame 2.
  const uint64_t frame = bytes / (2u * static_cast<uint64_t>(playback->channels));
  if (!playback->source->Seek(frame)) {
    // The source may have moved; put it back where the playback was.
    playback->source->Seek(playback->position);
    // The buffered frames are dropped too, because the source now stands at position and no longer
    // where the buffer ended.
    Rewind(playback, playback->position);
    return Fail(kAudioErrorPosition);
  }
  Rewind(playback, frame);
  return Succeed();
}

double CMixer::ChannelBytesToSeconds(AudioHandle channel, uint64_t bytes) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr || playback->rate <= 0) return -1.0;
  Succeed();
  const uint64_t frames = bytes / (2u * static_cast<uint64_t>(playback->channels));
  // Uses the source's own rate, not the frequency attribute, so the answer is a place in the sound
  // and does not change when the pitch does.
  return static_cast<double>(frames) / playback->rate;
}

uint64_t CMixer::ChannelSecondsToBytes(AudioHandle channel, double seconds) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return 0;
  Succeed();
  // Written as a negation so that NaN gives 0 as well, along with zero and negative times.
  if (!(seconds > 0.0)) return 0;
  const auto frames = static_cast<uint64_t>(seconds * playback->rate);
  return frames * 2u * static_cast<uint64_t>(playback->channels);
}

bool CMixer::ChannelHadDecodeError(AudioHandle channel) {
  std::lock_guard lock(mutex_);
  Playback* playback = FindChannel(channel);
  if (playback == nullptr) return false;
  Succeed();
  return playback->source->TakeDecodeError();
}

// --- Mixing ---------------------------------------------------------------------------

uint32_t CMixer::ReadInto(Playback* playback, uint32_t offset) {
  IAudioSource& source = *playback->source;
  uint64_t start = playback->read_index;
  float* to = playback->buffer.data() + static_cast<size_t>(offset) * 2;
  uint32_t got = source.Read(to, kBufferFrames);
  // Loops without a gap: the kept last frame stays in front of the new frame 0, so resampling runs
  // from one into the other. read_index is 0 for a source that has given nothing since its start,
  // and such a source is not looped.
  if (got == 0 && playback->loop && playback->read_index > 0 && source.Seek(0)) {
    start = 0;
    got = source.Read(to, kBufferFrames);
  }
  playback->read_index = start + got;
  if (offset == 0) playback->first_index = start;
  // base_index is the source index of buffer frame 1 in both cases; frame 0 has first_index for
  // itself. After a loop the two do not follow each other: the kept frame may be 999 while the one
  // behind it is 0.
  playback->base_index = offset == 0 ? start + 1 : start;
  return got;
}

// Reads until the heard frame and the one after it are both in the buffer. On false, count is 1 if
// the heard frame was kept, which MixLastFrame then fades, or 0 if the playback had already
// skipped past it.
bool CMixer::Refill(Playback* playback) {
  Playback& p = *playback;
  while (p.at + 1 >= p.count) {
    uint32_t keep = 0;
    if (p.at < p.count) {
      // The frame being heard moves to the front.
      if (p.at != 0) {
        p.first_index = p.IndexAt(p.at);
        p.buffer[0] = p.buffer[2 * static_cast<size_t>(p.at)];
        p.buffer[1] = p.buffer[2 * static_cast<size_t>(p.at) + 1];
      }
      p.at = 0;
      keep = 1;
    } else {
      // What remains is the distance into the next read: at 1027 with a count of 1024 goes on at
      // frame 3. At very high rates this can take several reads, hence the loop.
      p.at -= p.count;  // a fast playback skipped past the buffer's end
    }
    const uint32_t got = ReadInto(&p, keep);
    p.count = keep + got;
    if (got == 0) return false;
  }
  return true;
}

// For a source that has run out, not for a fade or ChannelStop. The ended mark makes the next
// ChannelPlay begin at frame 0.
void CMixer::EndPlayback(uint32_t index) {
  Playback& playback = *slots_[index].playback;
  playback.state = kChannelStopped;
  playback.ended = true;
  for (Slide& slide : playback.slides) slide = Slide{};
  // A finished sample playback's handle is spent; the slot waits to be reused.
  if (slots_[index].kind == Kind::SamplePlayback) slots_.Retire(index);
}

// Adds one playback to the block. The outer loop cuts the block into segments, the middle one
// keeps the buffer filled, and the inner one makes short ramps with fixed gains. The attributes
// are written back after each segment. The lock must be held.
void CMixer::MixPlayback(uint32_t index, float* out, uint32_t frames) {
  Playback& p = *slots_[index].playback;
  const float global = static_cast<float>(global_volumes_[p.global]) / 10000.0f;
  const double per_hz = 1.0 / static_cast<double>(frequency_);
  uint32_t i = 0;
  bool ended = false;
  while (i < frames && !ended) {
    // A segment ends where the first slide does, so each slide moves by a fixed step in it.
    uint32_t segment = frames - i;
    float steps[kAttributeCount] = {0.0f, 0.0f, 0.0f};
    for (int a = 0; a < kAttributeCount; ++a) {
      const Slide& slide = p.slides[a];
      if (!slide.active) continue;
      // With 512 frames to make and slides that have 100 and 300 frames left, the segments are
      // 100, 200 and 212 frames long.
      segment = static_cast<uint32_t>(std::min<uint64_t>(segment, slide.frames_left));
      // Worked out anew for each segment from the present value, which is how a value set during a
      // slide still reaches the target on time.
      steps[a] = (slide.target - p.attributes[a]) / static_cast<float>(slide.frames_left);
    }
    const float frequency = p.attributes[0];
    const float volume = p.attributes[1];
    const float pan = p.attributes[2];
    float* o = out + static_cast<size_t>(i) * 2;
    const bool sliding = steps[0] != 0.0f || steps[1] != 0.0f || steps[2] != 0.0f;
    uint32_t done = 0;
    while (done < segment) {
      // exhausted keeps a source that has run out from being asked again while its last frame
      // fades.
      if (p.at + 1 >= p.count && !p.exhausted && !Refill(&p)) p.exhausted = true;
      if (p.at >= p.count) {
        ended = true;
        break;
      }
      const float* b = p.buffer.data();
      uint32_t at = p.at;
      // The fraction rests as a double between calls. It has at most 32 bits, so the way there and
      // back is exact.
      uint64_t fraction = static_cast<uint64_t>(p.fraction * kOne);
      const uint32_t last = p.count - 1;
      // Ramps follow each other until the buffer has no frame after the one heard.
      do {
        // Gains and rate hold for a short ramp, taken at its middle: a slide still moves
        // smoothly, and the frame loop stays small.
        const uint32_t ramp_end = sliding ? std::min(segment, done + kRampFrames) : segment;
        // The frames of a ramp stand at steps done + 1 to ramp_end, and this is their mean: for
        // the first 32 frames it is 16.5.
        const float middle = static_cast<float>(done) + 0.5f * static_cast<float>(ramp_end - done + 1);
        const float gain = (volume + steps[1] * middle) * global;
        const float ramp_pan = pan + steps[2] * middle;
        // Panning lowers the far side and leaves the near side at full gain: a pan of 0.25 gives
        // left 0.75 and right 1, and the centre gives 1 for both.
        const float left_gain = gain * std::min(1.0f, 1.0f - ramp_pan);
        const float right_gain = gain * std::min(1.0f, 1.0f + ramp_pan);
        const double rate = static_cast<double>(frequency + steps[0] * middle);
        // 32.32 fixed point, so the position's carry chain stays in integer registers.
        const auto advance = static_cast<uint64_t>(rate * per_hz * kOne);
        float* to = o + 2 * static_cast<size_t>(done);
        if (at == last) {
          done += MixLastFrame(to, b + 2 * static_cast<size_t>(at), &at, &fraction, advance, ramp_end - done, left_gain,
                               right_gain);
        } else if (fraction == 0 && advance == kUnitAdvance) {
          // At the source's own rate every frame is heard as it is.
          const uint32_t run = std::min(ramp_end - done, last - at);
          AddFrames(to, b + 2 * static_cast<size_t>(at), run, left_gain, right_gain);
          done += run;
          at += run;
        } else {
          done += ResampleFrames(to, b, &at, &fraction, advance, ramp_end - done, last, left_gain, right_gain);
        }
      } while (done < segment && at < last);
      p.at = at;
      p.fraction = static_cast<double>(fraction) / kOne;
    }
    // Smaller than the segment when the source ended early, so the attributes show how far the
    // slides really came.
    const auto moved = static_cast<float>(done);
    p.attributes[0] = frequency + steps[0] * moved;
    p.attributes[1] = volume + steps[1] * moved;
    p.attributes[2] = pan + steps[2] * moved;
    bool stop = false;
    for (int a = 0; a < kAttributeCount; ++a) {
      Slide& slide = p.slides[a];
      if (!slide.active) continue;
      // Cannot go below zero: the segment was cut to the shortest slide and done is at most the
      // segment.
      slide.frames_left -= done;
      if (slide.frames_left == 0) {
        // Sets the exact target, as the summed float steps may miss it slightly.
        p.attributes[a] = slide.target;
        slide.active = false;
        stop = stop || slide.stop_at_end;
      }
    }
    // When fade and source end together, the end of the source wins and EndPlayback does the
    // stopping.
    if (stop && !ended) {
      // Faded out: stopped like ChannelStop, so the handle still answers.
      p.position = p.IndexAt(p.at);
      p.state = kChannelStopped;
      return;
    }
    i += done;
  }
  if (ended) {
    EndPlayback(index);
    return;
  }
  p.position = p.IndexAt(p.at);
}

void CMixer::Mix(float* out, uint32_t frames) {
  // Cleared before any check, so a paused, stopped or not yet started mixer gives silence and
  // playbacks can simply add to the block.
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  if (!started_ || paused_ || stopped_) return;
  for (uint32_t index = 0; index < slots_.size(); ++index) {
    const Slot& slot = slots_[index];
    if (slot.playback && slot.playback->state == kChannelPlaying) MixPlayback(index, out, frames);
  }
  // Limits the sum, not the single sounds: two at 0.8 add up to 1.6 and leave as 1.0.
  for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace zant::platform
