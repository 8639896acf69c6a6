// Tracker music rendered by libxmp at a fixed rate, in stereo.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/audio/IAudioSource.h"

namespace zant::platform {

class CModuleSource final : public IAudioSource {
public:
  static constexpr int kRate = 44100;
  // libxmp copies what it needs, so the data may go once this returns. Null with
  // *error set; kAudioErrorNotThisKind for anything libxmp refuses as a module.
  static std::unique_ptr<CModuleSource> LoadMemory(const void* data, size_t size, int* error);
  static std::unique_ptr<CModuleSource> LoadFile(const std::string& path, int* error);
  ~CModuleSource() override;
  CModuleSource(const CModuleSource&) = delete;
  CModuleSource& operator=(const CModuleSource&) = delete;

  int Rate() const override;
  int Channels() const override;
  uint32_t Read(float* out, uint32_t frames) override;
  bool Seek(uint64_t frame) override;
  bool TakeDecodeError() override { return false; }

private:
  explicit CModuleSource(void* context);
  bool Start(int* error);
  void* context_;  // xmp_context, kept opaque so the header stays free of libxmp
  bool ended_ = false;
  short render_[2048];
};

}  // namespace zant::platform
