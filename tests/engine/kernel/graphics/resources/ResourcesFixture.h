// The fixture of the device-object tests: a recording log, the recording device (created,
// 800×600) with the resources under test, a failing double with resources of its own for
// the failure paths, plus small readers of texture pixels and of the log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FailingDevice.h"
#include "kernel/IFileSystem.h"
#include "kernel/graphics/impl/CDx9Resources.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "support/RecordingLog.h"

namespace zant::test {

// Serves ReadFile from names mapped to bytes, published through kernel::fs.
class ImageFiles : public IFileSystem {
public:
  ImageFiles();
  ~ImageFiles() override;
  bool IsFileExist(const char* name) override { return name && files.count(name); }
  bool IsFilePacked(const char*) override { return false; }
  bool ResetFile(const char*) override { return false; }
  read_data_ptr ReadFile(const char* name) override;
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>&) override { return nullptr; }
  read_data_ptr ReadMemory(const void*, unsigned, read_release) override { return nullptr; }
  write_data_ptr WriteFile(const char*, bool) override { return nullptr; }
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>&) override { return nullptr; }
  write_data_ptr WriteMemory(void*, unsigned, unsigned) override { return nullptr; }

  std::map<std::string, std::vector<uint8_t>> files;

private:
  bool _alive = true;
};

class ResourcesTest : public ::testing::Test {
protected:
  ResourcesTest();

  // BGRA bytes of pixel (x, y) of a texture level, read through a read-only lock.
  static std::vector<uint8_t> Pixel(ITexture* texture, int level, int x, int y);
  // Writes BGRA bytes into pixel (x, y) of a texture level.
  static void SetPixel(ITexture* texture, int level, int x, int y, std::vector<uint8_t> bgra);
  static int LevelCount(ITexture* texture);

  std::vector<std::string> Warnings() { return log->Lines("Warning"); }

  static platform::PresentParameters Parameters();

  ScopedRecordingLog log;
  platform::CRecordingGraphicsDevice device{{800, 600}};
  kernel_impl::CDx9Resources resources{device};
  FailingDevice failing;
  kernel_impl::CDx9Resources failing_resources{failing};
};

}  // namespace zant::test
