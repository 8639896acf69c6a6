// Mounts archive images through CPakFileSystem (folder mode 2, so the current folder
// stays) over the stdio OS services and a recording log, in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/file_system/impl/CPakFileSystem.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"

namespace zant::test {

class PakFixture : public ::testing::Test {
protected:
  ~PakFixture() override { Unmount(); }

  // Writes the image to test.pak and mounts it.
  IFileSystem& Mount(const std::vector<uint8_t>& image, const char* key_text = nullptr);
  IFileSystem& MountName(const char* pak_name, const char* key_text = nullptr);
  void Unmount();
  std::string PakPath() const { return _folder / "test.pak"; }
  std::vector<std::string> Warnings() { return _log.log().Lines("Warning"); }

  // The stream's bytes through Read, checked against GetData.
  static std::vector<uint8_t> Contents(const read_data_ptr& stream);

  ScopedOsServices _os;
  ScopedRecordingLog _log;
  DebugCapture _debug;  // keeps fatal reports off stderr
  TempFolder _folder;
  core::singleton_ptr<kernel_impl::IFileSystemManager> _manager;
};

}  // namespace zant::test
