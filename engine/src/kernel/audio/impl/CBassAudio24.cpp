/*
 * Opens the platform mixer, loads sounds and music into mixer handles and sets the overall
 * volumes. The constructor decides once whether there is sound; after that _no_sound makes each
 * load answer an object with handle 0. Music is tried as a module first and as a stream only when
 * the mixer reports that the data is of another kind. The loaded objects share _audio with this
 * class, so the mixer object stays in memory while one of them is still held.
 */
#include "kernel/audio/impl/CBassAudio24.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kernel/SafeLog.h"
#include "kernel/audio/impl/CBassMusic.h"
#include "kernel/audio/impl/CBassSound.h"
#include "kernel/audio/impl/CBassStream.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "platform/Backends.h"

namespace zant::kernel_impl {

namespace {

constexpr int kBlue = 4;
constexpr int kBufferLengthMs = 1000;
constexpr uint32_t kDiscardBlock = 4096;

using platform::kGlobalModuleVolume;
using platform::kGlobalSampleVolume;
using platform::kGlobalStreamVolume;

// A missing object, a size of zero and a null buffer all count as a failed read, so the loaders
// never pass an empty buffer to the mixer.
bool IsEmpty(const read_data_ptr& data) { return !data || data->GetSize() == 0 || data->GetData() == nullptr; }

}  // namespace

// The mixer must not be null even when sound is disabled, because the destructor and the volume
// calls use it unchecked. CreateBassAudio turns null away before it gets here.
CBassAudio24::CBassAudio24(const Desc& desc, std::unique_ptr<platform::IPlatformAudio> audio)
    : _no_sound(!desc.enabled),
      _max_channels(desc.max_channels),
      _music_in_memory(desc.music_in_memory),
      _driven(desc.driven),
      _audio(std::move(audio)) {
  log::Trace("Audio system (BASS 2.4.5) creating...");
  // With sound disabled the mixer is never initialised, and the buffer length and the volumes of
  // the record are not applied either.
  if (_no_sound) return;

  if (!_audio->Init(platform::kAudioDefaultDevice, desc.frequency)) {
    log::Warning("Fail init BASS (error code %d), using no sound.", _audio->GetLastError());
    // The silent device keeps every later call harmless; there is nothing to fall back to.
    static_cast<void>(_audio->Init(platform::kAudioNoSoundDevice, desc.frequency));
    _no_sound = true;
  } else {
    platform::AudioDeviceInfo info;
    _audio->GetDeviceInfo(&info);
    log::Custom(kBlue, true, "Sound device: Name %s Driver %s", info.name.c_str(), info.driver.c_str());
    log::Custom(kBlue, false, "Sample rate: %ld\n", static_cast<long>(desc.frequency));
  }

  // This and the volumes below also run on the silent device, so a failed start still goes through
  // the same settings.
  if (!_audio->SetBufferLength(kBufferLengthMs))
    log::Warning("Fail set buffer size (error code %d), ignore set.", _audio->GetLastError());

  // The record holds percentages and the mixer counts in hundredths of a percent: 70 becomes 7000.
  // The getters divide by 100 to undo this.
  _audio->SetGlobalVolume(kGlobalSampleVolume, desc.sample_volume * 100);
  _audio->SetGlobalVolume(kGlobalModuleVolume, desc.music_volume * 100);
  _audio->SetGlobalVolume(kGlobalStreamVolume, desc.music_volume * 100);
}

CBassAudio24::~CBassAudio24() {
  log::Trace("Audio system (BASS) destroying...");
  _audio->Stop();
  _audio->Free();
}

music_ptr CBassAudio24::InertMusic() const { return music_ptr(new CBassMusic(_audio, 0)); }

// Each failure path answers an object with handle 0, so the caller gets a sound it can use without
// checking for null.
sound_ptr CBassAudio24::LoadSound(const char* file) {
  if (_no_sound) return sound_ptr(new CBassSound(_audio, 0));
  if (file == nullptr) {
    log::Warning("Fail load sound: empty file name.");
    return sound_ptr(new CBassSound(_audio, 0));
  }
  const read_data_ptr data = kernel::fs->ReadFile(file);
  if (IsEmpty(data)) {
    log::Warning("Fail load sound %s: io problem.", file);
    return sound_ptr(new CBassSound(_audio, 0));
  }
  // The mixer decodes the sample at load, so the file's data goes with this function.
  const platform::AudioHandle handle = _audio->SampleLoad(data->GetData(), data->GetSize(), _max_channels);
  // There is no early return here: the failed handle is 0, which already makes the returned sound
  // inert.
  if (handle == 0) log::Warning("Fail load sound %s: error code %d.", file, _audio->GetLastError());
  return sound_ptr(new CBassSound(_audio, handle));
}

music_ptr CBassAudio24::LoadMusic(const char* file) {
  if (_no_sound) return InertMusic();
  if (file == nullptr) {
    log::Warning("Fail load music: empty file name.");
    return InertMusic();
  }
  // The mixer can open a file by path only when it lies on the disk by itself. A packed file
  // therefore goes through memory, and _music_in_memory sends the disk files the same way.
  if (!kernel::fs->IsFilePacked(file) && !_music_in_memory) return LoadMusicFromDisk(file);
  return LoadMusicFromMemory(file);
}

music_ptr CBassAudio24::LoadMusicFromDisk(const char* file) {
  if (!kernel::fs->IsFileExist(file)) {
    log::Warning("Fail load music %s: file is not exist.", file);
    return InertMusic();
  }
  // Content names its files for a case-insensitive file system; the mixer opens the
  // file itself, so it gets the name as it is on disk.
  const std::string path = os::io->ResolvePath(file);
  const platform::AudioHandle module = _audio->ModuleLoadFile(path);
  if (module != 0) return music_ptr(new CBassMusic(_audio, module));
  // Only this error leads to the stream attempt; any other module error goes straight to the
  // warning. The error has to be read before another mixer call can replace it.
  if (_audio->GetLastError() == platform::kAudioErrorNotThisKind) {
    const platform::AudioHandle stream = _audio->StreamCreateFile(path);
    if (stream != 0) return music_ptr(new CBassStream(_audio, stream, nullptr));
  }
  // The code logged belongs to the last attempt: the stream's when one was tried, otherwise the
  // module's.
  log::Warning("Fail load music %s: error code %d.", file, _audio->GetLastError());
  return InertMusic();
}

// Takes the same module-then-stream steps as LoadMusicFromDisk, but over a buffer. Only a stream
// receives the data; after a module load or a failure this function's reference to it ends at the
// return.
music_ptr CBassAudio24::LoadMusicFromMemory(const char* file) {
  read_data_ptr data = kernel::fs->ReadFile(file);
  if (IsEmpty(data)) {
    log::Warning("Fail load music %s: io problem.", file);
    return InertMusic();
  }
  const platform::AudioHandle module = _audio->ModuleLoad(data->GetData(), data->GetSize());
  if (module != 0) return music_ptr(new CBassMusic(_audio, module));
  if (_audio->GetLastError() == platform::kAudioErrorNotThisKind) {
    // The mixer reads a memory stream in place: the stream keeps the data alive.
    const platform::AudioHandle stream = _audio->StreamCreateMemory(data->GetData(), data->GetSize());
    if (stream != 0) return music_ptr(new CBassStream(_audio, stream, std::move(data)));
  }
  log::Warning("Fail load music %s: error code %d.", file, _audio->GetLastError());
  return InertMusic();
}

// Modules and streams are both music to the caller, so both volumes change together. Setting just
// one would make the loudness depend on the file's format.
void CBassAudio24::SetMusicVolume(int volume) {
  _audio->SetGlobalVolume(kGlobalModuleVolume, volume * 100);
  _audio->SetGlobalVolume(kGlobalStreamVolume, volume * 100);
}

void CBassAudio24::SetSoundVolume(int volume) { _audio->SetGlobalVolume(kGlobalSampleVolume, volume * 100); }

// Reading the module volume is enough, because this class sets the module and stream volumes to
// the same value each time.
int CBassAudio24::GetMusicVolume() { return _audio->GetGlobalVolume(kGlobalModuleVolume) / 100; }

int CBassAudio24::GetSoundVolume() { return _audio->GetGlobalVolume(kGlobalSampleVolume) / 100; }

void CBassAudio24::Start() { _audio->Start(); }

void CBassAudio24::Pause() { _audio->Pause(); }

void CBassAudio24::Restart() {
  _audio->Stop();
  _audio->Start();
}

// With a null out the playbacks still advance by the given frames, but the samples are thrown
// away. The scratch block holds 4096 frames of two floats, 8192 floats in all, so 10000 frames are
// mixed as 4096, 4096 and 1808.
bool CBassAudio24::MixDriven(uint32_t frames, float* out) {
  if (!_driven) return false;
  if (out != nullptr) {
    _audio->Mix(out, frames);
    return true;
  }
  // A long mix nobody listens to goes through one small block.
  _discarded.resize(size_t{kDiscardBlock} * 2);
  for (uint32_t done = 0; done < frames; done += kDiscardBlock)
    _audio->Mix(_discarded.data(), std::min(kDiscardBlock, frames - done));
  return true;
}

// The interface handed out is this same object together with its alive flag; no second object is
// made.
core::singleton_ptr<IAudio> CBassAudio24::GetAudio() { return {this, AliveFlag()}; }

core::singleton_ptr<IAudioManager> CreateBassAudio(const AudioPartDesc& desc,
                                                   std::unique_ptr<platform::IPlatformAudio> audio) {
  if (!audio) return {};
  return core::singleton<CBassAudio24>::Create<IAudioManager>(desc, std::move(audio));
}

core::singleton_ptr<IAudioManager> CreateBassAudio(const AudioPartDesc& desc) {
  return CreateBassAudio(desc, platform::CreateAudio(desc.backend, desc.driven));
}

}  // namespace zant::kernel_impl
