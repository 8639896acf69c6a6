// The scrambler, its key settings, and the save file container on the headless back end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"
#include "user/archive/output_archive.h"
#include "user/user_data_scrambler.h"
#include "user/user_profiles.h"

namespace {

using Bytes = std::vector<uint8_t>;
using zant::platform::ReplaceFault;

// The word is applied low byte first, 44 33 22 11, and the tail by index, so each key byte differs
// and a mixed-up order shows.
const UserDataScrambleKey kContainerTestKey{0x11223344u, {0xA0, 0xB0, 0xC0, 0xD0}};

// Whole groups of four bytes use the word, and the one to three left over use the tail from its
// first byte. With five bytes the last is 0x04 ^ 0xA0 = 0xA4; with three there is no whole group
// and all of them use the tail.
TEST(SaveScramblerTest, HandComputedTableForSizesZeroToSeven) {
  const Bytes plain = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  // Byte 0 ^ 0x44, 1 ^ 0x33, 2 ^ 0x22, 3 ^ 0x11 per whole word; then A0, B0, C0.
  const Bytes expected[8] = {
      {},
      {0xA0},
      {0xA0, 0xB1},
      {0xA0, 0xB1, 0xC2},
      {0x44, 0x32, 0x20, 0x12},
      {0x44, 0x32, 0x20, 0x12, 0xA4},
      {0x44, 0x32, 0x20, 0x12, 0xA4, 0xB5},
      {0x44, 0x32, 0x20, 0x12, 0xA4, 0xB5, 0xC6},
  };
  for (std::size_t size = 0; size <= 7; ++size) {
    Bytes data(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size));
    ScrambleUserData(data.data(), data.size(), kContainerTestKey);
    EXPECT_EQ(expected[size], data) << size;
    // XOR with the same key undoes itself, which is why one function serves for both saving and
    // loading.
    ScrambleUserData(data.data(), data.size(), kContainerTestKey);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size)), data) << "twice restores";
  }
  ScrambleUserData(nullptr, 4, kContainerTestKey);  // nothing happens
}

TEST(SaveScramblerTest, TheKeyParserIsStrict) {
  struct Case {
    const char* word;
    const char* tail;
    bool ok;
  };
  // Both parts need exactly 8 hex digits after an optional 0x or 0X. The rows with a leading space
  // or a minus sign matter because strtoul would accept both.
  const Case cases[] = {
      {"0x11223344", "A0B0C0D0", true},  {"11223344", "a0b0c0d0", true},   {"0X11223344", "0xA0B0C0D0", true},
      {"", "A0B0C0D0", false},           {"0x1122334", "A0B0C0D0", false}, {"0x112233445", "A0B0C0D0", false},
      {"0x1122334G", "A0B0C0D0", false}, {" 11223344", "A0B0C0D0", false}, {"11223344 ", "A0B0C0D0", false},
      {"-1122334", "A0B0C0D0", false},   {"11223344", "A0B0C0", false},    {"11223344", "", false},
      {"0x", "A0B0C0D0", false},         {"11223344", "A0B0C0D0D", false},
  };
  for (const Case& c : cases) {
    const std::optional<UserDataScrambleKey> key = ParseUserDataScrambleKey(c.word, c.tail);
    EXPECT_EQ(c.ok, key.has_value()) << c.word << " / " << c.tail;
    // The values are looked at only where a key was expected; a key that should not exist has
    // already failed the check above.
    if (key && c.ok) {
      EXPECT_EQ(0x11223344u, key->word);
      EXPECT_EQ((std::array<uint8_t, 4>{0xA0, 0xB0, 0xC0, 0xD0}), key->tail) << "table byte 0 first";
    }
  }
}

// The OS services over a headless back end whose replace faults the case sets, and the
// file system over loose files; both published for the code under test.
class SaveContainerTest : public ::testing::Test {
protected:
  SaveContainerTest() {
    auto os = std::make_unique<zant::platform::CHeadlessOs>();
    // Taken before the move, since the services own the back end afterwards. The pointer is only
    // for setting faults and is valid until the services are destroyed.
    _os = os.get();
    _services = zant::os_impl::CreateOsServices(std::move(os), /*message_boxes=*/false);
    zant::os::io.Set(_services->GetIo());
    _fs = zant::kernel_impl::CreatePakFileSystem(nullptr, 2);
    zant::kernel::fs.Set(_fs->GetFileSystem());
  }
  ~SaveContainerTest() override {
    // Undoes the constructor in reverse. Each global is reset before its object is destroyed, so
    // it never points to a dead one.
    zant::kernel::fs.Reset();
    _fs->Destroy();
    zant::os::io.Reset();
    _services->Destroy();
  }

  static bool AppendBody(Bytes& out) {
    const char body[] = "body of a player";
    // The -1 leaves out the terminating zero, so 16 bytes are appended.
    out.insert(out.end(), body, body + sizeof body - 1);
    return true;
  }

  std::string Path(const std::string& name) const { return temp / name; }

  zant::test::TempFolder temp;
  zant::platform::CHeadlessOs* _os = nullptr;
  zant::core::singleton_ptr<zant::os_impl::IOsServicesProvider> _services;
  zant::core::singleton_ptr<zant::kernel_impl::IFileSystemManager> _fs;
  zant::test::ScopedRecordingLog log;
};

// The three faults hit different steps of replacing a file. After each one the old content must
// stand and the folder must list nothing else, and the same profiles object must still be able to
// save once the fault is gone.
TEST_F(SaveContainerTest, AFaultAtAnyStepAnswersFalseAndKeepsTheOldFileWhole) {
  temp.WriteFile("1.dat", "old player file");
  CUserProfiles profiles;
  for (ReplaceFault fault : {ReplaceFault::Write, ReplaceFault::Sync, ReplaceFault::Rename}) {
    _os->SetReplaceFault(fault);
    EXPECT_FALSE(profiles.WriteContainer(Path("1.dat"), AppendBody));
    EXPECT_EQ("old player file", temp.Read("1.dat"));
    EXPECT_EQ("1.dat", temp.Listing()) << "no temporary file is left";
  }
  _os->SetReplaceFault(ReplaceFault::None);
  EXPECT_TRUE(profiles.WriteContainer(Path("1.dat"), AppendBody));
  EXPECT_EQ("ZOLVbody of a player", temp.Read("1.dat"));
  EXPECT_EQ("1.dat", temp.Listing());
}

TEST_F(SaveContainerTest, AFailedBodyWritesNothing) {
  temp.WriteFile("1.dat", "old");
  CUserProfiles profiles;
  // The callback adds a byte before it answers false, so a body that was begun and then given up
  // must not reach the file either.
  EXPECT_FALSE(profiles.WriteContainer(Path("1.dat"), [](Bytes& out) {
    out.push_back(1);
    return false;
  }));
  EXPECT_EQ("old", temp.Read("1.dat"));
}

TEST_F(SaveContainerTest, ANewSaveFileIsForThePlayerOnlyAndAnOldOneKeepsItsMode) {
  CUserProfiles profiles;
  ASSERT_TRUE(profiles.WriteContainer(Path("2.dat"), AppendBody));
  struct stat info {};
  ASSERT_EQ(0, stat(Path("2.dat").c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777u);

  temp.WriteFile("3.dat", "old");
  // 0640 differs from the 0600 of a new file, so a mode that was reset would show. A file put in
  // place by rename brings its own mode along unless the old one is carried over.
  chmod(Path("3.dat").c_str(), 0640);
  ASSERT_TRUE(profiles.WriteContainer(Path("3.dat"), AppendBody));
  ASSERT_EQ(0, stat(Path("3.dat").c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 0777u);
}

// The flag decides only how the next save is written. A read goes by the signature, tried as it
// stands and after unscrambling, so all four pairs of flags must give the same body.
TEST_F(SaveContainerTest, PlainAndScrambledFilesReadWhateverTheFlagSays) {
  CUserProfiles profiles;
  profiles.SetCryptFuncs(MakeUserDataScrambler(kContainerTestKey), MakeUserDataScrambler(kContainerTestKey));
  for (bool write_scrambled : {false, true}) {
    profiles.SetEncrypt(write_scrambled);
    ASSERT_TRUE(profiles.WriteContainer(Path("1.dat"), AppendBody));
    // With this key the first byte on disk is 'Z' ^ 0x44 = 0x1E, so a scrambled file cannot begin
    // with the plain signature.
    EXPECT_EQ(!write_scrambled, temp.Read("1.dat").rfind("ZOLV", 0) == 0) << "the next save follows the flag";
    for (bool read_flag : {false, true}) {
      profiles.SetEncrypt(read_flag);
      Bytes body;
      ASSERT_EQ(CUserProfiles::ContainerStatus::Ok, profiles.ReadContainer(Path("1.dat"), body));
      EXPECT_EQ("body of a player", std::string(body.begin(), body.end()));
    }
  }
  EXPECT_TRUE(log->Lines("Error").empty());
}

TEST_F(SaveContainerTest, SignatureFailures) {
  CUserProfiles profiles;
  profiles.SetCryptFuncs(MakeUserDataScrambler(kContainerTestKey), MakeUserDataScrambler(kContainerTestKey));
  struct Case {
    const char* name;
    std::string content;
    CUserProfiles::ContainerStatus status;
  };
  // Scrambled with one key and opened with another, the first byte becomes 0x5A ^ 0x04 ^ 0x44 =
  // 0x1A and not 'Z', so a wrong key is noticed by the signature alone.
  std::string wrong_key = "ZOLVbody";
  ScrambleUserData(&wrong_key[0], wrong_key.size(), UserDataScrambleKey{0x01020304u, {1, 2, 3, 4}});
  const Case cases[] = {
      {"missing", "", CUserProfiles::ContainerStatus::Unreadable},
      {"one.dat", "Z", CUserProfiles::ContainerStatus::BadSignature},
      {"three.dat", "ZOL", CUserProfiles::ContainerStatus::BadSignature},
      {"other.dat", "<?xml", CUserProfiles::ContainerStatus::BadSignature},
      {"wrong_key.dat", wrong_key, CUserProfiles::ContainerStatus::BadSignature},
      {"bare.dat", "ZOLV", CUserProfiles::ContainerStatus::Ok},
  };
  for (const Case& c : cases) {
    // The row with no content writes no file, which is how it gets Unreadable and not
    // BadSignature.
    if (!c.content.empty()) temp.WriteFile(c.name, c.content);
    // Starts with one byte, so the check below proves that the body is cleared on failure too and
    // that no old data is left for the caller.
    Bytes body{9};
    EXPECT_EQ(c.status, profiles.ReadContainer(Path(c.name), body)) << c.name;
    EXPECT_TRUE(body.empty()) << c.name;
  }
}

TEST_F(SaveContainerTest, WithoutAKeyScrambledSavesArePlainWithOneErrorLine) {
  CUserProfiles profiles;  // no values system: no key configured
  profiles.SetEncrypt(true);
  ASSERT_TRUE(profiles.WriteContainer(Path("1.dat"), AppendBody));
  ASSERT_TRUE(profiles.WriteContainer(Path("2.dat"), AppendBody));
  EXPECT_EQ("ZOLVbody of a player", temp.Read("1.dat"));
  EXPECT_EQ("ZOLVbody of a player", temp.Read("2.dat"));
  // Two saves fell back to plain, yet the error is logged once per profiles object and not once
  // per save.
  ASSERT_EQ(1u, log->Lines("Error").size());
  EXPECT_NE(std::string::npos, log->Lines("Error")[0].find("unscrambled"));

  // A scrambled file cannot be read without the key: refused like a damaged one.
  Bytes image = {'Z', 'O', 'L', 'V', 'x'};
  ScrambleUserData(image.data(), image.size(), kContainerTestKey);
  Bytes body;
  EXPECT_EQ(CUserProfiles::ContainerStatus::BadSignature, profiles.OpenContainer(image.data(), image.size(), body));
}

TEST_F(SaveContainerTest, DecryptDataGivesAStreamOverAnUnscrambledCopy) {
  CUserProfiles profiles;
  // Only the second function is set, as that is the one that reading uses.
  profiles.SetCryptFuncs({}, MakeUserDataScrambler(kContainerTestKey));
  // 11 bytes are two whole groups and three left over, so both parts of the key are used.
  std::string text = "ZOLVabcdefg";
  ScrambleUserData(&text[0], text.size(), kContainerTestKey);
  const std::string path = temp.WriteFile("s.dat", text);
  zant::read_data_ptr data = zant::kernel::fs->ReadFile(path.c_str());
  ASSERT_TRUE(data);
  EXPECT_FALSE(CUserProfiles::CheckSignature(data.get()));
  zant::read_data_ptr plain = profiles.DecryptData(data);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(CUserProfiles::CheckSignature(plain.get()));
  // The signature is still in front here, unlike in the body from ReadContainer, which has it
  // removed.
  EXPECT_EQ("ZOLVabcdefg", std::string(static_cast<const char*>(plain->GetData()), plain->GetSize()));
  EXPECT_EQ(text, temp.Read("s.dat")) << "the file itself is untouched";
}

}  // namespace
