// The pak file system: round trips through the packer and the test writer, lookups,
// disk fallback, refused writes and the archive-less mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>

#include "PakFixture.h"
#include "PakTestWriter.h"
#include "PakWriter.h"
#include "core/crush_exception.h"
#include "os/os.h"

namespace zant {
namespace {

using test::PakFixture;

// Builds archive images in memory, mounts them through the fixture and checks what the mounted
// file system returns, logs or throws. Images come from two makers: PackerImage runs the real
// packer, which chooses compression itself, while test::WriteTestPak takes entries whose fields a
// test has set by hand, for shapes such as a doubled name or an offset outside the file. Warnings
// and log lines are compared as exact text and in order, so rewording a message or reordering
// calls breaks these tests. The loops that mount once per round unmount at the end of it, so that
// each round starts without an archive.
class PakFileSystem : public PakFixture {};

// An empty key_text stands for the default key, so images made without a key open with a plain
// Mount(image). A packer failure is only an EXPECT: the test is marked failed but runs on with
// whatever image it got.
std::vector<uint8_t> PackerImage(const std::vector<zpak::PakSource>& files, const std::string& key_text = "") {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_TRUE(zpak::WritePak(files, key_text.empty() ? kernel_impl::kPakDefaultKeyText : key_text, &image, &error))
      << error;
  return image;
}

// Random bytes with `zeros` of them zeroed at the end: zlib saves about that many.
std::vector<uint8_t> NoisyBytes(size_t size, size_t zeros) {
  // The zeros must not exceed the size, or the fill would start before the first byte.
  // NoisyBytes(20000, 8000) keeps 12000 random bytes and ends in 8000 zeros, so about 40 percent
  // can be saved.
  std::vector<uint8_t> bytes = test::RandomBytes(size, 5);
  std::fill(bytes.end() - static_cast<std::ptrdiff_t>(zeros), bytes.end(), uint8_t{0});
  return bytes;
}

// Checks the packer twice over: ListPak shows how each entry was stored, and the mounted file
// system shows that its bytes come back unchanged.
TEST_F(PakFileSystem, PackerRoundTrip) {
  struct Case {
    const char* key;
    std::vector<uint8_t> data;
    // The choice expected from the packer; it is compared with the listing and never passed in as
    // a request.
    bool compressed;
  };
  // The three noisy rows can save about 5, 20 and 40 percent of 20000 bytes, so they lie on both
  // sides of the quarter below which the packer stores data as it is.
  const std::vector<Case> cases = {
      {"stored/small.bin", test::RandomBytes(100, 1), false},    // N = size
      {"stored/large.bin", test::RandomBytes(50000, 2), false},  // N < size
      {"text/long.txt", test::TextBytes(200000, 3), true},       // compressed
      {"text/short.txt", test::TextBytes(1000, 4), true},        // compressed, N = packed length
      {"tiny.txt", {'a', 'b'}, false},                           // zlib would be longer
      {"noisy/saves5.bin", NoisyBytes(20000, 1000), false},      // a small saving is not worth an inflate
      {"noisy/saves20.bin", NoisyBytes(20000, 4000), false},     // nor one under a quarter
      {"noisy/saves40.bin", NoisyBytes(20000, 8000), true},      // a larger one is
      {"empty.txt", {}, false},
  };
  std::vector<zpak::PakSource> files;
  for (const Case& c : cases) files.push_back({c.key, c.data});
  const std::vector<uint8_t> image = PackerImage(files);
  const auto listed = test::ListPak(image);
  // Must stop the test on a mismatch, because the loop below uses one index for both lists. It
  // also relies on the listing keeping the order in which the sources were given.
  ASSERT_EQ(listed.size(), cases.size());
  IFileSystem& fs = Mount(image);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].key);
    EXPECT_EQ(listed[i].entry.compressed != 0, cases[i].compressed);
    EXPECT_TRUE(fs.IsFilePacked(cases[i].key));
    read_data_ptr stream = fs.ReadFile(cases[i].key);
    ASSERT_TRUE(stream);
    EXPECT_EQ(Contents(stream), cases[i].data);
  }
  EXPECT_TRUE(Warnings().empty());
}

// Sets the enciphered length by hand, which reaches combinations the packer would not pick for
// this data, such as an entry with nothing enciphered.
TEST_F(PakFileSystem, TestWriterRoundTripOfEveryEncipheredLength) {
  struct Case {
    const char* what;
    bool compress;
    // The N of the labels. For a stored entry it runs up to the data size, here 3000; for a
    // compressed one it is measured against the packed length.
    uint32_t enciphered;
  };
  const Case cases[] = {
      {"stored, N = 0", false, 0},
      {"stored, N < size", false, 10},
      {"stored, N = size", false, 3000},
      {"compressed, N = 0", true, 0},
      {"compressed, N < packed length", true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Text is used where compression is wanted because random bytes would hardly shrink. Both
    // kinds are 3000 bytes long, which is what makes the third row's N equal to the size.
    const std::vector<uint8_t> data = c.compress ? test::TextBytes(3000, 5) : test::RandomBytes(3000, 6);
    test::TestPak pak;
    pak.entries.push_back(test::Entry("entry.bin", data, c.compress));
    pak.entries.back().enciphered = c.enciphered;
    IFileSystem& fs = Mount(test::WriteTestPak(pak));
    read_data_ptr stream = fs.ReadFile("entry.bin");
    ASSERT_TRUE(stream);
    EXPECT_EQ(Contents(stream), data);
    Unmount();
  }
  EXPECT_TRUE(Warnings().empty());
}

// Counts the reads and seeks made on the archive's FILE* once it is open.
class ArchiveSpy : public test::FakeOsServices {
public:
  // Recognises the archive by ".pak" anywhere in its path and remembers the handle; if several
  // such files are opened, the last one counts.
  std::FILE* OpenFile(const char* path, const char* mode) override {
    std::FILE* file = FakeOsServices::OpenFile(path, mode);
    if (file && std::string(path).find(".pak") != std::string::npos) pak = file;
    return file;
  }
  // Counts calls, not bytes, and does so before forwarding, so a read that fails or returns
  // nothing is counted too.
  unsigned ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) override {
    if (file == pak) ++archive_calls;
    return FakeOsServices::ReadFile(buffer, size, count, file);
  }
  bool Seek(std::FILE* file, long offset, int origin) override {
    if (file == pak) ++archive_calls;
    return FakeOsServices::Seek(file, offset, origin);
  }
  std::FILE* pak = nullptr;
  int archive_calls = 0;
};

TEST_F(PakFileSystem, EmptyEntryIsAnEmptyStreamWithoutTouchingTheArchive) {
  ArchiveSpy spy;
  bool alive = true;
  // The spy lives on this test's stack, so the previous services are kept here and put back before
  // the spy goes out of scope.
  const core::singleton_ptr<IOsIo> previous = os::io.Slot();
  os::io.Set({&spy, &alive});
  test::TestPak pak;
  // An offset far outside the file proves it is never looked at.
  pak.entries.push_back(test::Entry("empty.txt", {}));
  pak.entries.back().offset = 0xFFFFFF00u;
  IFileSystem& fs = Mount(test::WriteTestPak(pak));
  // Mounting has to read the archive's listing, so the counter restarts here and covers only the
  // lookup and the read.
  spy.archive_calls = 0;
  read_data_ptr stream = fs.ReadFile("empty.txt");
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSize(), 0u);
  char byte;
  EXPECT_EQ(stream->Read(&byte, 1), 0u);
  EXPECT_EQ(spy.archive_calls, 0);
  // Unmounts while the spy is still installed, so the archive is let go under the same services
  // that opened it.
  Unmount();
  os::io.Set(previous);
}

// The test writer puts both entries in the image, so the choice is left to the file system: the
// earlier entry wins and the later one does not replace it.
TEST_F(PakFileSystem, TwoEntriesOfOneNameServeTheFirst) {
  test::TestPak pak;
  pak.entries.push_back(test::Entry("same.txt", test::Bytes("first")));
  pak.entries.push_back(test::Entry("same.txt", test::Bytes("second")));
  IFileSystem& fs = Mount(test::WriteTestPak(pak));
  const std::vector<uint8_t> bytes = Contents(fs.ReadFile("same.txt"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first");
}

// "Settings\Fonts.XML" folds to the packed "settings/fonts.xml". A doubled slash or a leading "./"
// is not tidied up, so those spellings count as different names.
TEST_F(PakFileSystem, LookupFoldsCaseAndBackslashesOnly) {
  IFileSystem& fs = Mount(PackerImage({{"settings/fonts.xml", {'<', 'x', '/', '>'}}}));
  EXPECT_TRUE(fs.IsFilePacked("Settings\\Fonts.XML"));
  EXPECT_TRUE(fs.IsFileExist("Settings\\Fonts.XML"));
  read_data_ptr stream = fs.ReadFile("Settings\\Fonts.XML");
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSize(), 4u);
  EXPECT_FALSE(fs.IsFilePacked("settings//fonts.xml"));
  EXPECT_FALSE(fs.IsFilePacked("./settings/fonts.xml"));
}

TEST_F(PakFileSystem, NameOnlyOnDiskIsReadFromDisk) {
  const std::string loose = _folder / "Loose.txt";
  test::WriteBytes(loose, {'d', 'i', 's', 'k'});
  IFileSystem& fs = Mount(PackerImage({{"packed.txt", {'p'}}}));
  // The pair of checks separates the two questions: IsFilePacked asks about the archive alone,
  // while IsFileExist also accepts a file on disk.
  EXPECT_FALSE(fs.IsFilePacked(loose.c_str()));
  EXPECT_TRUE(fs.IsFileExist(loose.c_str()));
  read_data_ptr stream = fs.ReadFile(loose.c_str());
  ASSERT_TRUE(stream);
  const std::vector<uint8_t> bytes = Contents(stream);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "disk");
}

// Folding applies to writes and resets as well, so another case or a backslash does not get past
// the refusal, and neither does passing true as the second argument. The warnings quote the name
// as the caller spelled it, not its folded form.
TEST_F(PakFileSystem, WritingAPackedNameIsRefusedWithoutADiskFile) {
  IFileSystem& fs = Mount(PackerImage({{"settings/fonts.xml", {'x'}}}));
  EXPECT_FALSE(fs.WriteFile("Settings/Fonts.xml"));
  EXPECT_FALSE(fs.WriteFile("settings/fonts.xml", true));
  EXPECT_FALSE(fs.ResetFile("settings\\fonts.xml"));
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "File system: fail write file Settings/Fonts.xml to pak - not supported.",
                            "File system: fail write file settings/fonts.xml to pak - not supported.",
                            "File system: fail reset file settings\\fonts.xml - file in pak.",
                        }));
}

TEST_F(PakFileSystem, WithoutAnArchiveTheDiskServesEverything) {
  const std::string missing = _folder / "absent.pak";
  const struct {
    const char* name;
    // The text the log message shows for the name: null and the empty string both appear as
    // "(none)", a missing path appears as it was given.
    std::string shown;
  } cases[] = {{nullptr, "(none)"}, {"", "(none)"}, {missing.c_str(), missing}};
  const std::string loose = _folder / "settings.xml";
  test::WriteBytes(loose, {'<', 'a', '/', '>'});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Clears the earlier rounds' lines, since the check below expects exactly one message.
    _log->Clear();
    IFileSystem& fs = MountName(c.name);
    EXPECT_EQ(_log->Lines("Message"),
              std::vector<std::string>{"File system: pak file " + c.shown + " not found, work without it."});
    EXPECT_FALSE(fs.IsFilePacked(loose.c_str()));
    EXPECT_TRUE(fs.IsFileExist(loose.c_str()));
    ASSERT_TRUE(fs.ReadFile(loose.c_str()));
    write_data_ptr out = fs.WriteFile((_folder / "new.txt").c_str());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Write("abc", 3), 3u);
    Unmount();
  }
  EXPECT_TRUE(Warnings().empty());
}

// A wrong key cannot be told from damage: mounting throws the same "is corrupted" error. The
// second mount, with the right key, proves that the image itself is good.
TEST_F(PakFileSystem, ADifferentKeyReadsAsCorruption) {
  const std::vector<uint8_t> image = PackerImage({{"a.txt", {'a'}}}, "another key");
  try {
    Mount(image);
    // Reached only if Mount returns, so a mount that wrongly succeeds is reported instead of
    // passing unnoticed.
    ADD_FAILURE() << "mounted with the wrong key";
  } catch (const core::crush_exception& failure) {
    EXPECT_EQ(std::string(failure.what()), "File system: pak file " + PakPath() + " is corrupted.");
  }
  IFileSystem& fs = Mount(image, "another key");
  EXPECT_TRUE(fs.ReadFile("a.txt"));
}

TEST_F(PakFileSystem, TracesItsCreationAndDestruction) {
  MountName(nullptr);
  Unmount();
  EXPECT_EQ(_log->Lines("Trace"),
            (std::vector<std::string>{"File system (pak) creating...", "File system (pak) destroying..."}));
}

TEST_F(PakFileSystem, FolderModeZeroAndOneMakeTheExecutableFolderCurrent) {
  const std::string before = _os->GetCurrentFolder();
  _os->exec_folder = _folder.Path();
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    // Each round starts from the old folder; otherwise mode 2 would still be standing in the
    // folder that mode 1 had made current, and the check would fail.
    ASSERT_EQ(chdir(before.c_str()), 0);
    _manager = kernel_impl::CreatePakFileSystem(nullptr, mode);
    EXPECT_EQ(_os->GetCurrentFolder() == _folder.Path(), mode != 2);
    Unmount();
  }
  // The current folder belongs to the whole process, so it is put back for the tests that run
  // afterwards.
  ASSERT_EQ(chdir(before.c_str()), 0);
}

// Tells a missing file from one that exists but cannot be opened: the two reads give different
// warnings. ResetFile fails under the same 'w' setting as WriteFile, which shows that it opens the
// file for writing.
TEST_F(PakFileSystem, DiskFailuresAreWarnedAndNull) {
  IFileSystem& fs = MountName(nullptr);
  const std::string missing = _folder / "missing.txt";
  const std::string present = _folder / "present.txt";
  test::WriteBytes(present, {'x'});
  EXPECT_FALSE(fs.ReadFile(missing.c_str()));
  _os->fail_open_mode = 'r';
  EXPECT_FALSE(fs.ReadFile(present.c_str()));
  _os->fail_open_mode = 'w';
  EXPECT_FALSE(fs.WriteFile(present.c_str()));
  EXPECT_FALSE(fs.ResetFile(present.c_str()));
  _os->fail_open_mode = 0;
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "File system: fail read file " + missing + " from disk - file does not exist.",
                            "File system: fail read file " + present + " from disk - error when opening.",
                            "File system: fail write file " + present + " to disk - error when opening.",
                            "File system: fail reset file " + present + " in disk.",
                        }));
  // With opening allowed again, the reset empties the file: the 'x' written above is gone, but the
  // file itself remains.
  EXPECT_TRUE(fs.ResetFile(present.c_str()));
  EXPECT_TRUE(test::ReadBytes(present).empty());
}

TEST_F(PakFileSystem, EmptyNamesAndMissingDataAreWarned) {
  IFileSystem& fs = Mount(PackerImage({{"a.txt", {'a'}}}));
  EXPECT_FALSE(fs.ReadFile(""));
  EXPECT_FALSE(fs.ReadFile(nullptr));
  EXPECT_FALSE(fs.WriteFile(""));
  EXPECT_FALSE(fs.ResetFile(""));
  EXPECT_FALSE(fs.IsFileExist(""));
  EXPECT_FALSE(fs.IsFilePacked(nullptr));
  EXPECT_FALSE(fs.ReadMemory(nullptr, 4, nullptr));
  EXPECT_FALSE(fs.ReadBuffer(nullptr));
  EXPECT_FALSE(fs.WriteMemory(nullptr, 0, 4));
  EXPECT_FALSE(fs.WriteBuffer(nullptr));
  // One warning for each of the ten calls, in call order. The read messages have a space before
  // the colon and the others do not, and the comparison is exact.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "File system : fail read file - empty file name.",
                            "File system : fail read file - empty file name.",
                            "File system: fail write file - empty file name.",
                            "File system: fail reset file - empty file name.",
                            "File system: fail check file existence - empty file name.",
                            "File system: fail check file is packed - empty file name.",
                            "File system: fail read from memory - error when opening.",
                            "File system: fail read from buffer - error when opening.",
                            "File system: fail write to memory - error when opening.",
                            "File system: fail write to buffer - error when opening.",
                        }));
}

TEST_F(PakFileSystem, FactoriesHandOutWorkingStreams) {
  IFileSystem& fs = MountName(nullptr);
  const char text[] = "memory";
  // Six bytes leave out the terminating zero of the text array.
  read_data_ptr memory = fs.ReadMemory(text, 6, nullptr);
  ASSERT_TRUE(memory);
  EXPECT_EQ(memory->GetSize(), 6u);
  core::ref_ptr<core::buffer> block(new core::buffer());
  write_data_ptr into = fs.WriteBuffer(block);
  ASSERT_TRUE(into);
  EXPECT_EQ(into->Write("abc", 3), 3u);
  // The reader is made over the block the writer has just filled, so it sees those three bytes
  // without any copying in the test.
  read_data_ptr back = fs.ReadBuffer(block);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetSize(), 3u);
  char target[4] = {};
  // Starts with 0 bytes used and room for 4, so a write of 6 is cut to 4 instead of running past
  // the target.
  write_data_ptr fixed = fs.WriteMemory(target, 0, 4);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->Write("abcdef", 6), 4u);
}

}  // namespace
}  // namespace zant
