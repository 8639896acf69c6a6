/*
 * Streams Ogg Vorbis through vorbisfile, either from a file or from memory through read, seek and
 * tell callbacks. Both openers mark the state open once vorbisfile accepts the data, then let
 * Finish check the layout and store rate and channel count. Read turns decoded blocks into
 * interleaved stereo and notes damage in had_error_, which TakeDecodeError reports and clears.
 */
#include "platform/audio/COggSource.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "platform/audio/IPlatformAudio.h"

namespace zant::platform {

// The bytes vorbisfile reads through our callbacks. Not file-local: State holds one.
struct OggMemoryFile {
  const unsigned char* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
};

namespace {

// Copies whole items, as fread does: with 10 bytes left and items of 4 it gives 2 and moves on by
// 8. At the end it gives 0.
size_t MemoryRead(void* out, size_t item, size_t count, void* source) {
  auto* file = static_cast<OggMemoryFile*>(source);
  if (item == 0) return 0;
  const size_t items = std::min(count, (file->size - file->offset) / item);
  std::memcpy(out, file->data + file->offset, items * item);
  file->offset += items * item;
  return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<OggMemoryFile*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(file->offset);
  else if (whence == SEEK_END)
    base = static_cast<ogg_int64_t>(file->size);
  else if (whence != SEEK_SET)
    return -1;
  const ogg_int64_t target = base + offset;
  // A target equal to the size is allowed, since vorbisfile seeks to the end to learn the length.
  // A refused seek leaves the offset as it was.
  if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) return -1;
  file->offset = static_cast<size_t>(target);
  return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<OggMemoryFile*>(source)->offset); }

// Holes (a damaged page) are skipped; this many in one read end the stream instead.
constexpr int kMaxHolesPerRead = 64;

}  // namespace

// vorbisfile keeps the address of memory as its data source, so the State must stay at one place
// on the heap while the file is open.
struct COggSource::State {
  OggVorbis_File file{};
  OggMemoryFile memory;
  bool open = false;
};

COggSource::COggSource() : state_(std::make_unique<State>()) {}

COggSource::~COggSource() {
  // Only a file that vorbisfile opened is cleared; a source dropped after a failed open skips
  // this.
  if (state_->open) ov_clear(&state_->file);
}

std::unique_ptr<COggSource> COggSource::OpenMemory(const void* data, size_t size, int* error) {
  std::unique_ptr<COggSource> source(new COggSource());
  source->state_->memory = OggMemoryFile{static_cast<const unsigned char*>(data), size, 0};
  // The close callback is null because the bytes belong to the caller.
  const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
  if (data == nullptr ||
      ov_open_callbacks(&source->state_->memory, &source->state_->file, nullptr, 0, callbacks) != 0) {
    *error = kAudioErrorNotThisKind;
    return nullptr;
  }
  source->state_->open = true;
  if (!source->Finish(error)) return nullptr;
  return source;
}

std::unique_ptr<COggSource> COggSource::OpenFile(const std::string& path, int* error) {
  // Opening the path first tells a file that cannot be opened from one that is not Ogg Vorbis, so
  // each gets its own error code.
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) {
    *error = kAudioErrorFileOpen;
    return nullptr;
  }
  std::fclose(probe);
  std::unique_ptr<COggSource> source(new COggSource());
  if (ov_fopen(path.c_str(), &source->state_->file) != 0) {
    *error = kAudioErrorNotThisKind;
    return nullptr;
  }
  source->state_->open = true;
  if (!source->Finish(error)) return nullptr;
  return source;
}

bool COggSource::Finish(int* error) {
  const vorbis_info* info = ov_info(&state_->file, -1);
  // Read relies on this limit of one or two channels when it picks its left and right sides.
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    *error = kAudioErrorNotThisKind;
    return false;
  }
  rate_ = static_cast<int>(info->rate);
  channels_ = info->channels;
  return true;
}

int COggSource::Rate() const { return rate_; }

int COggSource::Channels() const { return channels_; }

uint32_t COggSource::Read(float* out, uint32_t frames) {
  uint32_t done = 0;
  int holes = 0;
  while (done < frames) {
    float** pcm = nullptr;
    int bitstream = 0;
    // One call may give fewer frames than asked, hence the loop; pcm points into vorbisfile's own
    // buffers, so the frames are copied out before the next call.
    const long got = ov_read_float(&state_->file, &pcm, static_cast<int>(frames - done), &bitstream);
    if (got == 0) break;
    if (got == OV_HOLE) {
      // A damaged or missing page: what follows still plays, but the file is not whole.
      had_error_ = true;
      // A hole adds no frames, so the limit bounds the loop on badly damaged data. The 65th hole
      // falls through to the check below, as OV_HOLE is negative, and ends the read.
      if (++holes <= kMaxHolesPerRead) continue;
    }
    if (got < 0) {
      had_error_ = true;
      break;
    }
    const vorbis_info* info = ov_info(&state_->file, bitstream);
    if (info == nullptr || info->channels != channels_) {
      // A chained stream whose layout changes cannot go on through this playback.
      had_error_ = true;
      break;
    }
    const float* left = pcm[0];
    // For mono this is pcm[0] again, so both sides get the same value.
    const float* right = pcm[channels_ - 1];
    for (long i = 0; i < got; ++i) {
      out[(done + static_cast<uint32_t>(i)) * 2] = left[i];
      out[(done + static_cast<uint32_t>(i)) * 2 + 1] = right[i];
    }
    done += static_cast<uint32_t>(got);
  }
  return done;
}

bool COggSource::TakeDecodeError() {
  const bool had = had_error_;
  had_error_ = false;
  return had;
}

bool COggSource::Seek(uint64_t frame) {
  const ogg_int64_t total = ov_pcm_total(&state_->file, -1);
  // The total is negative when the stream cannot seek. A frame equal to the total is accepted, and
  // the next Read then gives 0.
  if (total < 0 || frame > static_cast<uint64_t>(total)) return false;
  return ov_pcm_seek(&state_->file, static_cast<ogg_int64_t>(frame)) == 0;
}

}  // namespace zant::platform
