// The save codec against golden bytes written by hand in tests/game/user/fixtures/, and
// its reading failures on small records.
#include <gtest/gtest.h>

#include <boost/uuid/uuid.hpp>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SaveFixtureText.h"
#include "SaveTestRecords.h"
#include "support/RecordingLog.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/user_profiles.h"

namespace {

using namespace save_test;
using zant::test::LoadSaveFixture;
using Bytes = std::vector<uint8_t>;

// The lengths here are the base of the offset constants below: a three-letter name, one snapshot
// entry, two chip types. Changing one of them moves everything stored after it, so the constants
// and the fixture must change with it.
SaveTestPlayer SmallPlayer() {
  SaveTestPlayer p;
  p.mode = 2;
  for (int32_t& a : p.amounts) a = -1;
  p.name = "Ann";
  p.rate = 1.0f;
  p.snapshot["gold"] = {3, true};
  p.chip_types = {7, 4};
  p.solved = {"bridge"};
  p.times = {0.5f, 2.0f};
  return p;
}

// The id runs 0x00, 0x11, 0x22 up to 15 * 0x11 = 0xFF, so its 16 bytes all differ and a swapped
// byte order would show. Here the hints are filled and the maps and sets are left alone, the
// reverse of SmallPlayer.
SaveTestPlayer SmallPlayerNoTrophies() {
  SaveTestPlayer p;
  for (int i = 0; i < 16; ++i) p.id.data[i] = static_cast<uint8_t>(i * 0x11);
  for (bool& f : p.flags) f = true;
  for (int32_t& a : p.amounts) a = 7;
  p.rate = -2.5f;
  p.hints = {1, 2, 3};
  return p;
}

// Takes a non-const reference because the same ar(name, value) form serves both writing and
// reading. Each call makes its own archive, so its preambles are written anew.
template <class T>
Bytes SaveArchiveWrite(T& value) {
  Bytes out;
  save::OutputArchive ar(out);
  ar("value", value);
  // The archive is still alive at this point, so this relies on the vector being exact as soon as
  // a visit ends.
  return out;
}

template <class T>
void SaveArchiveRead(const Bytes& bytes, T& value) {
  save::InputArchive ar(bytes.data(), bytes.size());
  ar("value", value);
}

// The error text of reading bytes into a fresh T, or "" when it loads.
template <class T>
std::string SaveArchiveReadError(const Bytes& bytes) {
  T value;
  // Only ArchiveError becomes text. Another exception, such as a failed allocation after a huge
  // count, escapes and fails the test.
  try {
    SaveArchiveRead(bytes, value);
  } catch (const save::ArchiveError& e) {
    return e.what();
  }
  return "";
}

// The plain arrays go through memcmp because == on them would compare addresses. version_seen is
// left out, so a record read from another class version can still be the same player.
bool SamePlayer(const SaveTestPlayer& a, const SaveTestPlayer& b) {
  return a.id == b.id && a.mode == b.mode && std::memcmp(a.flags, b.flags, sizeof a.flags) == 0 &&
         std::memcmp(a.amounts, b.amounts, sizeof a.amounts) == 0 && a.name == b.name && a.rate == b.rate &&
         a.trophies == b.trophies && a.snapshot == b.snapshot && a.hints == b.hints && a.chip_types == b.chip_types &&
         a.solved == b.solved && a.times == b.times;
}

TEST(SaveArchiveTest, TheProfileListHeaderMatchesItsGoldenBytes) {
  CUserProfiles profiles;
  Bytes image;
  ASSERT_TRUE(profiles.BuildContainer(
      [](Bytes& out) {
        save::OutputArchive(out).WriteHeader();
        return true;
      },
      image));
  const Bytes golden = LoadSaveFixture("header.txt");
  // Four signature bytes put in front by BuildContainer, then the 35 header bytes from the
  // callback.
  ASSERT_EQ(39u, golden.size());
  EXPECT_EQ(golden, image);
  // The input archive starts behind the signature, hence the 4. Nothing may be left afterwards:
  // the first value is read right where ReadHeader stops, so one byte too few or too many would
  // shift the whole body.
  save::InputArchive in(golden.data() + 4, golden.size() - 4);
  EXPECT_NO_THROW(in.ReadHeader());
  EXPECT_EQ(0u, in.Left());
}

struct SaveGoldenCase {
  const char* fixture;
  // A function and not a ready player, so each test builds its own object to pass as the non-const
  // reference the writer needs.
  SaveTestPlayer (*make)();
};

class SaveGoldenPlayerTest : public ::testing::TestWithParam<SaveGoldenCase> {};

// Written by our code, compared byte for byte with the hand-written golden, read back.
TEST_P(SaveGoldenPlayerTest, WritesTheGoldenBytesAndReadsThemBack) {
  SaveTestPlayer player = GetParam().make();
  const Bytes golden = LoadSaveFixture(GetParam().fixture);
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(golden, SaveArchiveWrite(player));
  SaveTestPlayer back;
  back.trophies["stale"] = {9, true};  // reading replaces what a container held
  back.hints = {42};
  SaveArchiveRead(golden, back);
  EXPECT_TRUE(SamePlayer(player, back));
  // SamePlayer does not look at the version, so it is checked here: 100 is the second byte of the
  // stored record's preamble.
  EXPECT_EQ(100, back.version_seen);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveGoldenPlayerTest,
                         ::testing::Values(SaveGoldenCase{"small_player.txt", SmallPlayer},
                                           SaveGoldenCase{"small_player_no_trophies.txt", SmallPlayerNoTrophies}));

// With uses empty there is no element to describe, so the element preamble first goes out with
// gains. A reader that expected it at the empty vector would take two bytes of the next field for
// it.
TEST(SaveArchiveTest, AnEmptyVectorMovesItsElementPreambleToTheNextOccurrence) {
  SaveTestStatistics stats;
  stats.gains = {{4, 1.5f}, {5, 0.25f}};
  const Bytes golden = LoadSaveFixture("small_list.txt");
  EXPECT_EQ(golden, SaveArchiveWrite(stats));
  SaveTestStatistics back;
  SaveArchiveRead(golden, back);
  ASSERT_EQ(2u, back.gains.size());
  EXPECT_TRUE(back.uses.empty());
  EXPECT_EQ(5, back.gains[1].bonus);
  EXPECT_EQ(0.25f, back.gains[1].time);
}

TEST(SaveArchiveTest, APreambleIsWrittenOncePerArchiveNotOncePerProgram) {
  SaveTestTrophy trophy{1, true};
  const Bytes first = SaveArchiveWrite(trophy);
  EXPECT_EQ(first, SaveArchiveWrite(trophy)) << "a second archive starts afresh";
  Bytes both;
  save::OutputArchive ar(both);
  ar("a", trophy)("b", trophy);
  // One trophy takes 2 preamble bytes, 4 for the count and 1 for the flag, 7 in all. The second in
  // the same archive has no preamble, so the pair takes 7 * 2 - 2 = 12.
  EXPECT_EQ(first.size() * 2 - 2, both.size());
}

TEST(SaveArchiveTest, AnyNonZeroBoolByteReadsAsTrue) {
  Bytes bytes = LoadSaveFixture("small_player_no_trophies.txt");
  // Preamble 2, id 16, mode 4 and the array's own count 4, so the first flag is at offset 26.
  const std::size_t first_flag = 2 + 16 + 4 + 4;
  for (int value : {2, 0x80, 0xFF}) {
    bytes[first_flag] = static_cast<uint8_t>(value);
    SaveTestPlayer back;
    SaveArchiveRead(bytes, back);
    EXPECT_TRUE(back.flags[0]) << value;
  }
  bytes[first_flag] = 0;
  SaveTestPlayer back;
  SaveArchiveRead(bytes, back);
  EXPECT_FALSE(back.flags[0]);
}

TEST(SaveArchiveTest, AStoredClassVersionAboveOursIsAcceptedAndPassedToTheRecord) {
  Bytes bytes = LoadSaveFixture("small_player.txt");
  // A preamble is a tracking byte and then a version byte, so offset 1 is the record's class
  // version, raised here from 100.
  bytes[1] = 101;
  SaveTestPlayer back;
  SaveArchiveRead(bytes, back);
  EXPECT_EQ(101, back.version_seen);
  EXPECT_TRUE(SamePlayer(SmallPlayer(), back));
}

// Offsets into small_player.txt.
constexpr std::size_t kSavePlayerFlagsCount = 2 + 16 + 4;
// Each offset builds on the one before. The flags count is at 22, then come its 4 bytes and 20
// one-byte flags, so the amounts count is at 46; 20 amounts of 4 bytes put the name length at 130.
constexpr std::size_t kSavePlayerAmountsCount = kSavePlayerFlagsCount + 4 + 20;
constexpr std::size_t kSavePlayerNameLength = kSavePlayerAmountsCount + 4 + 80;
// After the name and the rate, 2 + 8 bytes belong to the empty trophies. The snapshot shares their
// type and so has no preamble of its own, which puts its count at 151 and the chip types count at
// 180.
constexpr std::size_t kSavePlayerSnapshotCount = kSavePlayerNameLength + 4 + 3 + 4 + 2 + 8;
constexpr std::size_t kSavePlayerChipTypesCount = kSavePlayerSnapshotCount + 8 + 2 + 8 + 2 + 5 + 4;

// Stores the value low byte first, as the archive does: 0x10000000 becomes 00 00 00 10. All four
// bytes must already be in the vector, as nothing is appended.
void SaveArchivePutU32(Bytes& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct SaveReadFailure {
  const char* what;
  std::size_t at;
  uint32_t value;
  const char* error;  // "" when it loads
};

TEST(SaveArchiveTest, ReadingFailuresOnASmallRecord) {
  const Bytes golden = LoadSaveFixture("small_player.txt");
  // Each check reads the low byte of a count known from SmallPlayer: 3 letters, 1 snapshot entry,
  // 2 chip types. They stop the test before it patches a wrong place and gets an error for another
  // reason.
  ASSERT_EQ(3u, golden[kSavePlayerNameLength]) << "offsets of the fixture moved";
  ASSERT_EQ(1u, golden[kSavePlayerSnapshotCount]);
  ASSERT_EQ(2u, golden[kSavePlayerChipTypesCount]);
  // A fixed array compares the count with its own 20 elements, so 21 is refused with its own text
  // though more bytes follow. Strings, maps and sets have no such limit and fail by running out of
  // bytes. 0xFFFFFFFF would be -1 if a count were taken as signed.
  const SaveReadFailure cases[] = {
      {"bool array count 21", kSavePlayerFlagsCount, 21, save::kArraySizeTooShort},
      {"bool array count 0xFFFFFFFF", kSavePlayerFlagsCount, 0xFFFFFFFFu, save::kArraySizeTooShort},
      {"int array count 21", kSavePlayerAmountsCount, 21, save::kArraySizeTooShort},
      {"int array count 0xFFFFFFFF", kSavePlayerAmountsCount, 0xFFFFFFFFu, save::kArraySizeTooShort},
      {"string length past the end", kSavePlayerNameLength, 0x7FFFFFFFu, save::kStreamError},
      {"string length 0xFFFFFFFF", kSavePlayerNameLength, 0xFFFFFFFFu, save::kStreamError},
      {"map count past the end", kSavePlayerSnapshotCount, 0x10000000u, save::kStreamError},
      {"set count 0xFFFFFFFF", kSavePlayerChipTypesCount, 0xFFFFFFFFu, save::kStreamError},
  };
  for (const SaveReadFailure& c : cases) {
    Bytes bytes = golden;
    SaveArchivePutU32(bytes, c.at, c.value);
    EXPECT_EQ(c.error, SaveArchiveReadError<SaveTestPlayer>(bytes)) << c.what;
  }
}

TEST(SaveArchiveTest, AFixedArrayStoredShorterFillsItsLeadingElements) {
  Bytes bytes = LoadSaveFixture("small_player.txt");
  // 19 amounts: drop the last one.
  SaveArchivePutU32(bytes, kSavePlayerAmountsCount, 19);
  // The 19 amounts left take 19 * 4 = 76 bytes, so bytes 76 to 79 after the count are the dropped
  // one. Lowering the count alone would leave them to be read as the name length.
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(kSavePlayerAmountsCount + 4 + 76),
              bytes.begin() + static_cast<std::ptrdiff_t>(kSavePlayerAmountsCount + 4 + 80));
  SaveTestPlayer back;
  // Differs from the stored -1, so the test can tell an element left alone from one that was
  // overwritten.
  back.amounts[19] = 1234;
  SaveArchiveRead(bytes, back);
  EXPECT_EQ(-1, back.amounts[18]);
  EXPECT_EQ(1234, back.amounts[19]) << "the 20th element keeps its value";
  EXPECT_EQ("Ann", back.name) << "what follows is read from the right place";
  EXPECT_EQ(SmallPlayer().times, back.times);
}

TEST(SaveArchiveTest, EveryTruncationIsAStreamErrorThroughTheSerializer) {
  const Bytes golden = LoadSaveFixture("small_player.txt");
  zant::test::ScopedRecordingLog log;
  // Starts at one byte less than the whole record and goes down to an empty body; the full size is
  // not tried.
  for (std::size_t size = golden.size(); size-- > 0;) {
    SaveTestPlayer back;
    // Cleared for each size, so the comparison below also proves that one failure logs exactly one
    // error line.
    log->Clear();
    const bool loaded =
        CUserProfiles::LoadBody(golden.data(), size, [&back](save::Archive& ar) { ar("ProfileData", back); });
    EXPECT_FALSE(loaded) << size;
    EXPECT_EQ(std::vector<std::string>{"CUserProfiles: profile load failure - stream error"}, log->Lines("Error"))
        << size;
  }
}

struct SaveHeaderFailure {
  const char* what;
  std::size_t at;  // in the header, after the signature
  uint8_t value;
  const char* error;
};

TEST(SaveArchiveTest, HeaderFailures) {
  const Bytes container = LoadSaveFixture("header.txt");
  const Bytes golden(container.begin() + 4, container.end());
  // Offsets 0 to 3 hold the text length and 4 to 25 the text, so the archive version is at 26 and
  // the type sizes follow. An older version still loads while a newer one is refused.
  const SaveHeaderFailure cases[] = {
      {"text", 4, 'S', save::kInvalidSignature},
      {"text length", 0, 21, save::kInvalidSignature},
      {"archive version 8", 26, 8, save::kUnsupportedVersion},
      {"archive version 6", 26, 6, ""},
      {"size of int 8", 27, 8, save::kIncompatibleFormat},
      {"size of long 8", 28, 8, save::kIncompatibleFormat},
      {"size of double 4", 30, 4, save::kIncompatibleFormat},
      {"byte order 2", 31, 2, save::kIncompatibleFormat},
  };
  for (const SaveHeaderFailure& c : cases) {
    Bytes bytes = golden;
    bytes[c.at] = c.value;
    save::InputArchive in(bytes.data(), bytes.size());
    // Stays empty when nothing is thrown, which is what the version 6 row expects.
    std::string error;
    try {
      in.ReadHeader();
    } catch (const save::ArchiveError& e) {
      error = e.what();
    }
    EXPECT_EQ(c.error, error) << c.what;
  }
  // Here only the exception type is checked, for each length short of the whole header.
  for (std::size_t size = 0; size < golden.size(); ++size) {
    save::InputArchive in(golden.data(), size);
    EXPECT_THROW(in.ReadHeader(), save::ArchiveError) << size;
  }
}

// Records every value line a trace sees, with its offset.
struct SaveArchiveLines : save::IArchiveTrace {
  void OnPreamble(std::size_t offset, save::SavedClass, uint8_t version) override {
    lines.push_back(std::to_string(offset) + " preamble " + std::to_string(version));
  }
  // Record lines are not kept, so two traces are compared by their preambles and values alone.
  void OnRecord(std::size_t, const char*, save::SavedClass) override {}
  void OnValue(std::size_t offset, const char* name, const std::string& text) override {
    lines.push_back(std::to_string(offset) + " " + name + " " + text);
  }
  std::vector<std::string> lines;
};

// The keys leave gaps on purpose: a, c, e and 4, 7, 9 have room for a key before, between and
// after them, which the reload cases below fill with 0, b, f and 1, 5, 10.
SaveTestPlayer SaveArchiveFilePlayer() {
  SaveTestPlayer p = SmallPlayer();
  p.trophies = {{"a", {1, true}}, {"c", {3, false}}, {"e", {5, true}}};
  p.snapshot = {{"gold", {3, true}}, {"iron", {4, false}}};
  p.chip_types = {4, 7, 9};
  p.solved = {"bridge", "tower"};
  return p;
}

struct SaveReloadCase {
  const char* what;
  std::map<std::string, SaveTestTrophy> trophies;
  std::set<uint32_t> chip_types;
  std::set<std::string> solved;
};

const SaveReloadCase kSaveReloadCases[] = {
    {"same keys, other values",
     {{"a", {7, false}}, {"c", {0, true}}, {"e", {1, false}}},
     {4, 7, 9},
     {"bridge", "tower"}},
    {"one more first",
     {{"0", {1, true}}, {"a", {1, true}}, {"c", {3, false}}, {"e", {5, true}}},
     {1, 4, 7, 9},
     {"arch", "bridge", "tower"}},
    {"one more between",
     {{"a", {1, true}}, {"b", {2, true}}, {"c", {3, false}}, {"e", {5, true}}},
     {4, 5, 7, 9},
     {"bridge", "castle", "tower"}},
    {"one more last",
     {{"a", {1, true}}, {"c", {3, false}}, {"e", {5, true}}, {"f", {6, true}}},
     {4, 7, 9, 10},
     {"bridge", "tower", "well"}},
    {"one missing", {{"a", {1, true}}, {"e", {5, true}}}, {4, 9}, {"tower"}},
    {"others entirely", {{"x", {1, true}}}, {100}, {"moat"}},
    {"empty", {}, {}, {}},
};

SaveTestPlayer SaveArchiveFilled(const SaveReloadCase& c) {
  SaveTestPlayer p;
  p.trophies = c.trophies;
  // The same map fills both fields, but the file's snapshot has the keys gold and iron. So the
  // trophies meet partly matching keys, while the snapshot must drop every key it held.
  p.snapshot = c.trophies;
  p.chip_types = c.chip_types;
  p.solved = c.solved;
  return p;
}

// The game reads a player into objects that may still hold another player (or the same one).
TEST(SaveArchiveTest, ReadingIntoAFilledRecordGivesWhatAFreshOneGets) {
  // SmallPlayer has no trophies, so with it a filled map must come out empty rather than merely
  // updated.
  for (SaveTestPlayer (*make)() : {&SaveArchiveFilePlayer, &SmallPlayer}) {
    SaveTestPlayer file_player = make();
    const Bytes bytes = SaveArchiveWrite(file_player);
    SaveTestPlayer fresh;
    SaveArchiveLines fresh_lines;
    save::InputArchive fresh_in(bytes.data(), bytes.size());
    fresh_in.SetTrace(&fresh_lines);
    fresh_in("value", fresh);
    ASSERT_TRUE(SamePlayer(file_player, fresh));
    for (const SaveReloadCase& c : kSaveReloadCases) {
      SaveTestPlayer filled = SaveArchiveFilled(c);
      SaveArchiveRead(bytes, filled);
      EXPECT_EQ(file_player.trophies, filled.trophies) << c.what;
      EXPECT_EQ(file_player.snapshot, filled.snapshot) << c.what;
      EXPECT_EQ(file_player.chip_types, filled.chip_types) << c.what;
      EXPECT_EQ(file_player.solved, filled.solved) << c.what;
      // The read above had no trace set. This one repeats it on a new filled copy with a trace, so
      // both ways of reading are run.
      SaveTestPlayer traced = SaveArchiveFilled(c);
      SaveArchiveLines lines;
      save::InputArchive in(bytes.data(), bytes.size());
      in.SetTrace(&lines);
      in("value", traced);
      // The lines carry offsets, so this also shows that both reads walked the bytes in the same
      // order and that no old element was reported.
      EXPECT_EQ(fresh_lines.lines, lines.lines) << c.what << ": a dump sees the same lines";
    }
  }
}

// After a failed read, a container holds what a fresh one holds once anything was read
// into it; else it is empty (reached, nothing read whole) or as it was (not reached).
template <class C>
void SaveArchiveExpectAsFresh(const C& fresh, const C& before, const C& filled, const std::string& where) {
  // If fresh got only "a" before the cut, a map that held "a" and "e" must end with "a" alone: the
  // old "e" may not survive next to new data.
  if (!fresh.empty()) {
    EXPECT_EQ(fresh, filled) << where;
  } else {
    // An empty fresh container does not tell whether the reader reached it, so both outcomes are
    // accepted here.
    EXPECT_TRUE(filled.empty() || filled == before) << where;
  }
}

TEST(SaveArchiveTest, AFailedReadIntoAFilledRecordKeepsOnlyWhatWasReadWhole) {
  SaveTestPlayer file_player = SaveArchiveFilePlayer();
  const Bytes bytes = SaveArchiveWrite(file_player);
  for (const SaveReloadCase& c : kSaveReloadCases) {
    const SaveTestPlayer before = SaveArchiveFilled(c);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      // A copy of exactly this size, so a read beyond the cut leaves the vector instead of finding
      // the rest of the record.
      const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
      SaveTestPlayer fresh;
      EXPECT_THROW(SaveArchiveRead(cut, fresh), save::ArchiveError);
      SaveTestPlayer filled = before;
      EXPECT_THROW(SaveArchiveRead(cut, filled), save::ArchiveError);
      const std::string where = std::string(c.what) + ", cut at " + std::to_string(size);
      SaveArchiveExpectAsFresh(fresh.trophies, before.trophies, filled.trophies, where);
      SaveArchiveExpectAsFresh(fresh.snapshot, before.snapshot, filled.snapshot, where);
      SaveArchiveExpectAsFresh(fresh.chip_types, before.chip_types, filled.chip_types, where);
      SaveArchiveExpectAsFresh(fresh.solved, before.solved, filled.solved, where);
    }
  }
}

// Between visits the output vector holds exactly what was written; its owner may append
// to it and the archive goes on after that.
TEST(SaveArchiveTest, TheOutputIsExactBetweenVisitsAndGoesOnAfterItsOwner) {
  SaveTestTrophy trophy{5, true};
  const Bytes alone = SaveArchiveWrite(trophy);  // preamble, count, seen
  ASSERT_EQ(2u + 4u + 1u, alone.size());
  // Three starting capacities: none to spare, too little for the 7-byte trophy, and enough for the
  // small values but not for the 5000-letter text. The result may not depend on when the vector
  // grows.
  for (std::size_t room : {0, 3, 4096}) {
    Bytes out = {0xAA};
    out.reserve(room);
    save::OutputArchive ar(out);
    ar("first", trophy);
    EXPECT_EQ(1 + alone.size(), out.size()) << room;
    // Offset counts from where the archive began, so the 0xAA already there is not included: 7
    // now, and 8 once the owner has added its byte.
    EXPECT_EQ(alone.size(), ar.Offset()) << room;
    out.push_back(0xBB);
    EXPECT_EQ(alone.size() + 1, ar.Offset()) << room;
    int32_t tail = -2;
    ar("tail", tail);
    Bytes expected = {0xAA};
    expected.insert(expected.end(), alone.begin(), alone.end());
    // The owner's byte, then -2 as a 32-bit value with its low byte first.
    expected.insert(expected.end(), {0xBB, 0xFE, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(expected, out) << room;
    std::string long_text(5000, 'q');
    ar("text", long_text);
    EXPECT_EQ(expected.size() + 4 + 5000, out.size()) << room;
    EXPECT_EQ('q', out.back()) << room;
  }
}

TEST(SaveArchiveTest, ASecretNeverReachesATrace) {
  struct Trace : save::IArchiveTrace {
    void OnPreamble(std::size_t, save::SavedClass, uint8_t) override {}
    void OnRecord(std::size_t, const char*, save::SavedClass) override {}
    void OnValue(std::size_t offset, const char* name, const std::string& text) override {
      lines.push_back(std::to_string(offset) + " " + name + " " + text);
    }
    std::vector<std::string> lines;
  } trace;
  std::string password = "hunter2";
  std::string login = "ann";
  Bytes out;
  save::OutputArchive ar(out);
  ar.SetTrace(&trace);
  ar("login", login)("password", save::Secret{password});
  // The login takes 4 length bytes and 3 letters, so the password starts at 7. Its trace line
  // gives the length in place of the text.
  EXPECT_EQ((std::vector<std::string>{"0 login \"ann\"", "7 password length 7"}), trace.lines);
  std::string back;
  std::string back_login;
  // Only the trace hides the text. The bytes hold the password itself, and reading through Secret
  // fills the string it was given.
  save::InputArchive in(out.data(), out.size());
  in("login", back_login)("password", save::Secret{back});
  EXPECT_EQ(password, back);
}

}  // namespace
