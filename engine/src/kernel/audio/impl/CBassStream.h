// Runs on our own mixer (platform/audio) over SDL2 audio; no BASS library is involved.
// A music streamed by the mixer from a disk file, or from memory that it keeps in _data
// for the stream's whole life. It has one playback: every channel made for it steers
// the stream's own handle.
#pragma once

#include <memory>

#include "core/referrable.h"
#include "kernel/IMusic.h"
#include "kernel/IReadData.h"
#include "platform/audio/IPlatformAudio.h"

namespace zant::kernel_impl {

class CBassStream : public IMusic, public core::referrable {
public:
  // data: the file contents a memory stream reads; empty for a file stream.
  CBassStream(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle, read_data_ptr data);
  ~CBassStream() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  void SetVolume(int volume) override;
  int GetVolume() override { return _volume; }
  void PlayRaw(int volume, bool restart) override;
  channel_ptr Play(int volume, bool loop, bool restart) override;

  // Starts (restart) or continues the playback; the stream's handle, 0 when inert.
  virtual platform::AudioHandle PlayStream(int volume, bool loop, bool restart);

  platform::AudioHandle GetHandle() const { return _handle; }
  bool IsFromMemory() const { return static_cast<bool>(_data); }

private:
  std::shared_ptr<platform::IPlatformAudio> _audio;
  platform::AudioHandle _handle;
  read_data_ptr _data;
  int _volume = 100;
};

}  // namespace zant::kernel_impl
