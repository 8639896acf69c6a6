// What the hiscores suites share: the headless OS services and the file system over loose
// files (the data folder is the working folder, so the default file is read from it), a
// save folder, a recording log, a locale of test strings, mode depots of 60 adventure, 30
// extras and 20 tourney levels, and a current player the case picks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/FakeLocale.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"
#include "user/hiscores.h"
#include "user/user_data_scrambler.h"

namespace zant {
class IFileSystem;
namespace platform {
class CHeadlessOs;
}
namespace os_impl {
class IOsServicesProvider;
}
namespace kernel_impl {
class IFileSystemManager;
}
}  // namespace zant

namespace zant::test {

// Tourney levels 1..20, each with gold below 100 s, silver below 150 s, bronze below 200 s.
constexpr int kHiscoresTourneyLevels = 20;
const UserDataScrambleKey kHiscoresTestKey{0x0BADF00Du, {0x12, 0x34, 0x56, 0x78}};

// A small default file: two adventure holders and one extras holder (names are aliases),
// an empty tourney, and easy blitz results out of order.
extern const char* const kHiscoresDefaultXml;
// A file as the hiscores print it, for two adventure levels and one extras level: every
// element and attribute kind, a negative score, an empty holder.
extern const char* const kHiscoresSmallXml;

// The environment alone, for the tests and the loader's harness: published while it lives;
// the data folder is the working folder meanwhile.
class HiscoresEnvironment {
public:
  // The adventure's and the extras' level counts.
  explicit HiscoresEnvironment(int adventure_levels = 60, int extras_levels = 30);
  ~HiscoresEnvironment();
  HiscoresEnvironment(const HiscoresEnvironment&) = delete;
  HiscoresEnvironment& operator=(const HiscoresEnvironment&) = delete;

  // Who the hiscores take for the current player.
  static void SetPlayer(const std::string& uuid_text, const std::string& name);
  static boost::uuids::uuid Uuid(const std::string& text);

  // The hiscores of the save folder; saved scrambled with the test key, or plain.
  std::unique_ptr<CHiscores> Open(bool encrypt = false);
  std::string SavePath() const { return save / CHiscores::kFileName; }
  std::string SaveFolder() const { return save.Path() + "/"; }
  // The save folder's file as it is, and unscrambled with the test key.
  std::string SavedBytes() const { return ReadWholeFile(SavePath()); }
  static std::string Scrambled(std::string bytes);
  std::vector<std::string> Warnings() { return log->Lines("Warning"); }
  std::vector<std::string> Errors() { return log->Lines("Error"); }

  TempFolder data;
  TempFolder save;
  FakeLocale locale;
  ScopedRecordingLog log;
  platform::CHeadlessOs* os = nullptr;

private:
  std::string _old_folder;
  bool _locale_alive = true;
  std::shared_ptr<void> _services;  // the OS services and file system, torn down in order
};

}  // namespace zant::test
