/*
 * Exercises an os layer whose surroundings the test scripts: clock, folders, drive kind, local
 * time and faults are set through setters and read back through the calls a program would use.
 * Message boxes and shell opens are recorded instead of carried out. File calls work on a real
 * temporary folder, so those tests check the disk as well as the return values. Each test builds
 * its own os object, so no script carries over to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/headless/CHeadlessOs.h"
#include "support/TempFolder.h"

namespace {

using zant::platform::CHeadlessOs;
using zant::platform::LocalTime;
using zant::platform::MessageBoxIcon;
using zant::platform::ReplaceFault;
using zant::test::TempFolder;

TEST(CHeadlessOsTest, ClockMovesOnlyWhenTold) {
  CHeadlessOs os(500);
  EXPECT_EQ(os.NowMs(), 500u);
  EXPECT_EQ(os.NowMs(), 500u);
  os.SleepMs(16);
  EXPECT_EQ(os.NowMs(), 516u);
  os.Advance(4);
  EXPECT_EQ(os.NowMs(), 520u);
}

TEST(CHeadlessOsTest, ClockWrapsLikeTheRealOne) {
  // The 32-bit sum 0xFFFFFFF0 + 0x20 passes the top and leaves 0x10. Subtracting the start wraps
  // back the same way and gives 0x20, so callers must compare differences, not absolute times.
  CHeadlessOs os(0xFFFFFFF0u);
  const uint32_t start = os.NowMs();
  os.SleepMs(0x20);
  EXPECT_EQ(os.NowMs(), 0x10u);
  EXPECT_EQ(os.NowMs() - start, 0x20u) << "elapsed time is an unsigned difference";
}

TEST(CHeadlessOsTest, MessageBoxIsRecordedAndWrittenAsOneLine) {
  CHeadlessOs os;
  ::testing::internal::CaptureStderr();
  // The line break in the text becomes a space on stderr, which keeps one line per box, while the
  // record keeps the break.
  os.ShowMessageBox(MessageBoxIcon::Warning, "Error", "first\nsecond");
  os.ShowMessageBox(MessageBoxIcon::Error, "Crash", "third");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: first second\nCrash: third\n");
  ASSERT_EQ(os.MessageBoxes().size(), 2u);
  EXPECT_EQ(os.MessageBoxes()[0].icon, MessageBoxIcon::Warning);
  EXPECT_EQ(os.MessageBoxes()[0].caption, "Error");
  EXPECT_EQ(os.MessageBoxes()[0].text, "first\nsecond") << "the record keeps the text as given";
  EXPECT_EQ(os.MessageBoxes()[1].icon, MessageBoxIcon::Error);
}

TEST(CHeadlessOsTest, MessageBoxReturnsAtOnceEvenWithADisplay) {
  // No environment is consulted: a headless box never waits for anybody.
  CHeadlessOs os;
  ::testing::internal::CaptureStderr();
  os.ShowMessageBox(MessageBoxIcon::Error, "Crash Quillomar", "Stopped.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Crash Quillomar: Stopped.\n");
}

TEST(CHeadlessOsTest, FoldersAreEmptyUntilSetAndWorkAndDocsAreCreated) {
  TempFolder temp;
  CHeadlessOs os;
  EXPECT_EQ(os.GetExecFolder(), "");
  EXPECT_EQ(os.GetAppsFolder(), "");
  EXPECT_EQ(os.GetWorkFolder(), "");
  EXPECT_EQ(os.GetDocsFolder(), "");

  os.SetExecFolder(temp / "bin");
  os.SetAppsFolder(temp / "usr");
  os.SetWorkFolder(temp / "home/.local/share");
  os.SetDocsFolder(temp / "home/Documents");
  EXPECT_EQ(os.GetExecFolder(), temp / "bin");
  EXPECT_EQ(os.GetAppsFolder(), temp / "usr");
  // This check comes after both getters have run, so it shows that asking for the exec folder does
  // not create it, unlike the work and docs folders below.
  EXPECT_FALSE(temp.Has("bin")) << "exec and apps are only reported";
  EXPECT_EQ(os.GetWorkFolder(), temp / "home/.local/share");
  EXPECT_EQ(os.GetDocsFolder(), temp / "home/Documents");
  EXPECT_TRUE(os.IsFolder(temp / "home/.local/share"));
  EXPECT_TRUE(os.IsFolder(temp / "home/Documents"));

  // A plain file stands where a parent folder is needed, so making the folder fails whatever
  // rights the test runs with. The getter then answers with an empty string, the same as for a
  // folder never set.
  temp.WriteFile("file", "");
  os.SetWorkFolder(temp / "file/below");
  EXPECT_EQ(os.GetWorkFolder(), "") << "a folder that cannot be made";
}

TEST(CHeadlessOsTest, RemovableLocalTimeAndShellOpensAreScripted) {
  CHeadlessOs os;
  EXPECT_FALSE(os.IsRemovableDrive("/media/usb/game"));
  // The answer is one flag for all paths: even a path under /home counts as removable once it is
  // set.
  os.SetRemovableDrive(true);
  EXPECT_TRUE(os.IsRemovableDrive("/home/user/game"));

  LocalTime time;
  time.year = 2026;
  time.month = 12;
  time.day = 16;
  time.milliseconds = 5;
  os.SetLocalTime(time);
  EXPECT_EQ(os.GetLocalTime().year, 2026);
  EXPECT_EQ(os.GetLocalTime().milliseconds, 5);

  // The text would run a command if a shell ever expanded it. It must come back unchanged, and the
  // records keep the order of the calls.
  EXPECT_TRUE(os.ShellOpen("https://example.com/$(touch x)"));
  EXPECT_TRUE(os.ShellOpen("/home/user/Documents"));
  EXPECT_EQ(os.ShellOpens(), (std::vector<std::string>{"https://example.com/$(touch x)", "/home/user/Documents"}));
}

TEST(CHeadlessOsTest, FilesAreRealAndTheCaseRuleHolds) {
  TempFolder temp;
  temp.WriteFile("Settings/Fonts/big.xml", "fonts");
  CHeadlessOs os;
  std::FILE* file = os.OpenFile(temp / "settings\\fonts\\BIG.XML", "rbR");
  ASSERT_NE(file, nullptr);
  // Zero-filled and longer than the five bytes of content, so the text is still terminated after
  // the read.
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, file), 5u);
  std::fclose(file);
  EXPECT_STREQ(text, "fonts");
  EXPECT_TRUE(os.Exists(temp / "SETTINGS"));
  // Source and target are the same existing file, and a rename never goes onto a name that is
  // taken.
  EXPECT_FALSE(os.RenameFile(temp / "Settings/Fonts/big.xml", temp / "Settings/Fonts/big.xml"));
}

TEST(CHeadlessOsTest, ReplaceFaultsAreInjectedAtEachStep) {
  TempFolder temp;
  temp.WriteFile("config.xml", "old");
  CHeadlessOs os;
  for (ReplaceFault fault : {ReplaceFault::Write, ReplaceFault::Sync, ReplaceFault::Rename}) {
    // The fault stays set until it is changed, so each pass overrides the last one. The listing
    // below shows that no temporary file outlives the failure.
    os.SetReplaceFault(fault);
    EXPECT_FALSE(os.ReplaceFile(temp / "config.xml", "new", 3));
    EXPECT_EQ(temp.Read("config.xml"), "old");
    EXPECT_EQ(temp.Listing(), "config.xml");
  }
  os.SetReplaceFault(ReplaceFault::None);
  EXPECT_TRUE(os.ReplaceFile(temp / "config.xml", "new", 3));
  EXPECT_EQ(temp.Read("config.xml"), "new");
}

TEST(CHeadlessOsTest, FoldersCanBeMadeUnwritable) {
  TempFolder temp;
  temp.MakeFolder("Program/Data");
  CHeadlessOs os;
  EXPECT_TRUE(os.IsWritableFolder(temp / "Program"));
  // Only the layer's answer changes here; the folder on disk keeps its permissions.
  os.SetUnwritableFolders({temp / "Program"});
  EXPECT_FALSE(os.IsWritableFolder(temp / "Program"));
  EXPECT_FALSE(os.IsWritableFolder(temp / "program/")) << "as the case rule finds it, with or without '/'";
  EXPECT_TRUE(os.IsWritableFolder(temp / "Program/Data")) << "only the folders named";
  // This folder was not named above; it is refused because it does not exist.
  EXPECT_FALSE(os.IsWritableFolder(temp / "Missing"));
}

}  // namespace
