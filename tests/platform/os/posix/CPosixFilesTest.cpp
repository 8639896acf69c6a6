/*
 * Runs the POSIX file layer against a real temporary folder and compares both its answers and what
 * is left on disk. Paths are deliberately given in the wrong case or with backslashes, since the
 * layer resolves them to existing names first. It keeps folder listings for that, so several tests
 * change a folder and look again through the same object. The replace tests inject a fault or hook
 * into each step to show what the disk holds at that moment. Many checks need a case-sensitive
 * file system.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/posix/CPosixFiles.h"
#include "support/TempFolder.h"

namespace {

using zant::platform::CPosixFiles;
using zant::platform::MakeFolderResult;
using zant::platform::ReplaceFault;
using zant::test::TempFolder;

// Reads a file opened by the layer and closes it; "(null)" when it did not open.
std::string ReadAndClose(std::FILE* file) {
  // A failed open turns into text that fails the comparison, so the test reports it instead of
  // reading from a null pointer.
  if (file == nullptr) return "(null)";
  std::string text;
  char chunk[256];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  std::fclose(file);
  return text;
}

bool WriteAndClose(std::FILE* file, const std::string& text) {
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The close comes first in the expression, so the file is closed even after a short write. Its
  // result counts too, because buffered bytes may fail only when they are flushed.
  return std::fclose(file) == 0 && written;
}

// GoogleTest builds a new fixture for each test, so neither files nor cached listings pass from
// one test to another. The folder is declared before the layer and therefore outlives it.
class CPosixFilesTest : public ::testing::Test {
protected:
  TempFolder temp;
  CPosixFiles files;
};

// --- The case rule, as content written for a case-insensitive file system meets it.

TEST_F(CPosixFilesTest, WrongCaseAndBackslashesOpenTheFileOnDisk) {
  temp.WriteFile("Settings/Fonts/big.xml", "fonts");
  EXPECT_EQ(ReadAndClose(files.OpenFile(temp / "settings\\fonts\\BIG.XML", "rb")), "fonts");
}

TEST_F(CPosixFilesTest, TheExactNameWinsOverACaseVariant) {
  // Both names differ only in case, and the contents tell which one was opened.
  temp.WriteFile("A.xml", "upper");
  temp.WriteFile("a.xml", "lower");
  EXPECT_EQ(ReadAndClose(files.OpenFile(temp / "A.xml", "rb")), "upper");
  EXPECT_EQ(ReadAndClose(files.OpenFile(temp / "a.xml", "rb")), "lower");
}

TEST_F(CPosixFilesTest, AFileWrittenInAWrongCaseFolderGoesIntoTheExistingOne) {
  temp.MakeFolder("Settings");
  // The folder part is matched to "Settings", while the new file's name has no match and is
  // created as requested.
  ASSERT_TRUE(WriteAndClose(files.OpenFile(temp / "settings/new.xml", "wb"), "new"));
  EXPECT_EQ(temp.Listing(), "Settings") << "no second folder";
  EXPECT_EQ(temp.Read("Settings/new.xml"), "new");
}

TEST_F(CPosixFilesTest, WritingAWrongCaseNameReplacesTheFileOnDisk) {
  temp.WriteFile("Settings/config.xml", "old");
  // The case rule holds for writing as well: the mode truncates the existing config.xml, which
  // keeps its spelling on disk.
  ASSERT_TRUE(WriteAndClose(files.OpenFile(temp / "SETTINGS/Config.XML", "wb"), "new"));
  EXPECT_EQ(temp.Listing("Settings"), "config.xml");
  EXPECT_EQ(temp.Read("Settings/config.xml"), "new");
}

TEST_F(CPosixFilesTest, NothingOnDiskFailsAsBefore) {
  EXPECT_EQ(files.OpenFile(temp / "x/y.xml", "rb"), nullptr);
  // Opening for writing does not create the missing parent folder, as the next check confirms.
  EXPECT_EQ(files.OpenFile(temp / "x/y.xml", "wb"), nullptr);
  EXPECT_FALSE(files.Exists(temp / "x"));
}

TEST_F(CPosixFilesTest, WhatTheLayerCreatesIsFoundByWrongCaseNamesAtOnce) {
  temp.WriteFile("Box/Old.xml", "old");
  // This read must come before the changes below. Without a cached listing of Box the later
  // lookups would read the folder afresh, and a listing that was not renewed would go unnoticed.
  ASSERT_EQ(ReadAndClose(files.OpenFile(temp / "box/old.xml", "rb")), "old");  // lists Box

  ASSERT_TRUE(WriteAndClose(files.OpenFile(temp / "Box/Made.xml", "wb"), "made"));
  EXPECT_EQ(ReadAndClose(files.OpenFile(temp / "box/MADE.xml", "rb")), "made") << "after a create";

  ASSERT_TRUE(files.RenameFile(temp / "Box/Made.xml", temp / "Box/Moved.xml"));
  EXPECT_EQ(ReadAndClose(files.OpenFile(temp / "box/moved.XML", "rb")), "made") << "after a rename";
  // The old name must leave the listing as well as the new one enter it.
  EXPECT_EQ(files.OpenFile(temp / "box/made.xml", "rb"), nullptr);

  ASSERT_TRUE(files.DeleteFile(temp / "Box/Moved.xml"));
  // A stale listing would still name Moved.xml and send this write there.
  ASSERT_TRUE(WriteAndClose(files.OpenFile(temp / "box/MOVED.xml", "wb"), "again"));
  EXPECT_EQ(temp.Listing("Box"), "MOVED.xml Old.xml") << "after a delete";

  ASSERT_EQ(files.MakeFolder(temp / "Box/Sub"), MakeFolderResult::Created);
  // "sub" matches only if the new folder has entered the listing of Box. Otherwise the write would
  // aim at "Box/sub", which does not exist, and fail.
  ASSERT_TRUE(WriteAndClose(files.OpenFile(temp / "box/sub/in.xml", "wb"), "in"));
  EXPECT_EQ(temp.Read("Box/Sub/in.xml"), "in") << "after a new folder";

  ASSERT_TRUE(files.ReplaceFile(temp / "Box/Replaced.xml", "r", 1));
  EXPECT_EQ(ReadAndClose(files.OpenFile(temp / "box/replaced.xml", "rb")), "r") << "after a replace";
}

TEST_F(CPosixFilesTest, OtherOperationsTakeTheCaseRuleToo) {
  temp.WriteFile("Data/File.xml", "f");
  temp.MakeFolder("Data/Folder");
  EXPECT_TRUE(files.Exists(temp / "data\\file.xml"));
  EXPECT_TRUE(files.IsFolder(temp / "DATA/FOLDER"));
  EXPECT_FALSE(files.IsFolder(temp / "data/file.xml"));
  EXPECT_TRUE(files.IsWritableFolder(temp / "data/folder"));
  // The wrong-case name counts as the existing folder, so no second one appears beside it.
  EXPECT_EQ(files.MakeFolder(temp / "data/folder"), MakeFolderResult::AlreadyExists);
  // The removals come last because the checks above need both entries. The empty listing shows
  // that they hit the real names.
  EXPECT_TRUE(files.RemoveFolder(temp / "data/FOLDER"));
  EXPECT_TRUE(files.DeleteFile(temp / "data/FILE.XML"));
  EXPECT_EQ(temp.Listing("Data"), "");
}

// --- Files.

TEST_F(CPosixFilesTest, RenameOntoAnExistingFileFailsAndChangesNothing) {
  temp.WriteFile("from.xml", "from");
  temp.WriteFile("to.xml", "to");
  EXPECT_FALSE(files.RenameFile(temp / "from.xml", temp / "to.xml"));
  // Taken literally, TO.XML is a free name and the rename would succeed, leaving two files that
  // differ only in case.
  EXPECT_FALSE(files.RenameFile(temp / "from.xml", temp / "TO.XML")) << "the target as the case rule finds it";
  EXPECT_EQ(temp.Read("from.xml"), "from");
  EXPECT_EQ(temp.Read("to.xml"), "to");
  EXPECT_EQ(temp.Listing(), "from.xml to.xml");
}

TEST_F(CPosixFilesTest, RenameMovesFilesAndFolders) {
  temp.WriteFile("from.xml", "from");
  temp.WriteFile("Old/in.xml", "in");
  EXPECT_TRUE(files.RenameFile(temp / "from.xml", temp / "to.xml"));
  // The source is found as "Old", and the folder moves with its contents.
  EXPECT_TRUE(files.RenameFile(temp / "old", temp / "New"));
  EXPECT_EQ(temp.Listing(), "New to.xml");
  EXPECT_EQ(temp.Read("to.xml"), "from");
  EXPECT_EQ(temp.Read("New/in.xml"), "in");
  EXPECT_FALSE(files.RenameFile(temp / "missing.xml", temp / "other.xml"));
  EXPECT_FALSE(files.RenameFile("", temp / "other.xml"));
}

// The way file systems without RENAME_NOREPLACE rename, taken directly.
TEST_F(CPosixFilesTest, RenameByLinkMovesButNeverReplaces) {
  temp.WriteFile("from.xml", "from");
  temp.WriteFile("to.xml", "to");
  temp.WriteFile("Folder/in.xml", "in");
  temp.MakeFolder("Taken");
  EXPECT_FALSE(CPosixFiles::RenameByLink(temp / "from.xml", temp / "to.xml"));
  // The target is an empty folder on purpose: a plain POSIX rename() would replace it without
  // complaint, so this case shows that the method refuses a taken name by itself.
  EXPECT_FALSE(CPosixFiles::RenameByLink(temp / "Folder", temp / "Taken"));
  EXPECT_FALSE(CPosixFiles::RenameByLink(temp / "Folder", temp / "to.xml"));
  EXPECT_FALSE(CPosixFiles::RenameByLink(temp / "missing.xml", temp / "new.xml"));
  // After four refusals each name is still in place, with no half-done move left behind.
  EXPECT_EQ(temp.Listing(), "Folder Taken from.xml to.xml");
  EXPECT_EQ(temp.Read("to.xml"), "to");

  EXPECT_TRUE(CPosixFiles::RenameByLink(temp / "from.xml", temp / "new.xml"));
  EXPECT_TRUE(CPosixFiles::RenameByLink(temp / "Folder", temp / "Moved"));
  EXPECT_EQ(temp.Listing(), "Moved Taken new.xml to.xml");
  EXPECT_EQ(temp.Read("new.xml"), "from");
  EXPECT_EQ(temp.Read("Moved/in.xml"), "in");
}

TEST_F(CPosixFilesTest, DeleteRemovesFilesButNotFolders) {
  temp.WriteFile("Folder/in.xml", "in");
  temp.MakeFolder("Empty");
  EXPECT_FALSE(files.DeleteFile(temp / "Folder"));
  // An empty folder is the telling case, since the C library's remove() would delete it.
  EXPECT_FALSE(files.DeleteFile(temp / "Empty"));
  EXPECT_TRUE(files.IsFolder(temp / "Empty"));
  EXPECT_TRUE(files.DeleteFile(temp / "Folder/in.xml"));
  EXPECT_FALSE(files.Exists(temp / "Folder/in.xml"));
  EXPECT_FALSE(files.DeleteFile(temp / "Folder/in.xml"));
}

TEST_F(CPosixFilesTest, ExistsForFilesAndFolders) {
  temp.WriteFile("file.xml", "");
  temp.MakeFolder("folder");
  EXPECT_TRUE(files.Exists(temp / "file.xml"));
  EXPECT_TRUE(files.Exists(temp / "folder"));
  EXPECT_FALSE(files.Exists(temp / "none"));
  // An empty path is not read as the current folder, although the resolver's folder key for it is
  // ".".
  EXPECT_FALSE(files.Exists(""));
}

// Pairs the mode a caller passes with the string expected for fopen().
struct ModeCase {
  std::string mode;
  std::string fopen_mode;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.mode; }

class CPosixFilesModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CPosixFilesModeTest, DropsTheWindowsOnlyRAndClosesOnExec) {
  EXPECT_EQ(CPosixFiles::FopenMode(GetParam().mode), GetParam().fopen_mode);
}

// The "e" flag asks for close-on-exec. It is added once, so "rbe" stays as it is, and it goes
// before a comma suffix: "r,ccs=UTF-8" becomes "re,ccs=UTF-8". A trailing "R" is dropped, while
// "t" and "+" stay.
INSTANTIATE_TEST_SUITE_P(Cases, CPosixFilesModeTest,
                         ::testing::Values(ModeCase{"rb", "rbe"}, ModeCase{"rbR", "rbe"}, ModeCase{"wb", "wbe"},
                                           ModeCase{"at", "ate"}, ModeCase{"r+b", "r+be"}, ModeCase{"rbe", "rbe"},
                                           ModeCase{"r,ccs=UTF-8", "re,ccs=UTF-8"}));

TEST_F(CPosixFilesTest, OpenedFilesCloseOnExec) {
  temp.WriteFile("file.xml", "x");
  std::FILE* file = files.OpenFile(temp / "file.xml", "rbR");
  ASSERT_NE(file, nullptr);
  // Asks the descriptor itself, so it proves that the flag took effect and not only that the mode
  // string was right. A program started by exec does not inherit such a file.
  EXPECT_NE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC, 0);
  std::fclose(file);
}

TEST_F(CPosixFilesTest, EmptyArgumentsOpenNothing) {
  temp.WriteFile("file.xml", "x");
  EXPECT_EQ(files.OpenFile("", "rb"), nullptr);
  // The file exists, so only the empty mode can be the reason for the failure.
  EXPECT_EQ(files.OpenFile(temp / "file.xml", ""), nullptr);
}

// --- Replacing a whole file.

TEST_F(CPosixFilesTest, ReplaceWritesANewFileAndReplacesAnOldOne) {
  ASSERT_TRUE(files.ReplaceFile(temp / "config.xml", "first", 5));
  EXPECT_EQ(temp.Read("config.xml"), "first");
  // The length is passed explicitly: 14 is the count of characters in the text, without its
  // terminator.
  ASSERT_TRUE(files.ReplaceFile(temp / "config.xml", "second, longer", 14));
  EXPECT_EQ(temp.Read("config.xml"), "second, longer");
  // Null data is accepted together with size 0 and leaves an empty file, not a missing one.
  ASSERT_TRUE(files.ReplaceFile(temp / "config.xml", nullptr, 0));
  EXPECT_EQ(temp.Read("config.xml"), "");
  EXPECT_EQ(temp.Listing(), "config.xml") << "no temporary file is left";
}

TEST_F(CPosixFilesTest, ReplaceKeepsTheFilesPermissions) {
  temp.WriteFile("config.xml", "old");
  // 0640 differs from both an owner-only 0600 and the common default 0644, so finding it
  // afterwards means that it was carried over from the old file.
  ASSERT_EQ(chmod((temp / "config.xml").c_str(), 0640), 0);
  ASSERT_TRUE(files.ReplaceFile(temp / "config.xml", "new", 3));
  struct stat info {};
  ASSERT_EQ(stat((temp / "config.xml").c_str(), &info), 0);
  // The mask removes the file type bits and keeps the permissions along with the set-id and sticky
  // bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

class CPosixFilesFaultTest : public ::testing::TestWithParam<ReplaceFault> {};

TEST_P(CPosixFilesFaultTest, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
  TempFolder temp;
  temp.WriteFile("Save/config.xml", "the old settings");
  CPosixFiles files;
  files.SetReplaceFault(GetParam());
  const std::string data = "new settings that never arrive";
  // The folder is named in the wrong case, so the failing path goes through the case rule too.
  EXPECT_FALSE(files.ReplaceFile(temp / "save/config.xml", data.data(), data.size()));
  EXPECT_EQ(temp.Read("Save/config.xml"), "the old settings");
  EXPECT_EQ(temp.Listing("Save"), "config.xml");

  // The same object is used again, which shows that a failed replace leaves nothing in it that
  // blocks the next one.
  files.SetReplaceFault(ReplaceFault::None);
  EXPECT_TRUE(files.ReplaceFile(temp / "save/config.xml", data.data(), data.size()));
  EXPECT_EQ(temp.Read("Save/config.xml"), data);
}

// Gives each case a readable suffix. GoogleTest needs these names to be unique and made of plain
// letters, digits or underscores.
std::string FaultName(const ::testing::TestParamInfo<ReplaceFault>& info) {
  switch (info.param) {
    case ReplaceFault::Write:
      return "write";
    case ReplaceFault::Sync:
      return "sync";
    case ReplaceFault::Rename:
      return "rename";
    case ReplaceFault::None:
      break;
  }
  return "none";
}

// None is left out because the test expects its first replace to fail.
INSTANTIATE_TEST_SUITE_P(Steps, CPosixFilesFaultTest,
                         ::testing::Values(ReplaceFault::Write, ReplaceFault::Sync, ReplaceFault::Rename), FaultName);

// What the disk holds at each step decides what a crash there leaves: the old file
// until the rename, the new one from then on, the temporary only in between.
TEST_F(CPosixFilesTest, TheStepHookSeesEachStepOfAReplaceWithTheDiskInThatState) {
  using zant::platform::FileStep;
  temp.WriteFile("1.dat", "old bytes");
  // One record per hook call: the step, the content of the target and the names in the folder at
  // that moment.
  struct Seen {
    FileStep step;
    std::string target;
    std::string listing;
  };
  std::vector<Seen> seen;
  // The hook holds references to locals of this test, so it may run only while they live. The path
  // it receives is that of the target, even at the steps that work on the temporary.
  files.SetStepHook([&](FileStep step, const std::string& path) {
    // The disk is read inside the hook because the states in between are gone once the replace
    // returns.
    seen.push_back({step, temp.Read("1.dat"), temp.Listing()});
    EXPECT_EQ(path, temp / "1.dat");
  });
  const std::string data = "new bytes";
  ASSERT_TRUE(files.ReplaceFile(temp / "1.dat", data.data(), data.size()));
  const FileStep order[] = {FileStep::TemporaryCreated, FileStep::TemporaryWritten, FileStep::TemporarySynced,
                            FileStep::Renamed, FileStep::FolderSynced};
  ASSERT_EQ(seen.size(), std::size(order));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].step, order[i]) << i;
    // Index 3 is Renamed. Entries 0 to 2 must still show the old bytes, 3 and 4 the new ones.
    const bool replaced = i >= 3;
    EXPECT_EQ(seen[i].target, replaced ? data : "old bytes") << i;
    if (replaced) {
      EXPECT_EQ(seen[i].listing, "1.dat") << i;
    } else {
      // '.' sorts before '1', so the temporary comes first and the listing reads like
      // ".1.dat.tmp-... 1.dat". Only the start of its name is fixed; what follows the dash is not
      // checked.
      EXPECT_EQ(seen[i].listing.rfind(".1.dat.tmp-", 0), 0u) << i << ": " << seen[i].listing;
      // The last six characters are the separating space and the five of "1.dat".
      EXPECT_EQ(seen[i].listing.substr(seen[i].listing.size() - 6), " 1.dat") << i;
    }
  }

  seen.clear();
  files.SetReplaceFault(ReplaceFault::Sync);
  EXPECT_FALSE(files.ReplaceFile(temp / "1.dat", "x", 1));
  // Created and written are reported, then the sync fails. A step is announced only after it has
  // succeeded.
  ASSERT_EQ(seen.size(), 2u) << "no step past the failed one";
  EXPECT_EQ(seen[1].step, FileStep::TemporaryWritten);
  files.SetReplaceFault(ReplaceFault::None);

  seen.clear();
  ASSERT_TRUE(files.DeleteFile(temp / "1.dat"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].step, FileStep::Deleted);
  // The hook runs after the file is gone. The empty listing also shows that the failed replace
  // above left no temporary.
  EXPECT_EQ(seen[0].listing, "");
  EXPECT_FALSE(files.DeleteFile(temp / "1.dat"));
  EXPECT_EQ(seen.size(), 1u) << "a failed delete is no step";
}

TEST_F(CPosixFilesTest, ReplaceFailsWhereNoFileCanBe) {
  temp.MakeFolder("Folder/inner");
  EXPECT_FALSE(files.ReplaceFile(temp / "Folder", "x", 1)) << "a folder is not replaced";
  // The refusal must not leave a temporary file beside the folder.
  EXPECT_EQ(temp.Listing(), "Folder");
  // A missing parent folder is not created on the way.
  EXPECT_FALSE(files.ReplaceFile(temp / "missing/config.xml", "x", 1));
  EXPECT_FALSE(files.ReplaceFile(temp / "Folder/", "x", 1));
  EXPECT_FALSE(files.ReplaceFile("", "x", 1));
}

// --- Folders.

TEST_F(CPosixFilesTest, MakeFolderTellsCreatedFromExistingFromFailed) {
  EXPECT_EQ(files.MakeFolder(temp / "New"), MakeFolderResult::Created);
  EXPECT_EQ(files.MakeFolder(temp / "New"), MakeFolderResult::AlreadyExists);
  // Only the last part of the path is made, so a missing parent means failure and not a chain of
  // new folders.
  EXPECT_EQ(files.MakeFolder(temp / "Missing/New"), MakeFolderResult::Failed);
  EXPECT_EQ(files.MakeFolder(""), MakeFolderResult::Failed);
  EXPECT_TRUE(files.RemoveFolder(temp / "New"));
  EXPECT_FALSE(files.RemoveFolder(temp / "New"));
}

TEST_F(CPosixFilesTest, RemoveFolderLeavesAFolderWithFiles) {
  temp.WriteFile("Full/in.xml", "");
  // Removal does not descend into the folder, so its contents cannot be lost by this call.
  EXPECT_FALSE(files.RemoveFolder(temp / "Full"));
  EXPECT_TRUE(temp.Has("Full/in.xml"));
}

TEST_F(CPosixFilesTest, OnlyExistingFoldersAreWritable) {
  temp.WriteFile("file.xml", "");
  EXPECT_TRUE(files.IsWritableFolder(temp.Path()));
  // The file may well be writable, but the question is about folders, so it gets the same answer
  // as a missing path.
  EXPECT_FALSE(files.IsWritableFolder(temp / "file.xml"));
  EXPECT_FALSE(files.IsWritableFolder(temp / "missing"));
  EXPECT_FALSE(files.IsWritableFolder(""));
}

TEST_F(CPosixFilesTest, TheCurrentFolderChangesAndRelativeNamesFollowIt) {
  temp.WriteFile("One/Level.xml", "one");
  temp.WriteFile("Two/Level.xml", "two");
  // The current folder is shared by the whole process, so it is remembered here and restored at
  // the end for the tests that follow.
  const std::string before = std::filesystem::current_path();
  ASSERT_TRUE(files.SetCurrentFolder(temp / "one"));
  // The expected path is made canonical because the system reports the current folder with
  // symbolic links resolved, and the temporary folder may lie behind one.
  EXPECT_EQ(files.GetCurrentFolder(), std::filesystem::canonical(temp / "One").string());
  EXPECT_EQ(ReadAndClose(files.OpenFile("level.xml", "rb")), "one");
  ASSERT_TRUE(files.SetCurrentFolder(temp / "Two"));
  EXPECT_EQ(ReadAndClose(files.OpenFile("level.xml", "rb")), "two") << "no listing kept from the last folder";
  EXPECT_FALSE(files.SetCurrentFolder(temp / "Three"));
  EXPECT_FALSE(files.SetCurrentFolder(""));
  ASSERT_TRUE(files.SetCurrentFolder(before));
}

// --- A new file only, and the listing of a folder's files.

TEST_F(CPosixFilesTest, AnExclusiveOpenCreatesAPrivateFileAndNeverTouchesOne) {
  ASSERT_TRUE(WriteAndClose(files.OpenFile(temp / "New.dat", "wbx"), "made"));
  struct stat info {};
  ASSERT_EQ(0, stat((temp / "New.dat").c_str(), &info));
  // Only the owner may read or write a file made this way.
  EXPECT_EQ(0600u, info.st_mode & 0777u);
  // Taken literally, new.dat is a free name and would be created beside New.dat. Resolving the
  // name first makes the exclusive open fail.
  EXPECT_EQ(nullptr, files.OpenFile(temp / "new.dat", "wbx")) << "the case rule finds the file";
  EXPECT_EQ("made", temp.Read("New.dat"));
  // The link leads to an existing file. An exclusive create refuses any name that is taken, even
  // by a link, and does not follow it.
  std::filesystem::create_symlink(temp / "New.dat", temp / "link.dat");
  EXPECT_EQ(nullptr, files.OpenFile(temp / "link.dat", "wbx")) << "not through a link either";
  EXPECT_EQ(nullptr, files.OpenFile(temp / "missing/x.dat", "wbx"));
}

TEST_F(CPosixFilesTest, ListFilesNamesTheRegularFilesSorted) {
  temp.WriteFile("Save/b.dat", "b");
  temp.WriteFile("Save/.a.tmp-1", "t");
  temp.WriteFile("Save/A.dat", "a");
  temp.WriteFile("Save/sub/inner.dat", "i");
  std::filesystem::create_symlink(temp / "Save/b.dat", temp / "Save/link.dat");
  // The old entry shows that the list is replaced and not appended to.
  std::vector<std::string> names = {"stale"};
  ASSERT_TRUE(files.ListFiles(temp / "save", names)) << "the case rule finds the folder";
  // Sorted by byte value: '.' comes before 'A', and 'A' before 'b'. Names starting with a dot are
  // listed, while the subfolder and the link are left out, even though the link leads to a regular
  // file.
  EXPECT_EQ((std::vector<std::string>{".a.tmp-1", "A.dat", "b.dat"}), names);
  EXPECT_FALSE(files.ListFiles(temp / "missing", names));
  // A failed call clears the list too, so the names of the folder listed before cannot be mistaken
  // for an answer.
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(files.ListFiles(temp / "Save/b.dat", names)) << "a file is no folder";
  EXPECT_FALSE(files.ListFiles("", names));
}

}  // namespace
