// The zpak commands, run in-process: reproducible builds, refused names, listing with
// verification and extraction that never writes outside its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "PakTestWriter.h"
#include "ZpakCommands.h"
#include "support/TempFolder.h"

namespace zant {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and drives the commands through Run, judging them by exit code,
// captured text and the files left on disk.
class Zpak : public ::testing::Test {
protected:
  // Both streams are emptied first, so later checks see the text of the last command alone.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return zpak::RunZpak(args, out, err);
  }
  // Mixed-case names show the change to lower-case keys, and the set holds data zlib can shrink,
  // data it cannot, and an empty file.
  void Content() {
    test::WriteBytes(folder / "data/Settings/Fonts.xml", test::Bytes("<ResourceScript/>"));
    test::WriteBytes(folder / "data/images/tile.bin", test::RandomBytes(3000, 31));
    test::WriteBytes(folder / "data/readme.txt", test::TextBytes(5000, 32));
    test::WriteBytes(folder / "data/empty", {});
  }

  test::TempFolder folder;
  std::ostringstream out, err;
};

TEST_F(Zpak, BuildingTwiceGivesIdenticalBytes) {
  Content();
  ASSERT_EQ(Run({"build", folder / "data", folder / "one.pak"}), 0) << err.str();
  ASSERT_EQ(Run({"build", folder / "data", folder / "two.pak"}), 0) << err.str();
  const std::vector<uint8_t> one = test::ReadBytes(folder / "one.pak");
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(one, test::ReadBytes(folder / "two.pak"));
  ASSERT_EQ(Run({"list", folder / "one.pak"}), 0) << err.str();
  // Sorted by the names on disk; stored as keys; key, size, packed size, compressed, offset.
  const auto listed = test::ListPak(one);
  // Stops here on a wrong count, since listed[3] is used below.
  ASSERT_EQ(listed.size(), 4u);
  // Offsets follow from the sizes: the 17-byte file takes 33 with its cipher header and starts at
  // 12, so the empty one is at 45, the tile at 45 + 16 = 61 and the readme at 61 + 3016 = 3077.
  // Upper-case S sorts before the lower-case names, which puts settings first.
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "settings/fonts.xml\t17\t33\t0\t12");
  EXPECT_NE(out.str().find("empty\t0\t16\t0\t45\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("images/tile.bin\t3000\t3016\t0\t61\n"), std::string::npos) << out.str();
  // The packed size is taken from the parsed directory because it depends on zlib's result.
  EXPECT_NE(out.str().find("readme.txt\t5000\t" + std::to_string(listed[3].entry.packed_size) + "\t1\t3077\n"),
            std::string::npos)
      << out.str();
  // No temporary file is left beside the archives.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
}

TEST_F(Zpak, BuildRefusesNamesTheArchiveCannotHold) {
  // Four parts of 250, four slashes and 20 more make 1024 characters, over the limit for a key,
  // while each part stays short enough for a file name on common file systems.
  const std::string long_name = std::string(250, 'd') + "/" + std::string(250, 'd') + "/" + std::string(250, 'd') +
                                "/" + std::string(250, 'd') + "/" + std::string(20, 'f');
  const struct {
    const char* what;
    std::vector<std::string> files;
    const char* reason;
  } cases[] = {
      {"keys collide", {"A.xml", "a.xml"}, "collide"},
      {"not ASCII", {"caf\xC3\xA9.txt"}, "ASCII"},
      {"key of 1020 bytes or more", {long_name}, "too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new source folder per case, so files of an earlier case cannot cause the refusal.
    test::TempFolder data;
    for (const std::string& file : c.files) test::WriteBytes(data / file, test::Bytes("x"));
    EXPECT_NE(Run({"build", data.Path(), folder / "out.pak"}), 0);
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(folder / "out.pak"));
  }
}

TEST_F(Zpak, ListVerifyPassesOnSoundArchivesAndFailsOnDamagedOnes) {
  Content();
  ASSERT_EQ(Run({"build", folder / "data", folder / "good.pak"}), 0) << err.str();
  EXPECT_EQ(Run({"list", folder / "good.pak", "--verify"}), 0) << err.str();
  EXPECT_NE(out.str().find("verified 4 entries"), std::string::npos);

  test::TestPak pak;
  pak.entries.push_back(test::Entry("fine.txt", test::Bytes("fine")));
  pak.entries.push_back(test::Entry("broken.txt", test::TextBytes(4000, 33), true));
  // One byte less than the true 4000. The directory itself stays valid, so a plain list succeeds
  // and just --verify, which has to unpack the data, notices.
  pak.entries.back().size = 3999;
  test::WriteBytes(folder / "bad.pak", test::WriteTestPak(pak));
  EXPECT_EQ(Run({"list", folder / "bad.pak"}), 0);
  EXPECT_EQ(Run({"list", folder / "bad.pak", "--verify"}), 1);
  EXPECT_NE(err.str().find("broken.txt"), std::string::npos) << err.str();
}

TEST_F(Zpak, KeyMustMatchBetweenBuildAndRead) {
  Content();
  ASSERT_EQ(Run({"build", folder / "data", folder / "keyed.pak", "--key", "studio text"}), 0) << err.str();
  // Without --key the built-in text is used, which cannot open a directory written under another
  // one.
  EXPECT_EQ(Run({"list", folder / "keyed.pak"}), 1);
  EXPECT_EQ(Run({"list", folder / "keyed.pak", "--verify", "--key", "studio text"}), 0) << err.str();
  // An option without its value is a usage error, 2, unlike the 1 for an archive that cannot be
  // read.
  EXPECT_EQ(Run({"list", folder / "keyed.pak", "--key"}), 2);
}

TEST_F(Zpak, ExtractGivesBackEveryFile) {
  Content();
  ASSERT_EQ(Run({"build", folder / "data", folder / "content.pak"}), 0) << err.str();
  ASSERT_EQ(Run({"extract", folder / "content.pak", folder / "out"}), 0) << err.str();
  // Extraction writes to the key, so the mixed-case source comes back under a lower-case path.
  EXPECT_EQ(test::ReadBytes(folder / "out/settings/fonts.xml"), test::ReadBytes(folder / "data/Settings/Fonts.xml"));
  EXPECT_EQ(test::ReadBytes(folder / "out/images/tile.bin"), test::ReadBytes(folder / "data/images/tile.bin"));
  EXPECT_EQ(test::ReadBytes(folder / "out/readme.txt"), test::ReadBytes(folder / "data/readme.txt"));
  // Comparing contents would prove nothing here, as ReadBytes gives the same empty result for a
  // missing file.
  EXPECT_TRUE(fs::exists(folder / "out/empty"));
}

// The good entry comes first, yet nothing may be written: names have to be checked for the whole
// archive before extraction starts. Upper/evil stays inside the folder but is refused for not
// being in key form.
TEST_F(Zpak, ExtractRefusesNamesThatLeaveItsFolder) {
  for (const char* name : {"../evil", "/tmp/evil", "sub/../../evil", "..", "Upper/evil"}) {
    SCOPED_TRACE(name);
    test::TestPak pak;
    pak.entries.push_back(test::Entry("good.txt", test::Bytes("good")));
    pak.entries.push_back(test::Entry(name, test::Bytes("evil")));
    test::WriteBytes(folder / "evil.pak", test::WriteTestPak(pak));
    EXPECT_EQ(Run({"extract", folder / "evil.pak", folder / "out/inner"}), 1);
    EXPECT_NE(err.str().find("refusing entry name"), std::string::npos) << err.str();
    // From out/inner, ../evil would land in out/evil, so the absence of out covers that escape as
    // well as the good file.
    EXPECT_FALSE(fs::exists(folder / "out"));
    EXPECT_FALSE(fs::exists(folder / "evil"));
  }
}

// Exit codes are 0 for success, 1 for a command that failed and 2 for a missing or unknown
// command.
TEST_F(Zpak, UsageAndHelp) {
  EXPECT_EQ(Run({"help"}), 0);
  EXPECT_NE(out.str().find("not protection"), std::string::npos);
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"pack"}), 2);
  EXPECT_EQ(Run({"build", folder / "missing", folder / "x.pak"}), 1);
  EXPECT_NE(err.str().find("not a folder"), std::string::npos);
}

}  // namespace
}  // namespace zant
