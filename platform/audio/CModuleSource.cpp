/*
 * Loads a module into a libxmp context and renders it on demand as float stereo. Both loaders hand
 * the loaded context to a new source, which owns it from then on, and then start its player. Read
 * pulls 16-bit audio through render_ until libxmp reports the end, which sets ended_; after that
 * Read gives 0 until a Seek restarts the player.
 */
#include "platform/audio/CModuleSource.h"

#include <xmp.h>

#include <algorithm>
#include <climits>

#include "platform/audio/IPlatformAudio.h"

namespace zant::platform {
namespace {

// libxmp's load calls return negated error codes, hence the minus; a system error stands for a
// file that could not be read, the rest for data that is no module.
int LoadError(int code) {
  if (code == -XMP_ERROR_SYSTEM) return kAudioErrorFileOpen;
  return kAudioErrorNotThisKind;
}

}  // namespace

CModuleSource::CModuleSource(void* context) : context_(context) {}

// Undoes the set-up in reverse: player, then module, then context. It also runs when Start fails
// in a loader.
CModuleSource::~CModuleSource() {
  auto context = static_cast<xmp_context>(context_);
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
}

std::unique_ptr<CModuleSource> CModuleSource::LoadMemory(const void* data, size_t size, int* error) {
  // The size is passed to libxmp as a long, so one that does not fit is refused before the cast.
  if (data == nullptr || size == 0 || size > static_cast<size_t>(LONG_MAX)) {
    *error = kAudioErrorNotThisKind;
    return nullptr;
  }
  xmp_context context = xmp_create_context();
  if (context == nullptr) {
    *error = kAudioErrorMemory;
    return nullptr;
  }
  const int code = xmp_load_module_from_memory(context, data, static_cast<long>(size));
  if (code != 0) {
    // No source owns the context yet, so it has to be freed by hand here.
    xmp_free_context(context);
    *error = LoadError(code);
    return nullptr;
  }
  std::unique_ptr<CModuleSource> source(new CModuleSource(context));
  if (!source->Start(error)) return nullptr;
  return source;
}

std::unique_ptr<CModuleSource> CModuleSource::LoadFile(const std::string& path, int* error) {
  xmp_context context = xmp_create_context();
  if (context == nullptr) {
    *error = kAudioErrorMemory;
    return nullptr;
  }
  const int code = xmp_load_module(context, path.c_str());
  if (code != 0) {
    xmp_free_context(context);
    *error = LoadError(code);
    return nullptr;
  }
  std::unique_ptr<CModuleSource> source(new CModuleSource(context));
  if (!source->Start(error)) return nullptr;
  return source;
}

bool CModuleSource::Start(int* error) {
  if (xmp_start_player(static_cast<xmp_context>(context_), kRate, 0) != 0) {
    *error = kAudioErrorNotThisKind;
    return false;
  }
  ended_ = false;
  return true;
}

int CModuleSource::Rate() const { return kRate; }

int CModuleSource::Channels() const { return 2; }

uint32_t CModuleSource::Read(float* out, uint32_t frames) {
  if (ended_) return 0;
  auto context = static_cast<xmp_context>(context_);
  uint32_t done = 0;
  constexpr uint32_t kChunk = sizeof(render_) / sizeof(render_[0]) / 2;
  while (done < frames) {
    // render_ holds 2048 shorts, which is 1024 stereo frames, so a request for 2500 is rendered as
    // 1024, 1024 and 452.
    const uint32_t count = std::min(kChunk, frames - done);
    // One pass through the module; the playback's loop flag decides what comes next.
    if (xmp_play_buffer(context, render_, static_cast<int>(count * 2 * sizeof(short)), 1) != 0) {
      ended_ = true;
      break;
    }
    for (uint32_t i = 0; i < count * 2; ++i) out[done * 2 + i] = static_cast<float>(render_[i]) * (1.0f / 32768.0f);
    done += count;
  }
  return done;
}

bool CModuleSource::Seek(uint64_t frame) {
  auto context = static_cast<xmp_context>(context_);
  // The player is restarted even for frame 0, because that is what brings a finished module back
  // to its beginning.
  xmp_end_player(context);
  if (xmp_start_player(context, kRate, 0) != 0) {
    ended_ = true;
    return false;
  }
  ended_ = false;
  // libxmp seeks in whole milliseconds, rounded down here: frame 66150 at 44100 Hz becomes 1500.
  if (frame > 0) xmp_seek_time(context, static_cast<int>(frame * 1000 / kRate));
  return true;
}

}  // namespace zant::platform
