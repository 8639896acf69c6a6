// Damaged archives: every bad directory field is the fatal "corrupted" report (or the
// magic and version reports), every bad entry field one warning and a null stream
// while the other entries still read.
#include <gtest/gtest.h>

#include <functional>

#include "PakFixture.h"
#include "PakTestWriter.h"
#include "core/crush_exception.h"

namespace zant {
namespace {

using kernel_impl::PakEntry;
using test::TestPak;
using test::TestPakLayout;

using Image = std::vector<uint8_t>;

// There is no bounds check: at + 4 must not pass the end of the image.
void Put32(Image& image, size_t at, uint32_t value) { kernel_impl::PutLe32(image.data() + at, value); }

// The first entry is the control that must keep reading, the second the one to damage. The three
// skipped bytes fix where the directory sizes lie: 4 bytes of skip count plus 3 skipped bytes put
// the unpacked size at dir_position + 7 and the packed size at dir_position + 11. The fatal cases
// hard-code both offsets, so change them together.
TestPak BasePak() {
  TestPak pak;
  pak.entries.push_back(test::Entry("good.txt", test::TextBytes(5000, 11), true));
  pak.entries.push_back(test::Entry("bad.bin", test::RandomBytes(2000, 12)));
  pak.skipped = {1, 2, 3};
  return pak;
}

class PakCorruption : public test::PakFixture {
protected:
  // The format must contain %s: without it find gives npos and replace throws std::out_of_range.
  std::string Named(const char* format) {
    std::string text = format;
    text.replace(text.find("%s"), 2, PakPath());
    return text;
  }
};

// Damage goes in at two stages. edit_pak sets false fields before writing, so the writer still
// compresses and enciphers a well-formed archive around them; edit_image cuts or patches the
// finished bytes, for damage that depends on the layout or the final length.
TEST_F(PakCorruption, DamagedHeaderOrDirectoryIsFatal) {
  const char* const kInvalid = "File system: pak file %s is not valid pak.";
  const char* const kVersion = "File system: pak file %s has invalid version.";
  const char* const kCorrupted = "File system: pak file %s is corrupted.";
  struct Case {
    const char* what;
    std::function<void(TestPak&)> edit_pak;
    std::function<void(Image&, const TestPakLayout&)> edit_image;
    const char* crash;
  };
  const auto none = [](TestPak&) {};
  const auto as_is = [](Image&, const TestPakLayout&) {};
  // Several values sit right at a limit. A cut to 6 bytes leaves half the version, hence the
  // version report; a cut to 10 leaves the version whole and half the directory position, hence
  // corrupted. The short skip is size - dir_position - 8: its own count takes 4 bytes, so reading
  // resumes 4 bytes before the end, too few for two 4-byte sizes. The cap case is 16 MiB plus one
  // byte.
  const Case cases[] = {
      {"empty file", none, [](Image& i, const TestPakLayout&) { i.clear(); }, kInvalid},
      {"other magic", [](TestPak& p) { p.magic = 0x4B415000; }, as_is, kInvalid},
      {"version 2", [](TestPak& p) { p.version = 2; }, as_is, kVersion},
      {"cut after the magic", none, [](Image& i, const TestPakLayout&) { i.resize(6); }, kVersion},
      {"cut before the directory position", none, [](Image& i, const TestPakLayout&) { i.resize(10); }, kCorrupted},
      {"directory position past the end", [](TestPak& p) { p.dir_position = 0xFFFFFFF0u; }, as_is, kCorrupted},
      {"skip runs past the end", none, [](Image& i, const TestPakLayout& l) { Put32(i, l.dir_position, 0xFFFFFFFFu); },
       kCorrupted},
      {"skip lands just short of the sizes", none,
       [](Image& i, const TestPakLayout& l) { Put32(i, l.dir_position, uint32_t(i.size() - l.dir_position - 8)); },
       kCorrupted},
      {"packed data one byte past the end", none,
       [](Image& i, const TestPakLayout& l) { Put32(i, l.dir_position + 4 + 3 + 4, l.packed_dir_size + 1); },
       kCorrupted},
      {"packed size 0xFFFFFFFF", [](TestPak& p) { p.packed = 0xFFFFFFFFu; }, as_is, kCorrupted},
      {"packed size 0",
       [](TestPak& p) {
         // N goes to 0 as well, because the default N would be above a packed size of 0 and could
         // be what gets the archive refused.
         p.packed = 0;
         p.dir_enciphered = 0;
       },
       as_is, kCorrupted},
      {"directory size 3", [](TestPak& p) { p.dir_size = 3; }, as_is, kCorrupted},
      {"directory size 0", [](TestPak& p) { p.dir_size = 0; }, as_is, kCorrupted},
      {"directory size above the cap", [](TestPak& p) { p.dir_size = (16u << 20) + 1; }, as_is, kCorrupted},
      {"directory size 0xFFFFFFFF", [](TestPak& p) { p.dir_size = 0xFFFFFFFFu; }, as_is, kCorrupted},
      {"directory size one short", none,
       [](Image& i, const TestPakLayout& l) { Put32(i, l.dir_position + 7, l.unpacked_dir_size - 1); }, kCorrupted},
      {"directory size one long", none,
       [](Image& i, const TestPakLayout& l) { Put32(i, l.dir_position + 7, l.unpacked_dir_size + 1); }, kCorrupted},
      {"enciphered count above the packed size", [](TestPak& p) { p.dir_enciphered = 100000; }, as_is, kCorrupted},
      {"count too large for the directory", [](TestPak& p) { p.count = 1000; }, as_is, kCorrupted},
      {"count 0xFFFFFFFF", [](TestPak& p) { p.count = 0xFFFFFFFFu; }, as_is, kCorrupted},
      {"name without its terminator",
       [](TestPak& p) {
         // One entry: a count of 1, four zero numbers of 4 bytes, then the name abc, with the
         // directory ending where the closing zero byte belongs.
         Image raw(4 + 16, 0);
         Put32(raw, 0, 1);
         raw.insert(raw.end(), {'a', 'b', 'c'});
         p.raw_directory = raw;
       },
       as_is, kCorrupted},
      {"entry shorter than its numbers",
       [](TestPak& p) {
         Image raw(4 + 16, 0);
         Put32(raw, 0, 1);
         p.raw_directory = raw;
       },
       as_is, kCorrupted},
      {"directory under another key", [](TestPak& p) { p.key_text = "not the key"; }, as_is, kCorrupted},
      {"cut inside the directory data", none, [](Image& i, const TestPakLayout&) { i.resize(i.size() - 5); },
       kCorrupted},
      {"directory data damaged", none, [](Image& i, const TestPakLayout&) { i[i.size() - 3] ^= 0x40; }, kCorrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPak pak = BasePak();
    c.edit_pak(pak);
    TestPakLayout layout;
    Image image = test::WriteTestPak(pak, &layout);
    // The layout describes the image as written, so positions must be used before an edit changes
    // the length.
    c.edit_image(image, layout);
    try {
      Mount(image);
      // Reached when Mount returns normally; without it a damaged archive that mounts would pass
      // the case.
      ADD_FAILURE() << "mounted";
    } catch (const core::crush_exception& failure) {
      EXPECT_EQ(std::string(failure.what()), Named(c.crash));
    }
    // Mount rewrites test.pak before it drops the previous mount, so an archive that did mount has
    // to be released here, before the next case overwrites its file.
    Unmount();
  }
}

// The reference: the good archive mounts and reads both entries.
TEST_F(PakCorruption, BaseArchiveIsSound) {
  const TestPak pak = BasePak();
  // If this fails, refusals in the other tests prove nothing, since they might come from the base
  // archive and not from the damage.
  IFileSystem& fs = Mount(test::WriteTestPak(pak));
  for (const auto& entry : pak.entries) EXPECT_EQ(Contents(fs.ReadFile(entry.name.c_str())), entry.data);
  EXPECT_TRUE(Warnings().empty());
}

// The archive must mount despite the bad entry, as entry fields are judged when the file is read.
// kRead is expected where the numbers cannot fit the file or the format, kUnpack where they look
// possible but the data does not inflate to the stated size.
TEST_F(PakCorruption, DamagedEntryIsOneWarningAndTheRestStillReads) {
  const char* const kRead = "File system: error read file bad.bin from pak.";
  const char* const kUnpack = "File system: error unpacking file bad.bin.";
  struct Case {
    const char* what;
    bool compress;
    // as_written is the entry parsed back from a sound write, for edits relative to the real
    // packed size, which depends on how well zlib compressed the data.
    std::function<void(test::TestPakEntry&, const PakEntry& as_written)> edit;
    std::function<void(Image&, uint32_t offset)> patch;
    const char* warning;
  };
  const auto as_is = [](Image&, uint32_t) {};
  // An offset of 0xFFFFFFF8 plus the 16-byte cipher header is 8 in 32-bit arithmetic, so a wrapped
  // sum would look in range. packed_size counts that header, so packed_size - 15 is one more than
  // the data holds. Deflate expands at most about 1032 to 1, which the ceiling case exceeds. With
  // N at 0 the data stays in the clear, and offset + 16 + 40 flips one bit in its byte 40.
  const Case cases[] = {
      {"offset past the end of the file", false, [](auto& e, auto&) { e.offset = 0x00F00000u; }, as_is, kRead},
      {"offset wraps 32 bits", false, [](auto& e, auto&) { e.offset = 0xFFFFFFF8u; }, as_is, kRead},
      {"stored size past the end", false, [](auto& e, auto&) { e.size = 1u << 20; }, as_is, kRead},
      {"stored size 0xFFFFFFFF", false, [](auto& e, auto&) { e.size = 0xFFFFFFFFu; }, as_is, kRead},
      {"stored N above the size", false, [](auto& e, auto&) { e.enciphered = 2001; }, as_is, kRead},
      {"compressed N above the data", true, [](auto& e, const PakEntry& w) { e.enciphered = w.packed_size - 15; },
       as_is, kRead},
      {"compressed packed size under the header", true, [](auto& e, auto&) { e.packed_size = 8; }, as_is, kRead},
      {"compressed packed size 0", true, [](auto& e, auto&) { e.packed_size = 0; }, as_is, kRead},
      {"compressed packed size 0xFFFFFFFF", true, [](auto& e, auto&) { e.packed_size = 0xFFFFFFFFu; }, as_is, kRead},
      {"compressed size above zlib's ceiling", true,
       [](auto& e, const PakEntry& w) { e.size = (w.packed_size - 16) * 1032 + 65; }, as_is, kRead},
      {"compressed size 0xFFFFFFFF", true, [](auto& e, auto&) { e.size = 0xFFFFFFFFu; }, as_is, kRead},
      {"compressed size one short", true, [](auto& e, auto&) { e.size = 1999; }, as_is, kUnpack},
      {"compressed size one long", true, [](auto& e, auto&) { e.size = 2001; }, as_is, kUnpack},
      {"compressed data damaged in the clear part", true, [](auto& e, auto&) { e.enciphered = 0; },
       [](Image& i, uint32_t offset) { i[offset + 16 + 40] ^= 0x10; }, kUnpack},
      {"stored bytes flagged compressed", false, [](auto& e, auto&) { e.compressed_flag = 1; }, as_is, kUnpack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPak pak = BasePak();
    pak.entries[1] =
        test::Entry("bad.bin", c.compress ? test::TextBytes(2000, 13) : test::RandomBytes(2000, 12), c.compress);
    // This first write is still undamaged; it supplies the true numbers for the edit, and the
    // archive under test is written again below.
    const auto written = test::ListPak(test::WriteTestPak(pak));
    ASSERT_EQ(written.size(), 2u);
    c.edit(pak.entries[1], written[1].entry);
    TestPakLayout layout;
    Image image = test::WriteTestPak(pak, &layout);
    // The entry offset points at the cipher header, so a patch adds 16 to reach the data.
    c.patch(image, layout.entry_offsets[1]);
    // Cleared before mounting, so a warning raised by the mount itself would also break the exact
    // comparison below.
    _log->Clear();
    IFileSystem& fs = Mount(image);
    EXPECT_FALSE(fs.ReadFile("bad.bin"));
    // Comparing the whole list checks the text and that there is exactly one warning.
    EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
    read_data_ptr good = fs.ReadFile("good.txt");
    // Contents dereferences the stream, so a null one has to end the test here.
    ASSERT_TRUE(good);
    EXPECT_EQ(Contents(good), pak.entries[0].data);
    Unmount();
  }
}

}  // namespace
}  // namespace zant
