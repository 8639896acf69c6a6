// What every cache test stands on: a recording log, an in-memory file system through
// kernel::fs (scripts as text, images as PNG made in code), the real graphics device on
// the recording back end through kernel::graphics, and an XML cache over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/caches/impl/CXmlCache.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"

namespace zant::test {

class CacheFixture : public ::testing::Test {
protected:
  CacheFixture() : CacheFixture(GraphicsDesc()) {}
  explicit CacheFixture(const GraphicsDesc& desc);

  // Adds a file under its exact (lower-case) name.
  void AddFile(const std::string& name, const std::string& text) { files->files[name] = text; }
  // Adds a PNG of one colour (ARGB).
  void AddPng(const std::string& name, int width, int height, uint32_t argb = 0xFFFFFFFF);
  // A resource script: root ResourceScript around body.
  void AddScript(const std::string& name, const std::string& body, const std::string& root_attributes = "");

  std::vector<std::string> Warnings() { return log->Lines("Warning"); }
  std::vector<std::string> Debugs() { return log->Lines("Debug"); }
  std::vector<std::string> Traces() { return log->Lines("Trace"); }
  // The names the file system was asked for since the last ClearReads, in order.
  const std::vector<std::string>& Reads() { return files->reads; }
  void ClearReads() { files->reads.clear(); }
  // The textures the device created since its calls were last cleared.
  int TextureCreations();

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
  ScopedHeadlessGraphics graphics;
  resources_impl::CXmlCache xml{true};
};

}  // namespace zant::test
