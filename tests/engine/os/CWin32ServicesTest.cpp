/*
 * Tests CWin32Services on top of a FakePlatformOs. A test sets what the platform answers, calls
 * the services through os, and then compares both the result and the calls the platform recorded.
 * The services are reached through one global instance that lives from CreateOsServices until the
 * provider's Destroy, so each test has to destroy its provider before the next one creates
 * another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/crush_exception.h"
#include "engine/os/FakePlatformOs.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/DebugCapture.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"

namespace {

using namespace zant;
using os_impl::CWin32Services;
using test::FakePlatformOs;
using test::TempFolder;

// Gives each test fresh services over a fresh platform. Ownership of the platform passes to
// CreateOsServices; the platform member is a plain pointer kept so the test can steer it and read
// its records, and it must not be used once the provider is destroyed.
class OsServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto owned = std::make_unique<FakePlatformOs>();
    platform = owned.get();
    platform->exec_folder = temp / "exec";
    // Spelled with a capital while EdgeCases asks about "apps" and "apps/game", which shows that
    // the comparison ignores case.
    platform->apps_folder = temp / "Apps";
    platform->work_folder = temp / "work";
    platform->docs_folder = temp / "docs";
    provider = os_impl::CreateOsServices(std::move(owned));
    ASSERT_FALSE(provider.IsEmpty());
    os = CWin32Services::Instance();
  }
  void TearDown() override {
    // The provider is empty when a test has destroyed it itself, or when SetUp failed to create
    // one.
    if (!provider.IsEmpty()) provider->Destroy();
  }

  TempFolder temp;
  test::DebugCapture debug;  // crash reports would go to stderr
  FakePlatformOs* platform = nullptr;
  core::singleton_ptr<os_impl::IOsServicesProvider> provider;
  CWin32Services* os = nullptr;
};

// The io and sys pointers are taken before Destroy because they must still be able to tell
// afterwards that their target is gone.
TEST_F(OsServicesTest, ProviderPublishesTheServicesUntilDestroyed) {
  const core::singleton_ptr<IOsIo> io = provider->GetIo();
  const core::singleton_ptr<IOsSys> sys = provider->GetSys();
  // The cast picks the interface's part of the object, so the addresses compare equal even where a
  // base does not start at the object's own address.
  EXPECT_EQ(io.ptr, static_cast<IOsIo*>(os));
  EXPECT_EQ(provider->GetRun().ptr, static_cast<IOsRun*>(os));
  EXPECT_EQ(provider->GetMouse().ptr, static_cast<IOsMouse*>(os));
  EXPECT_EQ(provider->GetKeyboard().ptr, static_cast<IOsKeyboard*>(os));
  EXPECT_TRUE(io.IsAlive());
  provider->Destroy();
  // Emptied so that TearDown does not destroy the provider a second time.
  provider = {};
  EXPECT_FALSE(io.IsAlive());
  EXPECT_FALSE(sys.IsAlive());
  EXPECT_EQ(CWin32Services::Instance(), nullptr);
}

// Refusing a null platform must also leave no global instance behind.
TEST(OsServicesCreation, NullPlatformMakesNothing) {
  EXPECT_TRUE(os_impl::CreateOsServices(nullptr).IsEmpty());
  EXPECT_FALSE(CWin32Services::IsAlive());
}

// The rows run in table order over one base folder and share what earlier rows left on disk.
// "Existing levels are fine" needs the A/B made by the first row, and the row that marks base as
// not writable must come after the one that expects it to be writable.
TEST_F(OsServicesTest, EdgeCases) {
  const std::string base = temp.MakeFolder("base");
  temp.MakeFolder("apps/game");
  struct Case {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
  };
  // Folds the result, the answered path and the attempted folders into one string, so a row can
  // compare them together. The initial "(untouched)" shows up again when a failed call leaves the
  // output alone.
  auto created = [&](const char* folder) {
    std::string out = "(untouched)";
    platform->made.clear();
    const bool ok = os->CreateFolder(base.c_str(), folder, &out);
    std::string made;
    for (const std::string& path : platform->made) made += " " + path;
    return std::string(ok ? "true " : "false ") + out + " made:" + made;
  };
  // Reads the speed back after setting it, so the rows see the stored value: 0 is raised to 1,
  // while both 25 and -3 end up as 20.
  auto speed = [&](int value) {
    os->SetMouseSpeed(value);
    return std::to_string(os->GetMouseSpeed());
  };
  auto writable = [&](const std::string& path) {
    return std::string(os->IsFolderWritable(path.c_str()) ? "yes" : "no");
  };
  // Runs of separators count as one, leading ones are dropped, backslashes become slashes, and a
  // trailing separator stays in the answer but not in the folders made. "A//B/" thus answers
  // base/A/B/ after making base/A and base/A/B.
  const Case cases[] = {
      {"A//B/ makes each level once", [&] { return created("A//B/"); },
       "true " + base + "/A/B/ made: " + base + "/A " + base + "/A/B"},
      {"missing base creates nothing",
       [&] {
         std::string out = "(untouched)";
         platform->made.clear();
         // The base is not created on demand: when it is missing, not even the first level is
         // attempted.
         const bool ok = os->CreateFolder((temp / "missing").c_str(), "A/B", &out);
         return std::string(ok ? "true " : "false ") + out + " made: " + std::to_string(platform->made.size());
       },
       "false (untouched) made: 0"},
      {"leading and backslash separators", [&] { return created("\\\\C\\D"); },
       "true " + base + "/C/D made: " + base + "/C " + base + "/C/D"},
      {"empty folder is the base itself", [&] { return created(""); }, "true " + base + "/ made:"},
      {"existing levels are fine", [&] { return created("A/B"); },
       "true " + base + "/A/B made: " + base + "/A " + base + "/A/B"},
      {"several bytes per character", [&] { return created("\xC3\x84/\xC3\xB6"); },
       "true " + base + "/\xC3\x84/\xC3\xB6 made: " + base + "/\xC3\x84 " + base + "/\xC3\x84/\xC3\xB6"},
      {"a level blocked by a file fails",
       [&] {
         // For a level that is a plain file the platform reports AlreadyExists, so the walk goes
         // on and only fails at file/G, which cannot be made beneath a file. The platform records
         // attempts, hence both paths in the expected text.
         temp.WriteFile("base/file", "x");
         return created("file/G");
       },
       "false (untouched) made: " + base + "/file " + base + "/file/G"},
      {"mouse speed 0 becomes 1", [&] { return speed(0); }, "1"},
      {"mouse speed 25 becomes 20", [&] { return speed(25); }, "20"},
      {"negative mouse speed becomes 20", [&] { return speed(-3); }, "20"},
      {"mouse speed 7 stays", [&] { return speed(7); }, "7"},
      {"writable folder outside the apps folder", [&] { return writable(base); }, "yes"},
      {"inside the apps folder, though writable, any case", [&] { return writable(temp / "apps/game"); }, "no"},
      {"the apps folder itself", [&] { return writable(temp / "apps"); }, "no"},
      {"not writable by the platform",
       [&] {
         // The folder still exists on disk; only the platform's answer about it changes.
         platform->not_writable.insert(base);
         return writable(base);
       },
       "no"},
      {"missing folder", [&] { return writable(temp / "missing"); }, "no"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.run(), test.expected);
  }
}

// Each row feeds the bad path to one operation, which must answer false without a single recorded
// platform call.
TEST_F(OsServicesTest, NullOrEmptyPathNeverReachesThePlatform) {
  // A valid partner for the rows that test a mode or a rename, so the bad argument is the only
  // reason to refuse.
  const std::string existing = temp.WriteFile("f", "x");
  struct Case {
    const char* name;
    // Answers true if the operation claims any success, so one expectation of false fits
    // operations with different return types.
    std::function<bool(const char*)> answers;
  };
  const Case cases[] = {
      {"FileExists", [&](const char* p) { return os->FileExists(p); }},
      {"ResolvePath", [&](const char* p) { return !os->ResolvePath(p).empty(); }},
      {"OpenFile", [&](const char* p) { return os->OpenFile(p, "rb") != nullptr; }},
      {"OpenFile mode", [&](const char* p) { return os->OpenFile(existing.c_str(), p) != nullptr; }},
      {"DeleteFile", [&](const char* p) { return os->DeleteFile(p); }},
      {"RenameFile from", [&](const char* p) { return os->RenameFile(p, (temp / "g").c_str()); }},
      {"RenameFile to", [&](const char* p) { return os->RenameFile(existing.c_str(), p); }},
      {"FolderExists", [&](const char* p) { return os->FolderExists(p); }},
      {"CreateFolder", [&](const char* p) { return os->CreateFolder(p, "A", nullptr); }},
      {"RemoveFolder", [&](const char* p) { return os->RemoveFolder(p); }},
      {"ListFiles",
       [&](const char* p) {
         // The list starts with an entry because a refused call must also empty it; a surviving
         // "stale" makes the row answer true and fail.
         std::vector<std::string> names = {"stale"};
         return os->ListFiles(p, names) || !names.empty();
       }},
      {"IsFolderWritable", [&](const char* p) { return os->IsFolderWritable(p); }},
      {"IsRemovableDrive", [&](const char* p) { return os->IsRemovableDrive(p); }},
      {"SetCurrentFolder", [&](const char* p) { return os->SetCurrentFolder(p); }},
      {"ReplaceFile", [&](const char* p) { return os->ReplaceFile(p, "x", 1); }},
      {"OpenPath", [&](const char* p) { return os->OpenPath(p); }},
      {"OpenUrl", [&](const char* p) { return os->OpenUrl(p ? p : ""); }},
  };
  for (const Case& test : cases) {
    // The cast gives both list entries the type const char*; a bare nullptr beside a string
    // literal would leave the loop without a common type.
    for (const char* path : {static_cast<const char*>(nullptr), ""}) {
      SCOPED_TRACE(std::string(test.name) + (path ? " empty" : " null"));
      platform->calls.clear();
      EXPECT_FALSE(test.answers(path));
      EXPECT_EQ(platform->calls, std::vector<std::string>{});
    }
  }
  // Neither the refused renames nor the refused mode may have moved or truncated the file.
  EXPECT_EQ(test::ReadWholeFile(existing), "x");
}

// The files are written in reverse order with a folder beside them, so the expected list shows
// sorted names and no folders.
TEST_F(OsServicesTest, ListFilesAnswersThePlatformsListing) {
  temp.WriteFile("save/2.dat", "");
  temp.WriteFile("save/1.dat", "");
  temp.MakeFolder("save/inner");
  std::vector<std::string> names = {"stale"};
  ASSERT_TRUE(os->ListFiles((temp / "save").c_str(), names));
  EXPECT_EQ((std::vector<std::string>{"1.dat", "2.dat"}), names);
  // The list still holds two names here, so a failed listing has to clear it as well.
  EXPECT_FALSE(os->ListFiles((temp / "missing").c_str(), names));
  EXPECT_TRUE(names.empty());
}

// The path goes to the platform once, relative and with its letter case kept.
TEST_F(OsServicesTest, ResolvePathAnswersThePlatformsPath) {
  EXPECT_EQ(os->ResolvePath("Music/Theme.OGG"), "Music/Theme.OGG");
  EXPECT_EQ(platform->calls, std::vector<std::string>{"ResolvePath Music/Theme.OGG"});
}

// The first call to each getter asks the platform, strips the trailing slashes and keeps the
// result. The platform's answer is then changed, and the second call must return the old folder
// without asking again.
TEST_F(OsServicesTest, FoldersAreCachedWithoutTrailingSeparator) {
  using Getter = const std::string& (CWin32Services::*)();
  struct Case {
    const char* name;
    Getter get;
    std::string FakePlatformOs::*answer;
  };
  const Case cases[] = {
      {"GetExecFolder", &CWin32Services::GetExecFolder, &FakePlatformOs::exec_folder},
      {"GetAppsFolder", &CWin32Services::GetAppsFolder, &FakePlatformOs::apps_folder},
      {"GetWorkFolder", &CWin32Services::GetWorkFolder, &FakePlatformOs::work_folder},
      {"GetDocsFolder", &CWin32Services::GetDocsFolder, &FakePlatformOs::docs_folder},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    platform->*test.answer = "/home/u/place//";
    EXPECT_EQ((os->*test.get)(), "/home/u/place");
    platform->*test.answer = "/elsewhere";
    platform->calls.clear();
    EXPECT_EQ((os->*test.get)(), "/home/u/place");
    EXPECT_EQ(platform->calls, std::vector<std::string>{});
  }
}

// An empty answer throws and must not be cached: once the platform has a folder to give, the same
// getter returns it.
TEST_F(OsServicesTest, FolderThatCannotBeHadIsFatalAndAskedAgainLater) {
  using Getter = const std::string& (CWin32Services::*)();
  struct Case {
    Getter get;
    std::string FakePlatformOs::*answer;
    const char* crash;
  };
  const Case cases[] = {
      {&CWin32Services::GetExecFolder, &FakePlatformOs::exec_folder,
       "CWin32Services::GetExeFolder(): exe launched from strange place without any slash."},
      {&CWin32Services::GetAppsFolder, &FakePlatformOs::apps_folder,
       "CWin32Services::GetAppsFolder(): can't get path to program files."},
      {&CWin32Services::GetWorkFolder, &FakePlatformOs::work_folder,
       "CWin32Services::GetWorkFolder(): can't get path to application data."},
      {&CWin32Services::GetDocsFolder, &FakePlatformOs::docs_folder,
       "CWin32Services::GetWorkFolder(): can't get path to documtns data."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.crash);
    platform->*test.answer = "";
    try {
      (os->*test.get)();
      // Reached only when the getter returned instead of throwing.
      ADD_FAILURE() << "no crash";
    } catch (const core::crush_exception& e) {
      // The whole text is compared, so the table has to match the thrown messages letter for
      // letter.
      EXPECT_STREQ(e.what(), test.crash);
    }
    platform->*test.answer = "/now/here";
    EXPECT_EQ((os->*test.get)(), "/now/here");
  }
}

// Accepted targets must reach the launcher unchanged and log nothing; refused ones must not reach
// it and must log one warning.
TEST_F(OsServicesTest, OpenUrlTakesOnlyWebAddresses) {
  test::ScopedRecordingLog log;
  struct Case {
    std::string target;
    bool opened;
  };
  const Case cases[] = {
      {"http://example.org/page?a=1&b=2", true},
      {"https://example.org", true},
      {"HTTPS://EXAMPLE.ORG/Profile", true},
      {"hTtP://x", true},
      {"https://example.org/$(touch${IFS}x)`id`;ls", true},
      {"https://example.org/" + std::string(2048 - 20, 'a'), true},
      {"https://example.org/" + std::string(2049 - 20, 'a'), false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-http://example.org", false},
      {"--help", false},
      {"ftp://example.org", false},
      {"http:/example.org", false},
      {"http://", false},
      {"https://", false},
      {" http://example.org", false},
      {"http://exa mple.org", false},
      {"http://example.org/\tx", false},
      {"http://example.org/\nx", false},
      {"http://example.org/\x01", false},
      {"http://example.org/\x7F", false},
      {"/home/u/file.html", false},
  };
  for (const Case& test : cases) {
    // Cut to 60 characters, as two of the targets are about two thousand long.
    SCOPED_TRACE(test.target.substr(0, 60));
    platform->shell_opens.clear();
    log->Clear();
    EXPECT_EQ(os->OpenUrl(test.target), test.opened);
    if (test.opened) {
      EXPECT_EQ(platform->shell_opens, std::vector<std::string>{test.target});
      EXPECT_TRUE(log->Entries().empty());
    } else {
      EXPECT_TRUE(platform->shell_opens.empty());
      // Ends the test on a mismatch, because the next lines index the first warning.
      ASSERT_EQ(log->Lines("Warning").size(), 1u);
      // rfind with position 0 can only match at the start, which makes this a prefix test.
      EXPECT_EQ(log->Lines("Warning")[0].rfind("Refusing to open '", 0), 0u);
      // Holds for the 2049-character target too, so the warning cannot quote a long target in
      // full.
      EXPECT_LT(log->Lines("Warning")[0].size(), 200u);
    }
  }
  platform->shell_opens.clear();
  // Kept out of the table because refused rows there also demand a warning, and for an empty
  // target only the refusal is checked.
  EXPECT_FALSE(os->OpenUrl(""));
  EXPECT_TRUE(platform->shell_opens.empty());
}

// The address is acceptable, so the false comes from the launcher, and the one recorded launch
// proves that it was tried.
TEST_F(OsServicesTest, OpenUrlAnswersTheLauncher) {
  platform->shell_result = false;
  EXPECT_FALSE(os->OpenUrl("https://example.org"));
  EXPECT_EQ(platform->shell_opens.size(), 1u);
}

TEST_F(OsServicesTest, OpenPathOpensOnlyExistingAbsolutePaths) {
  test::ScopedRecordingLog log;
  const std::string file = temp.WriteFile("readme.txt", "x");
  const std::string folder = temp.MakeFolder("shots");
  struct Case {
    std::string path;
    // What the platform's launcher is set to answer, as opposed to the result expected from
    // OpenPath.
    bool launcher;
    bool opened;
  };
  const Case cases[] = {
      {file, true, true},
      {folder, true, true},
      {file, false, false},
      {"readme.txt", true, false},
      {temp / "missing.txt", true, false},
      {"-rf", true, false},
      {"--help", true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    platform->shell_opens.clear();
    platform->shell_result = test.launcher;
    EXPECT_EQ(os->OpenPath(test.path.c_str()), test.opened);
    // An existing absolute path gets to the launcher even when the launcher then fails, as in the
    // third row; relative, dashed and missing paths do not.
    const bool reached = test.path[0] == '/' && test.path.find("missing") == std::string::npos;
    EXPECT_EQ(platform->shell_opens.size(), reached ? 1u : 0u);
  }
}

// Kind 2 shows the error icon, 0 and 1 the information icon. A null text arrives at the platform
// as an empty string.
TEST_F(OsServicesTest, MessageBoxIconFollowsTheKind) {
  os->ShowMessage(2, "text two", "caption two");
  os->ShowMessage(0, "text zero", "caption zero");
  os->ShowMessage(1, nullptr, nullptr);
  ASSERT_EQ(platform->boxes.size(), 3u);
  EXPECT_EQ(platform->boxes[0].icon, platform::MessageBoxIcon::Error);
  EXPECT_EQ(platform->boxes[0].caption, "caption two");
  EXPECT_EQ(platform->boxes[0].text, "text two");
  EXPECT_EQ(platform->boxes[1].icon, platform::MessageBoxIcon::Information);
  EXPECT_EQ(platform->boxes[2].icon, platform::MessageBoxIcon::Information);
  EXPECT_EQ(platform->boxes[2].text, "");
}

// A program without a display shows no box: the message is its one stderr line.
TEST(OsServicesCreation, WithoutBoxesAMessageIsAStderrLine) {
  auto owned = std::make_unique<FakePlatformOs>();
  FakePlatformOs* platform = owned.get();
  core::singleton_ptr<os_impl::IOsServicesProvider> provider =
      os_impl::CreateOsServices(std::move(owned), /*message_boxes=*/false);
  ASSERT_FALSE(provider.IsEmpty());
  ::testing::internal::CaptureStderr();
  // The line break in the text has to become a space, or the message would take two lines.
  CWin32Services::Instance()->ShowMessage(2, "text\ntwo", "caption two");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(platform->boxes.empty());
  EXPECT_EQ(err, "caption two: text two\n");
  // There is no fixture here to do it, and a live instance would otherwise remain for later tests.
  provider->Destroy();
}

TEST_F(OsServicesTest, LocalTimeCarriesEveryField) {
  // In the order year, month, weekday, day, hour, minute, second, milliseconds. All eight values
  // differ, so two swapped fields cannot go unnoticed.
  platform->local_time = {2027, 2, 6, 13, 23, 59, 58, 999};
  SystemTime time;
  os->GetLocalTime(&time);
  EXPECT_EQ(time.year, 2027);
  EXPECT_EQ(time.month, 2);
  EXPECT_EQ(time.day_of_week, 6);
  EXPECT_EQ(time.day, 13);
  EXPECT_EQ(time.hour, 23);
  EXPECT_EQ(time.minute, 59);
  EXPECT_EQ(time.second, 58);
  EXPECT_EQ(time.milliseconds, 999);
}

// A window reduced to its cursor: the position is whatever the test stored, and requested moves
// are recorded rather than carried out. The other methods return fixed answers or do nothing.
class ScriptedWindow : public platform::IPlatformWindow {
public:
  bool PollMessage(platform::WindowMessage&) override { return false; }
  bool PollEvent(platform::WindowEvent&) override { return false; }
  void SetMode(bool, int, int, int, int) override {}
  bool IsFullscreen() const override { return false; }
  void Destroy() override {}
  bool IsDestroyed() const override { return false; }
  platform::WindowSize DrawableSize() const override { return {800, 600}; }
  void SetBackBufferSize(platform::WindowSize) override {}
  platform::Presentation GetPresentation() const override { return {}; }
  std::unique_ptr<platform::IGraphicsDevice> CreateGraphicsDevice(std::string*) override { return nullptr; }
  platform::CursorPosition GetCursorPosition() override { return cursor; }
  void SetCursorPosition(int x, int y) override { warped.push_back({x, y}); }

  platform::CursorPosition cursor;
  std::vector<core::point> warped;
};

// These are the values before anything has been set.
TEST_F(OsServicesTest, MouseStartsAtTenWithLeftButtonPrimary) {
  EXPECT_EQ(os->GetMouseSpeed(), 10);
  EXPECT_TRUE(os->IsLeftButtonPrimary());
}

// Coordinates are passed on even when the cursor is outside the window, negative ones included,
// and the inside flag may be null. Without a window the position is (0, 0) and the flag is written
// as false; it was true just before, so the change is visible.
TEST_F(OsServicesTest, CursorComesFromTheWindow) {
  ScriptedWindow window;
  window.cursor = {-15, 40, false};
  bool inside = true;
  EXPECT_EQ(os->GetCursorPos(&window, &inside), core::point(-15, 40));
  EXPECT_FALSE(inside);
  window.cursor = {120, 80, true};
  EXPECT_EQ(os->GetCursorPos(&window, &inside), core::point(120, 80));
  EXPECT_TRUE(inside);
  EXPECT_EQ(os->GetCursorPos(&window, nullptr), core::point(120, 80));

  os->SetCursorPos(&window, {7, 9});
  ASSERT_EQ(window.warped.size(), 1u);
  EXPECT_EQ(window.warped[0], core::point(7, 9));

  EXPECT_EQ(os->GetCursorPos(nullptr, &inside), core::point(0, 0));
  EXPECT_FALSE(inside);
  // Has no result to check; the call just has to return when there is no window.
  os->SetCursorPos(nullptr, {1, 1});
}

}  // namespace
