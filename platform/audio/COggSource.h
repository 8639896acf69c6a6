// Ogg Vorbis decoded while it plays, from the caller's memory (read in place for the
// source's whole life) or from a file the source opens itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/IAudioSource.h"

namespace zant::platform {

class COggSource final : public IAudioSource {
public:
  // Null with *error set (kAudioErrorNotThisKind for data that is not Ogg Vorbis).
  static std::unique_ptr<COggSource> OpenMemory(const void* data, size_t size, int* error);
  static std::unique_ptr<COggSource> OpenFile(const std::string& path, int* error);
  ~COggSource() override;
  COggSource(const COggSource&) = delete;
  COggSource& operator=(const COggSource&) = delete;

  int Rate() const override;
  int Channels() const override;
  uint32_t Read(float* out, uint32_t frames) override;
  bool Seek(uint64_t frame) override;
  bool TakeDecodeError() override;

private:
  struct State;
  COggSource();
  bool Finish(int* error);
  std::unique_ptr<State> state_;
  int rate_ = 0;
  int channels_ = 0;
  bool had_error_ = false;  // set on the output thread, taken on the main one, both under the mixer's lock
};

}  // namespace zant::platform
