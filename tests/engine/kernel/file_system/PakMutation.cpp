/*
 * Runs one archive image through mounting and reading and collects whatever departs from the
 * accepted outcomes. The image is served from memory through a replaced OS service, and a
 * recording log captures the warnings; both are published globally for the run and then put back.
 * A refused mount is judged by its exception text. After a successful mount, the names come from
 * the test-side parser and the reads go through the engine, one key at a time.
 */
#include "PakMutation.h"

#include <stdio.h>

#include <algorithm>
#include <set>

#include "PakTestWriter.h"
#include "core/crush_exception.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"

namespace zant::test {

namespace {

constexpr const char* kImageName = "mutant.pak";

// Serves the image from memory under kImageName; everything else as the stdio fake.
class ImageOs : public FakeOsServices {
public:
  ImageOs(const uint8_t* data, size_t size) : _image(data, data + size) {}
  // The handle reads straight from _image, so this object must outlive it. An empty image gets an
  // empty temporary file, since fmemopen may refuse a size of 0.
  std::FILE* OpenFile(const char* path, const char* mode) override {
    if (!path || std::string(path) != kImageName) return FakeOsServices::OpenFile(path, mode);
    return _image.empty() ? std::tmpfile() : fmemopen(_image.data(), _image.size(), "rb");
  }

private:
  std::vector<uint8_t> _image;
};

// Publishes the services for one run and puts back what was there.
class Published {
public:
  // The old slots are copied before Set replaces them, so runs can follow one another in a process
  // with services already published.
  Published(IOsIo* io, ILog* log) : _io(os::io.Slot()), _log(kernel::log.Slot()) {
    os::io.Set({io, &_alive});
    kernel::log.Set({log, &_alive});
  }
  ~Published() {
    os::io.Set(_io);
    kernel::log.Set(_log);
  }

private:
  bool _alive = true;
  core::singleton_ptr<IOsIo> _io;
  core::singleton_ptr<ILog> _log;
};

bool IsEntryWarning(const std::string& line, const std::string& key) {
  const std::string expected[] = {
      "File system: error read file " + key + " from pak.",
      "File system: error seek file " + key + " in pak.",
      "File system: error unpacking file " + key + ".",
      "File system: error read file " + key + " from pak - no memory.",
  };
  return std::find(std::begin(expected), std::end(expected), line) != std::end(expected);
}

}  // namespace

std::vector<std::string> ExercisePakImage(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  ImageOs io(data, size);
  RecordingLog log;
  DebugCapture quiet;
  // Declared after io and log, so it is destroyed first and the slots stop pointing at them before
  // they go.
  Published published(&io, &log);

  core::singleton_ptr<kernel_impl::IFileSystemManager> manager;
  try {
    manager = kernel_impl::CreatePakFileSystem(kImageName, 2);
  } catch (const core::crush_exception& failure) {
    const std::string text = failure.what();
    const std::string name = kImageName;
    if (text != "File system: pak file " + name + " is not valid pak." &&
        text != "File system: pak file " + name + " has invalid version." &&
        text != "File system: pak file " + name + " is corrupted.")
      problems.push_back("unexpected fatal report: " + text);
    return problems;
  }
  if (manager.IsEmpty()) return {"no file system made"};
  IFileSystem& fs = *manager->GetFileSystem().ptr;

  // A set, because duplicate names share one key and would repeat the same lookup.
  std::set<std::string> keys;
  for (const ListedPakEntry& listed : ListPak(std::vector<uint8_t>(data, data + size))) keys.insert(listed.key);
  for (const std::string& key : keys) {
    // Keys not in key form would be looked up on disk; only the archive is under test.
    if (!fs.IsFilePacked(key.c_str())) continue;
    // Warnings are counted per key, so those of the previous read must go.
    log.Clear();
    const read_data_ptr stream = fs.ReadFile(key.c_str());
    const std::vector<std::string> warnings = log.Lines("Warning");
    if (stream) {
      std::vector<uint8_t> bytes(stream->GetSize());
      // A stream must deliver its full size without a warning; null data is accepted for an empty
      // one.
      if (stream->Read(bytes.data(), stream->GetSize()) != bytes.size() || (!bytes.empty() && !stream->GetData()) ||
          !warnings.empty())
        problems.push_back("entry " + key + " read inconsistently");
    } else if (warnings.size() != 1 || !IsEntryWarning(warnings[0], key)) {
      problems.push_back("entry " + key + " refused without its one warning" +
                         (warnings.empty() ? std::string() : ": " + warnings[0]));
    }
  }
  manager->Destroy();
  return problems;
}

}  // namespace zant::test
