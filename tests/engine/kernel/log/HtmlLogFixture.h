// A world for the HTML log: OS services over stdio, a store whose save folder is a
// temporary folder, and a reader that takes log.html apart into its lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/IStore.h"
#include "kernel/log/ILogManager.h"
#include "support/FakeOsServices.h"
#include "support/TempFolder.h"

namespace zant::test {

// Answers one folder and remembers that it was asked, like the real store.
class FixedStore : public IStore {
public:
  explicit FixedStore(std::string folder) : _folder(std::move(folder)) {}
  const char* GetSaveFolder() override { return GetSaveFolder(0); }
  const char* GetSaveFolder(int) override {
    _known = _folder;
    return _known.c_str();
  }
  const char* GetKnownSaveFolder() const override { return _known.c_str(); }

private:
  std::string _folder;
  std::string _known;
};

// One line of the log taken apart; separator marks a separator written before it.
struct LogLine {
  std::string time;
  std::string colour;
  bool bold = false;
  std::string text;
  std::string source;  // "file, line n" as written, empty without one
  bool separator = false;
  std::string raw;
};

class HtmlLogFixture : public ::testing::Test {
protected:
  HtmlLogFixture();
  ~HtmlLogFixture() override;

  // Creates the log (file name may be null) and publishes it through kernel::log.
  ILog& MakeLog(const char* file_name = nullptr);
  // Destroys the log, as the kernel teardown does, and empties kernel::log.
  void DestroyLog();

  std::string LogPath() const { return temp / "log.html"; }
  std::string ReadLog() const { return ReadWholeFile(LogPath()); }
  // The lines after the three header lines; a failed parse fails the test.
  std::vector<LogLine> BodyLines() const;

  TempFolder temp;
  ScopedOsServices os;
  FixedStore store{temp.Path() + "/"};
  core::singleton_ptr<kernel_impl::ILogManager> log_manager;

private:
  bool _store_alive = true;
};

// The three lines every log starts with, for the fake's date (16.12.2026).
extern const char* const kLogHeader;

}  // namespace zant::test
