// Seeded mutants of sound archives through the fuzzing harness: bit flips, cuts,
// length fields set to 0, 0xFFFFFFFF and sizes near the file's, in the header, the
// directory and the entries. Each must load or fail in a documented way.
#include <gtest/gtest.h>

#include <random>

#include "PakMutation.h"
#include "PakTestWriter.h"
#include "PakWriter.h"
#include "kernel/file_system/impl/PakFormat.h"

namespace zant {
namespace {

using Image = std::vector<uint8_t>;

// Covers compressed, stored, short, empty and duplicate entries, the last with N at 0 and so
// wholly in the clear. The two skipped bytes put the directory sizes at dir_position + 6 and + 10,
// which LengthFieldsInTheClear relies on.
test::TestPak WriterBase() {
  test::TestPak pak;
  pak.entries.push_back(test::Entry("text/a.txt", test::TextBytes(3000, 21), true));
  pak.entries.push_back(test::Entry("data/b.bin", test::RandomBytes(1500, 22)));
  pak.entries.push_back(test::Entry("c.txt", test::Bytes("short")));
  pak.entries.push_back(test::Entry("empty", {}));
  pak.entries.push_back(test::Entry("c.txt", test::Bytes("shadowed")));
  pak.entries.back().enciphered = 0;
  pak.skipped = {9, 9};
  return pak;
}

// The same kind of content through zpak's own writer, so mutants also start from archives in the
// form it produces.
Image PackerBase() {
  std::vector<zpak::PakSource> files = {{"settings/fonts.xml", test::TextBytes(2500, 23)},
                                        {"images/tile.png", test::RandomBytes(1200, 24)},
                                        {"a", test::Bytes("x")},
                                        {"zero", {}}};
  Image image;
  std::string error;
  EXPECT_TRUE(zpak::WritePak(files, kernel_impl::kPakDefaultKeyText, &image, &error));
  return image;
}

// Picks values around the edges: for a file of 5000 bytes these include 4999, 5001, 4984 and 2500.
// Two numbers are drawn per call whichever value wins, so adding a draw here changes all later
// mutants of a seed.
uint32_t Interesting(std::mt19937& random, size_t file_size) {
  const uint32_t size = static_cast<uint32_t>(file_size);
  const uint32_t values[] = {0,         0xFFFFFFFFu, size, size - 1, size + 1,
                             size - 16, size / 2,    16,   15,       static_cast<uint32_t>(random())};
  return values[random() % std::size(values)];
}

// ASSERT_TRUE leaves just this helper, so the calling loop goes on to the next mutant. problems[0]
// is evaluated only on failure, when the list is not empty.
void Check(const Image& mutant, const std::string& what) {
  const std::vector<std::string> problems = test::ExercisePakImage(mutant.data(), mutant.size());
  ASSERT_TRUE(problems.empty()) << what << ": " << problems[0];
}

TEST(PakMutation, SoundImagesLoadCleanly) {
  const Image writer = test::WriteTestPak(WriterBase());
  const Image packer = PackerBase();
  EXPECT_EQ(test::ListPak(writer).size(), 5u);
  Check(writer, "writer base");
  Check(packer, "packer base");
}

TEST(PakMutation, BitFlipsAndCuts) {
  // The mt19937 sequence is fixed by the standard, so the mutant number in a failure message is
  // enough to find the same image again.
  std::mt19937 random(20261216);
  const Image bases[] = {test::WriteTestPak(WriterBase()), PackerBase()};
  for (int i = 0; i < 2000; ++i) {
    Image mutant = bases[i % 2];
    const int flips = 1 + random() % 4;
    // Two flips may hit the same bit and cancel out; that is harmless, as a sound image is an
    // accepted outcome too.
    for (int f = 0; f < flips; ++f) mutant[random() % mutant.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    Check(mutant, "flip mutant " + std::to_string(i));
  }
  for (int i = 0; i < 400; ++i) {
    Image mutant = bases[i % 2];
    // The new length runs from 0 to one below the full size, so the empty file is included.
    mutant.resize(random() % mutant.size());
    Check(mutant, "cut mutant " + std::to_string(i));
  }
}

TEST(PakMutation, LengthFieldsInTheClear) {
  std::mt19937 random(7);
  test::TestPakLayout layout;
  const Image base = test::WriteTestPak(WriterBase(), &layout);
  // The header's fields, the directory block's skip and sizes, the entries' cipher headers.
  std::vector<size_t> fields = {0, 4, 8, layout.dir_position, layout.dir_position + 6, layout.dir_position + 10};
  // N lies 12 bytes into the 16-byte cipher header.
  for (uint32_t offset : layout.entry_offsets) fields.push_back(offset + 12);
  for (int i = 0; i < 800; ++i) {
    Image mutant = base;
    // One mutant in four is hit at an arbitrary position. The - 3 keeps the 4-byte write inside:
    // the last start is size - 4.
    const size_t at = i % 4 == 3 ? random() % (mutant.size() - 3) : fields[random() % fields.size()];
    kernel_impl::PutLe32(mutant.data() + at, Interesting(random, mutant.size()));
    Check(mutant, "field mutant " + std::to_string(i) + " at " + std::to_string(at));
  }
}

// Values go in before the archive is written, so they lie beneath the compression and the cipher,
// where patching finished bytes could not place them.
TEST(PakMutation, LengthFieldsInsideTheDirectory) {
  std::mt19937 random(11);
  const size_t base_size = test::WriteTestPak(WriterBase()).size();
  for (int i = 0; i < 1200; ++i) {
    test::TestPak pak = WriterBase();
    const uint32_t value = Interesting(random, base_size);
    const int field = random() % 9;
    // Fields 0 to 4 belong to a random entry, 5 to 8 to the directory as a whole; field 5 is
    // therefore dir_size.
    if (field < 5) {
      test::TestPakEntry& entry = pak.entries[random() % pak.entries.size()];
      std::optional<uint32_t>* fields[] = {&entry.offset, &entry.size, &entry.packed_size, &entry.compressed_flag,
                                           &entry.enciphered};
      *fields[field] = value;
    } else {
      std::optional<uint32_t>* fields[] = {&pak.dir_size, &pak.packed, &pak.dir_enciphered, &pak.count};
      *fields[field - 5] = value;
    }
    Check(test::WriteTestPak(pak), "directory mutant " + std::to_string(i));
  }
}

}  // namespace
}  // namespace zant
