// The players' store on disk: profiles.dat's bytes, every operation, and what happens to
// the files when they are damaged, missing or cannot be written. Real files in a
// temporary folder, through the headless back end where faults are injected.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ProfilesTestGame.h"
#include "SaveFixtureText.h"
#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "scenes/game/depots/depot_providers.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"
#include "user/archive/archive.h"
#include "user/keep_aside.h"
#include "user/user_data_scrambler.h"
#include "user/user_profiles.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Profile = CUserProfiles::Profile;
using zant::platform::ReplaceFault;
using zant::test::ProfilesTestGame;

// Both scramblers in Start() and the tests that scramble a fixture by hand share this key. They
// must agree, or a file scrambled by a test could not be read by the store.
const UserDataScrambleKey kStoreTestKey{0x9E3779B9u, {0x5A, 0xC3, 0x3C, 0xA5}};
// The local time the headless back end gives: copies kept aside carry it.
const char* const kStoreTestStamp = "20261217-102030";

// Constructing a store through Start() is the game's start: it reads the list, clears stale files
// and runs the recovery. A test therefore puts its files into the folder first, starts the store,
// then checks files, answers and log lines. The store reaches the disk through the global io, sys
// and fs holders, which the constructor fills and the destructor empties.
class ProfilesStoreTest : public ::testing::Test {
protected:
  ProfilesStoreTest() {
    auto os = std::make_unique<zant::platform::CHeadlessOs>();
    // These fields must give the same moment as kStoreTestStamp, or the names built by Kept()
    // match no file. The order is year, month, weekday, day, so the 4 does not show in the stamp
    // and the 17 does.
    os->SetLocalTime({2026, 12, 4, 17, 10, 20, 30, 0});
    // The raw pointer is taken before ownership moves into the services. Tests need it to switch
    // replace faults on and off while the store is running.
    _os = os.get();
    _services = zant::os_impl::CreateOsServices(std::move(os), /*message_boxes=*/false);
    zant::os::io.Set(_services->GetIo());
    zant::os::sys.Set(_services->GetSys());
    _fs = zant::kernel_impl::CreatePakFileSystem(nullptr, 2);
    zant::kernel::fs.Set(_fs->GetFileSystem());
    // Paths are built as folder + name with no separator between them, so the trailing slash is
    // part of the value.
    folder = temp.MakeFolder("save") + "/";
  }
  ~ProfilesStoreTest() override {
    // Teardown runs against the order of setup: a global holder is emptied before the object
    // behind it is destroyed, so that it is not left pointing at a destroyed service.
    zant::kernel::fs.Reset();
    _fs->Destroy();
    zant::os::sys.Reset();
    zant::os::io.Reset();
    _services->Destroy();
  }

  // The encrypt flag decides how files are written, not how they are read: a store started with
  // false still reads scrambled files. Calling this again on the same folder acts as the next
  // start of the game and sees what is on disk, not what an earlier store holds in memory.
  std::unique_ptr<CUserProfiles> Start(bool encrypt = false) {
    return std::make_unique<CUserProfiles>(0, folder, "profiles.dat", encrypt, MakeUserDataScrambler(kStoreTestKey),
                                           MakeUserDataScrambler(kStoreTestKey));
  }

  // A player's file as the store writes it: mode and id tell players apart.
  static Bytes PlayerImage(int mode, uint8_t id) {
    // The same mode and id give the same bytes, so tests can compare a file on disk with a freshly
    // built image. The id goes into the last uuid byte, away from bytes 0 and 3, which tests use
    // to mark progress.
    ProfilesTestGame game;
    game.user._play_mode = static_cast<PlayMode>(mode);
    game.user._uuid.data[15] = id;
    // The signature goes in first and Save() adds the body behind it. Reading a body back
    // therefore has to skip four bytes.
    Bytes image(CUserProfiles::kSignature, CUserProfiles::kSignature + 4);
    SaveRoot root = game.GetSaveRoot();
    EXPECT_TRUE(CUserProfiles::profile_serializer<SaveRoot>(&root).Save(image));
    return image;
  }

  // File names go in as given, with no check, which lets tests build lists that the store must
  // refuse. The result is plain; a test that wants it scrambled does that itself.
  static Bytes ListImage(const std::string& current, std::list<Profile> profiles) {
    Bytes image(CUserProfiles::kSignature, CUserProfiles::kSignature + 4);
    CUserProfiles::WriteProfilesBody(image, current, profiles);
    return image;
  }

  // The list as it is on disk now.
  static std::list<Profile> ReadList(const Bytes& image, std::string* current = nullptr) {
    std::string name;
    std::list<Profile> profiles;
    // An EXPECT does not leave the function, so the size is tested again on the next line. Without
    // that return, size() - 4 would wrap to a huge length for a shorter image. In that case
    // *current stays as the caller set it.
    EXPECT_GE(image.size(), 4u);
    if (image.size() < 4) return profiles;
    CUserProfiles::ReadProfilesBody(image.data() + 4, image.size() - 4, name, profiles);
    if (current) *current = name;
    return profiles;
  }

  // These helpers follow the current value of folder, which some tests point at a new temporary
  // folder for each case. Listing() stays with the fixture's own save folder, so such tests ask
  // their own TempFolder instead.
  void Put(const std::string& name, const Bytes& bytes) const { zant::test::WriteBytes(folder + name, bytes); }
  Bytes Get(const std::string& name) const { return zant::test::ReadBytes(folder + name); }
  std::string Listing() const { return temp.Listing("save"); }
  // Gives the name of the first copy made at the fixed time, such as "1.dat.orphan-" plus the
  // stamp for the word "orphan". A second copy of the same name and word gets "-2" at the end,
  // which is not covered here.
  std::string Kept(const std::string& name, const char* word = "corrupt") const {
    return name + "." + word + "-" + kStoreTestStamp;
  }
  std::vector<std::string> Lines(const char* kind) { return log->Lines(kind); }

  static std::vector<std::string> Names(const CUserProfiles& store) {
    std::vector<std::string> names;
    store.GetUserNames(names);
    return names;
  }

  // Declared first and so destroyed last: the folder outlives the other members and the
  // destructor's body, which shuts down the services working in it.
  zant::test::TempFolder temp;
  std::string folder;
  // Not owned: it points into the back end handed to _services and must not be used after that is
  // destroyed.
  zant::platform::CHeadlessOs* _os = nullptr;
  zant::core::singleton_ptr<zant::os_impl::IOsServicesProvider> _services;
  zant::core::singleton_ptr<zant::kernel_impl::IFileSystemManager> _fs;
  zant::test::ScopedRecordingLog log;
};

// --- profiles.dat's bytes

TEST_F(ProfilesStoreTest, TheListIsWrittenAsTheHandWrittenGoldenAndReadBack) {
  // The expected bytes come from a fixture file and not from ListImage(), which uses the store's
  // own writer and would hide a change of format made on both sides.
  const Bytes golden = zant::test::LoadSaveFixture("profiles_ann.txt");
  ASSERT_EQ(78u, golden.size());
  {
    // This store lives in its own block, so the one started below can know the name and the play
    // mode only from the file.
    auto store = Start();
    ASSERT_TRUE(store->CreateUser("Ann", false));
    store->SetCurUserPlayMode(1);  // no current player yet: nothing changes
    EXPECT_EQ(0, store->GetUserPlayMode(0));
    // False reports that nothing was loaded, yet the current name has changed. This differs from a
    // failed save of the current player, where the switch itself does not happen.
    EXPECT_FALSE(store->SelectCurUser("Ann")) << "no game to load into yet";
    EXPECT_EQ("Ann", store->GetCurUserName());
    store->SetCurUserPlayMode(1);
    ASSERT_TRUE(store->SaveProfiles());
  }
  EXPECT_EQ(golden, Get("profiles.dat"));
  auto store = Start();
  EXPECT_EQ("Ann", store->GetCurUserName());
  EXPECT_EQ(1, store->GetUserPlayMode(0));
  ASSERT_EQ(1u, store->GetProfiles().size());
  EXPECT_EQ("1.dat", store->GetProfiles().front().data_file);
  EXPECT_TRUE(Lines("Warning").empty());
  EXPECT_TRUE(Lines("Error").empty());
}

TEST_F(ProfilesStoreTest, AScrambledListReadsWithoutScramblingAndIsWrittenPlainAgain) {
  Bytes scrambled = zant::test::LoadSaveFixture("profiles_ann.txt");
  // The whole file is scrambled, signature included, so the store has to unscramble before it can
  // recognise the list.
  ScrambleUserData(scrambled.data(), scrambled.size(), kStoreTestKey);
  Put("profiles.dat", scrambled);
  auto store = Start(/*encrypt=*/false);
  EXPECT_EQ("Ann", store->GetCurUserName());
  ASSERT_TRUE(store->SaveProfiles());
  EXPECT_EQ(zant::test::LoadSaveFixture("profiles_ann.txt"), Get("profiles.dat"));
  // This start reads the plain list just written and saves it scrambled. The result equals the
  // bytes scrambled by hand above, so the same content and key give the same file.
  auto scrambling = Start(/*encrypt=*/true);
  ASSERT_TRUE(scrambling->SaveProfiles());
  EXPECT_EQ(scrambled, Get("profiles.dat"));
}

// Every cut of the golden list fails as a whole and takes the recovery: the cut file is
// kept aside and the list is rebuilt from the player file beside it.
TEST_F(ProfilesStoreTest, EveryTruncationOfTheListIsKeptAsideAndTheListRecovered) {
  const Bytes golden = zant::test::LoadSaveFixture("profiles_ann.txt");
  const Bytes player = PlayerImage(1, 7);
  // The sizes run from 77 down to 1. Zero is left out because an empty list is what a first start
  // creates, not a damaged file. Stopping at 1 also keeps the unsigned counter from wrapping.
  for (std::size_t size = golden.size() - 1; size >= 1; --size) {
    SCOPED_TRACE(size);
    log->Clear();
    // A new folder is needed for each size: the clock stands still, so a copy left by the round
    // before would push the next one to a name ending in "-2".
    zant::test::TempFolder each;
    folder = each.MakeFolder("save") + "/";
    const Bytes cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(size));
    Put("profiles.dat", cut);
    Put("1.dat", player);
    auto store = Start();
    const std::vector<std::string> warnings = Lines("Warning");
    ASSERT_EQ(1u, warnings.size());
    // The first four bytes are the signature. With 3 bytes the signature check fails; with 4 it
    // passes and the missing body is what fails, which gives a different warning.
    if (size >= 4) {
      // rfind(text, 0) can match only at position 0, so this is a test of the prefix; the detail
      // after the dash changes with the place of the cut.
      EXPECT_EQ(0u, warnings[0].rfind("CUserProfiles: user profiles file corrupted - ", 0)) << warnings[0];
    } else {
      EXPECT_EQ("CUserProfile: user profiles file corrupted - invalid signature.", warnings[0]);
    }
    EXPECT_EQ(cut, Get(Kept("profiles.dat")));
    // The name Ann stood only in the lost list. The recovery makes a name from the file's number,
    // so 1.dat becomes "Player 1", while the play mode comes from inside the player's file.
    EXPECT_EQ(std::vector<std::string>{"Player 1"}, Names(*store));
    EXPECT_EQ(1, store->GetUserPlayMode(0));
    EXPECT_EQ(player, Get("1.dat"));
    EXPECT_EQ(1u, ReadList(Get("profiles.dat")).size()) << "the recovered list is written at once";
  }
}

// --- The store's operations

TEST_F(ProfilesStoreTest, AFirstStartCreatesAnEmptyListAndHasNoPlayerToLoad) {
  auto store = Start();
  EXPECT_TRUE(temp.Has("save/profiles.dat"));
  // The new list has no bytes at all, not even a signature, so a zero-byte profiles.dat must count
  // as an empty store.
  EXPECT_TRUE(Get("profiles.dat").empty());
  EXPECT_EQ(0u, store->GetUserCount());
  EXPECT_EQ("", store->GetCurUserName());
  ProfilesTestGame game;
  // A game is given here so that the two refusals below can only come from having no current
  // player.
  store->SetProfileData(&game);
  EXPECT_FALSE(store->LoadUserData());
  EXPECT_FALSE(store->SaveUserData());
  EXPECT_EQ("profiles.dat", Listing());
  EXPECT_TRUE(Lines("Warning").empty());
}

TEST_F(ProfilesStoreTest, TheStoredCurrentNameChoosesThePlayerAndIsWrittenBack) {
  struct Case {
    const char* stored;
    const char* current;  // the player chosen
    const char* written;  // the name written back
  };
  // An empty stored name falls back to the first profile and that choice is saved. An unknown name
  // such as "Zed" chooses nobody, but the name itself survives the save. A known name stands for
  // itself.
  const Case cases[] = {{"", "Ann", "Ann"}, {"Zed", "", "Zed"}, {"Bob", "Bob", "Bob"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Put("profiles.dat", ListImage(c.stored, {{"Ann", 1, "1.dat"}, {"Bob", 2, "2.dat"}}));
    auto store = Start();
    EXPECT_EQ(c.current, store->GetCurUserName());
    ASSERT_TRUE(store->SaveProfiles());
    std::string written;
    EXPECT_EQ(2u, ReadList(Get("profiles.dat"), &written).size());
    EXPECT_EQ(c.written, written);
  }
}

TEST_F(ProfilesStoreTest, TheListAnswersByIndexAndByName) {
  // Two profiles share a name on purpose: a list read from disk may hold such a pair, although
  // CreateUser() refuses to make one.
  Put("profiles.dat", ListImage("Bob", {{"Ann", 1, "1.dat"}, {"Bob", 2, "2.dat"}, {"Bob", 0, "3.dat"}}));
  auto store = Start();
  EXPECT_EQ(3u, store->GetUserCount());
  EXPECT_EQ("Bob", store->GetUserName(1));
  EXPECT_EQ(2, store->GetUserPlayMode(1));
  // Index 3 is one past the end of three profiles; such an index gets an empty name and mode 0
  // instead of failing.
  EXPECT_EQ("", store->GetUserName(3));
  EXPECT_EQ(0, store->GetUserPlayMode(3));
  EXPECT_EQ((std::vector<std::string>{"Ann", "Bob", "Bob"}), Names(*store));
  // Of two profiles of one name the first is the one acted on.
  ASSERT_NE(nullptr, store->GetCurProfile());
  EXPECT_EQ("2.dat", store->GetCurProfile()->data_file);
  store->SetCurUserPlayMode(1);
  // The change reaches the first Bob, whose mode goes from 2 to 1, and leaves the second Bob at 0.
  EXPECT_EQ(1, store->GetUserPlayMode(1));
  EXPECT_EQ(0, store->GetUserPlayMode(2));
  EXPECT_FALSE(store->CreateUser("Ann", true)) << "a name taken";
  EXPECT_EQ(3u, store->GetUserCount());
}

TEST_F(ProfilesStoreTest, ANewPlayerGetsTheNextFileCreatedEmptyAndIsNotCurrent) {
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}, {"Bob", 2, "2.dat"}}));
  Put("1.dat", PlayerImage(1, 1));
  Put("2.dat", PlayerImage(2, 2));
  auto store = Start();
  // With true the list is saved as part of the call: it is read back from disk below with no
  // SaveProfiles() in between.
  ASSERT_TRUE(store->CreateUser("Cid", true));
  EXPECT_TRUE(temp.Has("save/3.dat"));
  EXPECT_TRUE(Get("3.dat").empty());
  struct stat info {};
  ASSERT_EQ(0, stat((folder + "3.dat").c_str(), &info));
  // The mask drops the file type bits from st_mode and leaves the permissions, which must be read
  // and write for the owner alone.
  EXPECT_EQ(0600u, info.st_mode & 0777u) << "a player's file may hold a password";
  EXPECT_EQ("Ann", store->GetCurUserName());
  const std::list<Profile> written = ReadList(Get("profiles.dat"));
  ASSERT_EQ(3u, written.size());
  EXPECT_EQ("3.dat", written.back().data_file);
  EXPECT_EQ(0, written.back().play_mode);
}

// After a renumbering that failed, the list's length names a file a player still uses:
// the new player takes the smallest free number, and a file nobody uses is moved aside.
TEST_F(ProfilesStoreTest, ANewPlayerNeverEmptiesAFile) {
  // The list has one profile, so counting on from its length would give 2, which is Ann's file.
  // Number 1 is free in the list, but a 1.dat without an owner lies on disk and must be kept
  // before the new empty file takes its name.
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "2.dat"}}));
  Put("2.dat", PlayerImage(1, 2));
  const Bytes orphan = PlayerImage(2, 9);
  Put("1.dat", orphan);
  auto store = Start();
  ASSERT_TRUE(store->CreateUser("Bob", true));
  EXPECT_EQ("1.dat", store->GetProfiles().back().data_file);
  EXPECT_TRUE(Get("1.dat").empty());
  EXPECT_EQ(orphan, Get(Kept("1.dat", "orphan")));
  EXPECT_EQ(PlayerImage(1, 2), Get("2.dat"));
  const std::vector<std::string> errors = Lines("Error");
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find(folder + Kept("1.dat", "orphan")));
}

TEST_F(ProfilesStoreTest, DeletingTheFirstOfThreeMovesTheOthersFilesDown) {
  const Bytes b = PlayerImage(1, 2);
  const Bytes c = PlayerImage(2, 3);
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}, {"Bob", 1, "2.dat"}, {"Cid", 2, "3.dat"}}));
  Put("1.dat", PlayerImage(1, 1));
  Put("2.dat", b);
  Put("3.dat", c);
  auto store = Start();
  ASSERT_TRUE(store->DeleteUser("Ann", true));
  // Bob's file goes from 2 to 1 and then Cid's from 3 to 2. The order matters, because Cid's new
  // name is free only once Bob has left it. The contents move unchanged.
  EXPECT_EQ(b, Get("1.dat"));
  EXPECT_EQ(c, Get("2.dat"));
  EXPECT_EQ("1.dat 2.dat profiles.dat", Listing());
  EXPECT_EQ("", store->GetCurUserName()) << "the current player was deleted";
  EXPECT_EQ(nullptr, store->GetCurProfile());
  // The start value differs from the expected empty name, so the check below proves that the name
  // was read from the file.
  std::string current = "?";
  const std::list<Profile> written = ReadList(Get("profiles.dat"), &current);
  ASSERT_EQ(2u, written.size());
  EXPECT_EQ("", current);
  EXPECT_EQ("Bob", written.front().name);
  EXPECT_EQ("1.dat", written.front().data_file);
  EXPECT_EQ("2.dat", written.back().data_file);
  EXPECT_FALSE(store->DeleteUser("Ann", true)) << "no such player";
  EXPECT_TRUE(Lines("Error").empty());
  EXPECT_TRUE(Lines("Warning").empty());
}

TEST_F(ProfilesStoreTest, DeletingTheLastKeepsTheOthersAndTheCurrentPlayer) {
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}, {"Bob", 1, "2.dat"}}));
  Put("1.dat", PlayerImage(1, 1));
  Put("2.dat", PlayerImage(1, 2));
  auto store = Start();
  ASSERT_TRUE(store->DeleteUser("Bob", true));
  EXPECT_EQ("Ann", store->GetCurUserName());
  EXPECT_EQ(PlayerImage(1, 1), Get("1.dat"));
  EXPECT_EQ("1.dat profiles.dat", Listing());
}

TEST_F(ProfilesStoreTest, AZeroBytePlayerFileLoadsTheEmptyProfileAndWritesNothing) {
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}}));
  Put("1.dat", {});
  auto store = Start();
  ProfilesTestGame game;
  store->SetProfileData(&game);
  // The fixture's make_uuid sets only byte 0, so byte 3 tells a reset record from a leftover one
  // even if the load gives out a new id.
  game.user._uuid.data[3] = 5;  // progress of a running game, gone with the empty profile
  EXPECT_TRUE(store->LoadUserData());
  EXPECT_EQ(0, game.user._uuid.data[3]);
  // Loading must leave the empty file as it is; the first write comes from the explicit save
  // below.
  EXPECT_TRUE(Get("1.dat").empty());
  EXPECT_EQ("1.dat profiles.dat", Listing());
  ASSERT_TRUE(store->SaveUserData());
  EXPECT_EQ(PlayerImage(0, 0).size(), Get("1.dat").size()) << "the empty profile, saved";
}

TEST_F(ProfilesStoreTest, APlayersFileLoadsAndSavesPlainOrScrambled) {
  Bytes scrambled = PlayerImage(2, 4);
  ScrambleUserData(scrambled.data(), scrambled.size(), kStoreTestKey);
  Put("profiles.dat", ListImage("Ann", {{"Ann", 2, "1.dat"}}));
  Put("1.dat", scrambled);
  auto store = Start(/*encrypt=*/false);
  ProfilesTestGame game;
  store->SetProfileData(&game);
  ASSERT_TRUE(store->LoadUserData());
  EXPECT_EQ(4, game.user._uuid.data[15]);
  ASSERT_TRUE(store->SaveUserData());
  EXPECT_EQ(PlayerImage(2, 4), Get("1.dat")) << "written plain";
  EXPECT_TRUE(Lines("Warning").empty());
}

TEST_F(ProfilesStoreTest, AGarbageListIsKeptAsideAndRebuiltFromThePlayerFiles) {
  const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 's', 't'};
  const Bytes one = PlayerImage(1, 1);
  Bytes two = PlayerImage(2, 2);
  ScrambleUserData(two.data(), two.size(), kStoreTestKey);  // the mode is read after unscrambling
  Put("profiles.dat", garbage);
  Put("1.dat", one);
  Put("2.dat", two);
  // Its name is not of the "N.dat" form, so the recovery must not turn it into a third player.
  Put("notes.txt", {'x'});
  auto store = Start();
  EXPECT_EQ(garbage, Get(Kept("profiles.dat")));
  EXPECT_EQ((std::vector<std::string>{"Player 1", "Player 2"}), Names(*store));
  EXPECT_EQ(1, store->GetUserPlayMode(0));
  EXPECT_EQ(2, store->GetUserPlayMode(1));
  EXPECT_EQ("Player 1", store->GetCurUserName());
  EXPECT_EQ(one, Get("1.dat"));
  EXPECT_EQ(two, Get("2.dat"));
  std::string current;
  EXPECT_EQ(2u, ReadList(Get("profiles.dat"), &current).size());
  EXPECT_EQ("Player 1", current);
  EXPECT_EQ(std::vector<std::string>{"CUserProfile: user profiles file corrupted - invalid signature."},
            Lines("Warning"));
  bool named = false;
  for (const std::string& line : Lines("Error"))
    named = named || line.find(folder + Kept("profiles.dat")) != std::string::npos;
  EXPECT_TRUE(named) << "an error names the copy";
  // A second start finds the rebuilt list whole.
  log->Clear();
  auto again = Start();
  EXPECT_EQ(2u, again->GetUserCount());
  EXPECT_TRUE(Lines("Warning").empty());
}

TEST_F(ProfilesStoreTest, AMissingListBesidePlayerFilesIsRebuiltAndANewPlayerEmptiesNothing) {
  const Bytes one = PlayerImage(1, 1);
  Put("1.dat", one);
  auto store = Start();
  EXPECT_EQ(std::vector<std::string>{"Player 1"}, Names(*store));
  // If the missing list had been taken for a first start, Bob would have been numbered 1 and given
  // the existing player's file. With that player recovered first, he gets 2.dat.
  ASSERT_TRUE(store->CreateUser("Bob", true));
  EXPECT_EQ(one, Get("1.dat"));
  EXPECT_EQ("2.dat", store->GetProfiles().back().data_file);
  EXPECT_TRUE(Get("2.dat").empty());
  EXPECT_EQ(2u, ReadList(Get("profiles.dat")).size());
}

// A name from the list that is not our own "N.dat", or one named twice, fails the whole
// list: nothing outside the folder is created, read or deleted.
TEST_F(ProfilesStoreTest, AnUnsafeOrRepeatedFileNameMakesTheListCorrupt) {
  struct Case {
    const char* label;
    std::list<Profile> profiles;
  };
  // The limit is 9999, so 10000 is refused. The "nul" name is built with an explicit length of 7;
  // without it the string would end at "1.dat", a good name, and the case would test nothing.
  const Case cases[] = {
      {"parent", {{"Ann", 1, "../x.dat"}}},
      {"zero", {{"Ann", 1, "0.dat"}}},
      {"leading zero", {{"Ann", 1, "01.dat"}}},
      {"twice", {{"Ann", 1, "1.dat"}, {"Bob", 1, "1.dat"}}},
      {"absolute", {{"Ann", 1, "/tmp/1.dat"}}},
      {"folder", {{"Ann", 1, "a/1.dat"}}},
      {"nul", {{"Ann", 1, std::string("1.dat\0x", 7)}}},
      {"too big", {{"Ann", 1, "10000.dat"}}},
      {"no number", {{"Ann", 1, ".dat"}}},
      {"other suffix", {{"Ann", 1, "1.txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log->Clear();
    zant::test::TempFolder each;
    folder = each.MakeFolder("save") + "/";
    // This file lies beside the save folder, exactly where "../x.dat" from the first case leads.
    const std::string outside = each.WriteFile("x.dat", "outside");
    const Bytes list = ListImage("Ann", c.profiles);
    Put("profiles.dat", list);
    auto store = Start();
    ProfilesTestGame game;
    store->SetProfileData(&game);
    // The answers of these three calls are ignored. They are made to give the store a chance to
    // read, create or delete through the refused name, and the parent folder is checked
    // afterwards.
    store->LoadUserData();
    store->CreateUser("Cid", true);
    store->DeleteUser("Ann", true);
    const std::vector<std::string> warnings = Lines("Warning");
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(0u, warnings[0].rfind("CUserProfiles: user profiles file corrupted - data file", 0)) << warnings[0];
    EXPECT_EQ(list, Get(Kept("profiles.dat")));
    EXPECT_EQ("save x.dat", each.Listing());
    EXPECT_EQ("outside", zant::test::ReadWholeFile(outside));
  }
}

TEST_F(ProfilesStoreTest, ADamagedPlayerFileIsKeptAsideBeforeTheEmptyProfileLoads) {
  Bytes wrong_data = PlayerImage(1, 1);
  // Half of the image still begins with a good signature, so this case gets past the signature
  // check and fails in the body. The four bytes of "junk" fail at the signature itself.
  wrong_data.resize(wrong_data.size() / 2);
  struct Case {
    const char* label;
    Bytes file;
    const char* warning;
  };
  const Case cases[] = {
      {"bad signature", {'j', 'u', 'n', 'k'}, "CUserProfile: user data file corrupted - invalid signature."},
      {"cut short", wrong_data, "CUserProfile: user profiles file corrupted - invalid data."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log->Clear();
    zant::test::TempFolder each;
    folder = each.MakeFolder("save") + "/";
    Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}}));
    Put("1.dat", c.file);
    auto store = Start();
    ProfilesTestGame game;
    store->SetProfileData(&game);
    game.user._uuid.data[3] = 5;
    // A damaged file still answers true, because the empty profile was loaded in its place. The
    // caller sees no failure; the log and the kept copy are the traces of it.
    EXPECT_TRUE(store->LoadUserData());
    EXPECT_EQ(0, game.user._uuid.data[3]) << "the empty profile";
    EXPECT_EQ(c.file, Get(Kept("1.dat")));
    // Between this load and the next save the player has no file under the usual name, since the
    // damaged one was moved and not copied.
    EXPECT_FALSE(each.Has("save/1.dat"));
    const std::vector<std::string> warnings = Lines("Warning");
    EXPECT_NE(warnings.end(), std::find(warnings.begin(), warnings.end(), c.warning));
    bool named = false;
    for (const std::string& line : Lines("Error"))
      named = named || line.find(folder + Kept("1.dat")) != std::string::npos;
    EXPECT_TRUE(named) << "an error names the copy";
    ASSERT_TRUE(store->SaveUserData());
    EXPECT_EQ(c.file, Get(Kept("1.dat"))) << "the copy survives the next save";
  }
}

TEST_F(ProfilesStoreTest, AFailedSaveAnswersFalseNamesThePathAndKeepsTheOldFiles) {
  const ReplaceFault faults[] = {ReplaceFault::Write, ReplaceFault::Sync, ReplaceFault::Rename};
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}}));
  const Bytes old_player = PlayerImage(1, 1);
  Put("1.dat", old_player);
  auto store = Start();
  ProfilesTestGame game;
  store->SetProfileData(&game);
  ASSERT_TRUE(store->LoadUserData());
  // Without a change the last save could write the same bytes as before, and the final check that
  // the file differs would mean nothing.
  game.user._uuid.data[0] = 9;  // progress since the load
  // Taken after the start and the load, so that the comparison covers only what the failing saves
  // might do.
  const Bytes old_list = Get("profiles.dat");
  for (ReplaceFault fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    log->Clear();
    _os->SetReplaceFault(fault);
    EXPECT_FALSE(store->SaveUserData());
    EXPECT_FALSE(store->SaveProfiles());
    _os->SetReplaceFault(ReplaceFault::None);
    EXPECT_EQ(old_player, Get("1.dat"));
    EXPECT_EQ(old_list, Get("profiles.dat"));
    EXPECT_EQ("1.dat profiles.dat", Listing()) << "no temporary file is left";
    const std::vector<std::string> errors = Lines("Error");
    // One error for each of the two saves, in the order of the calls: the player's file, then the
    // list.
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ(0u, errors[0].rfind("CUserProfiles: user data file write failure - " + folder + "1.dat: ", 0))
        << errors[0];
    EXPECT_EQ(0u, errors[1].rfind("CUserProfiles: user profiles file write failure - " + folder + "profiles.dat: ", 0))
        << errors[1];
    EXPECT_EQ(std::string::npos, errors[0].find("unknown reason")) << "the OS's reason";
  }
  ASSERT_TRUE(store->SaveUserData());
  EXPECT_NE(old_player, Get("1.dat"));
}

TEST_F(ProfilesStoreTest, SelectingAnotherPlayerWhileTheSaveFailsKeepsTheCurrentOne) {
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}, {"Bob", 2, "2.dat"}}));
  Put("1.dat", PlayerImage(1, 1));
  Put("2.dat", PlayerImage(2, 2));
  auto store = Start();
  ProfilesTestGame game;
  store->SetProfileData(&game);
  ASSERT_TRUE(store->LoadUserData());
  game.user._uuid.data[0] = 9;
  _os->SetReplaceFault(ReplaceFault::Sync);
  // Selecting saves the present player first and gives up the switch if that fails. Otherwise
  // loading Bob would overwrite the progress that had not reached the disk.
  EXPECT_FALSE(store->SelectCurUser("Bob"));
  EXPECT_EQ("Ann", store->GetCurUserName());
  EXPECT_EQ(9, game.user._uuid.data[0]) << "the unsaved progress stays loaded";
  _os->SetReplaceFault(ReplaceFault::None);
  EXPECT_FALSE(store->SelectCurUser("Zed"));
  EXPECT_FALSE(store->SelectCurUser(""));
  ASSERT_TRUE(store->SelectCurUser("Bob"));
  EXPECT_EQ("Bob", store->GetCurUserName());
  EXPECT_EQ(2, game.user._uuid.data[15]);
  ProfilesTestGame check;
  SaveRoot root = check.GetSaveRoot();
  const Bytes ann = Get("1.dat");
  ASSERT_TRUE(CUserProfiles::profile_serializer<SaveRoot>(&root).Load(ann.data() + 4, ann.size() - 4));
  EXPECT_EQ(9, check.user._uuid.data[0]) << "Ann was saved on the way";
  std::string current;
  ReadList(Get("profiles.dat"), &current);
  // The stored name stays Ann until the list is saved again, so a start at this point would choose
  // her and not Bob.
  EXPECT_EQ("Ann", current) << "the list is written by the save, before the switch";
}

// The OS services with one file name whose replace fails, over real files.
class ProfilesRenumberFaultOs : public zant::test::FakeOsServices {
public:
  // Fails for one path and passes the rest on. The headless back end's replace fault also stops
  // profiles.dat from being written, which would hide what the store does when only a player's
  // file cannot move. The null test comes first because a std::string must not be compared with a
  // null pointer.
  bool ReplaceFile(const char* path, const void* data, unsigned size, unsigned create_mode) override {
    if (path != nullptr && failing == path) return false;
    return FakeOsServices::ReplaceFile(path, data, size, create_mode);
  }
  std::string failing;
};

TEST_F(ProfilesStoreTest, AFailedRenumberingKeepsTheOldNameAndTheListConsistent) {
  const Bytes b = PlayerImage(1, 2);
  const Bytes c = PlayerImage(2, 3);
  Put("profiles.dat", ListImage("Bob", {{"Ann", 1, "1.dat"}, {"Bob", 1, "2.dat"}, {"Cid", 2, "3.dat"}}));
  Put("1.dat", PlayerImage(1, 1));
  Put("2.dat", b);
  Put("3.dat", c);
  auto store = Start();
  ProfilesRenumberFaultOs os;
  bool alive = true;
  os.failing = folder + "1.dat";
  // The services are swapped after the start, so only the deletion meets the fault. The holder
  // takes the object together with a flag saying that it is alive; both are locals, so the real
  // services go back right after the call.
  zant::os::io.Set({static_cast<zant::IOsIo*>(&os), &alive});
  const bool deleted = store->DeleteUser("Ann", true);
  zant::os::io.Set(_services->GetIo());
  // The deletion counts as done although the renumbering failed: Ann and her file are gone, and
  // the list names the files where they really are.
  EXPECT_TRUE(deleted);
  // Bob could not move to 1.dat, so Cid cannot take 2.dat either: both keep their files.
  const std::list<Profile> written = ReadList(Get("profiles.dat"));
  ASSERT_EQ(2u, written.size());
  EXPECT_EQ("2.dat", written.front().data_file);
  EXPECT_EQ("3.dat", written.back().data_file);
  EXPECT_EQ(b, Get("2.dat"));
  EXPECT_EQ(c, Get("3.dat"));
  EXPECT_EQ("2.dat 3.dat profiles.dat", Listing());
  EXPECT_EQ("Bob", store->GetCurUserName());
  const std::vector<std::string> errors = Lines("Error");
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ(0u, errors[0].rfind(
                    "CUserProfiles: can not rename user data file: " + folder + "2.dat -> " + folder + "1.dat", 0))
      << errors[0];
  // A later deletion puts things right once the file can be written.
  ASSERT_TRUE(store->DeleteUser("Cid", true));
  // Cid's file is deleted and Bob, now the only player left, moves from 2.dat to the number of his
  // place in the list.
  EXPECT_EQ(b, Get("1.dat"));
  EXPECT_EQ("1.dat profiles.dat", Listing());
  EXPECT_EQ("Bob", store->GetCurUserName());
}

TEST_F(ProfilesStoreTest, StaleTemporaryFilesOfAnInterruptedSaveAreDeletedAtStart) {
  Put("profiles.dat", ListImage("Ann", {{"Ann", 1, "1.dat"}}));
  Put("1.dat", PlayerImage(1, 1));
  // A stale file has a leading dot, then the list's name or a player file name, then ".tmp-" and
  // an ending. No profile uses 7.dat, yet its temporary file goes too, so the match is by form and
  // not by the list. In the second group the name, the dot, the number without a leading zero or
  // the ending is wrong.
  for (const char* name : {".1.dat.tmp-123-0", ".profiles.dat.tmp-9-4", ".7.dat.tmp-1-1"}) Put(name, {'t'});
  // Not ours: left alone.
  for (const char* name : {".notes.tmp-1-1", "1.dat.tmp-1-1", ".01.dat.tmp-1-1", ".1.dat.tmp-"}) Put(name, {'k'});
  auto store = Start();
  EXPECT_EQ(".01.dat.tmp-1-1 .1.dat.tmp- .notes.tmp-1-1 1.dat 1.dat.tmp-1-1 profiles.dat", Listing());
  EXPECT_TRUE(Lines("Warning").empty());
  EXPECT_TRUE(Lines("Error").empty());
  EXPECT_EQ("Ann", store->GetCurUserName());
}

// The holder the game reaches the store through; the player record tells the current
// profile its play mode when an adventure starts.
TEST_F(ProfilesStoreTest, TheHolderKeepsTheStoreAndTheRecordPassesItsPlayMode) {
  Put("profiles.dat", ListImage("Bob", {{"Ann", 1, "1.dat"}, {"Bob", 1, "2.dat"}}));
  ASSERT_EQ(nullptr, GetUserProfiles());
  // Empty scramblers are enough here because the list is plain and is to be written plain.
  CreateUserProfiles(0, folder, "profiles.dat", false, {}, {});
  ASSERT_NE(nullptr, GetUserProfiles());
  EXPECT_EQ("Bob", GetUserProfiles()->GetCurUserName());
  // The record is tied to no game or store. It finds the current profile through the global
  // holder, so Bob goes from mode 1 to 2 and Ann stays at 1.
  CUser user;
  user.StartAdventure(false, PLAY_MODE_TIMELESS);
  EXPECT_EQ(1, GetUserProfiles()->GetUserPlayMode(0));
  EXPECT_EQ(2, GetUserProfiles()->GetUserPlayMode(1));
  // The holder is global and outlives the test. It has to be emptied before the fixture takes away
  // the file services and before another test expects to find it empty.
  DestroyUserProfiles();
  EXPECT_EQ(nullptr, GetUserProfiles());
  DestroyUserProfiles();  // idempotent
}

// --- Keep-aside names

TEST_F(ProfilesStoreTest, KeepAsideTakesTheNextFreeNameAndNeverReplaces) {
  Put("hiscores.dat", {'1'});
  EXPECT_EQ(folder + "hiscores.dat.corrupt-" + kStoreTestStamp, KeepAside(folder + "hiscores.dat"));
  Put("hiscores.dat", {'2'});
  // The fixed clock makes the second copy collide with the first, and the number starts at 2.
  EXPECT_EQ(folder + "hiscores.dat.corrupt-" + kStoreTestStamp + "-2", KeepAside(folder + "hiscores.dat"));
  Put("hiscores.dat", {'3'});
  // Names are counted for each word apart: two "corrupt" copies exist already, yet the first
  // "orphan" copy gets no number.
  EXPECT_EQ(folder + "hiscores.dat.orphan-" + kStoreTestStamp, KeepAside(folder + "hiscores.dat", "orphan"));
  EXPECT_EQ((Bytes{'1'}), Get(std::string("hiscores.dat.corrupt-") + kStoreTestStamp));
  EXPECT_EQ((Bytes{'2'}), Get(std::string("hiscores.dat.corrupt-") + kStoreTestStamp + "-2"));
  // A successful move is logged as an error too, one line per copy, so that the log tells where
  // the file went.
  EXPECT_EQ(3u, Lines("Error").size());
  log->Clear();
  // An empty answer means that nothing was moved; the reason is found only in the log.
  EXPECT_EQ("", KeepAside(folder + "missing.dat"));
  ASSERT_EQ(1u, Lines("Error").size());
  EXPECT_EQ("Could not keep " + folder + "missing.dat aside: No such file or directory", Lines("Error")[0]);
}

TEST(ProfilesNameTest, OnlyOurOwnPlayerFileNamesPass) {
  struct Case {
    const char* name;
    bool ok;
    unsigned number;
  };
  // A good name is a number from 1 to 9999 without leading zeros, followed by exactly ".dat" in
  // lower case. Refused names expect 0, which shows that no half-read number is handed out, for
  // example the 1 of "1a.dat".
  const Case cases[] = {{"1.dat", true, 1},    {"9999.dat", true, 9999},
                        {"10.dat", true, 10},  {"0.dat", false, 0},
                        {"01.dat", false, 0},  {"10000.dat", false, 0},
                        {".dat", false, 0},    {"1.DAT", false, 0},
                        {"1.dat ", false, 0},  {"-1.dat", false, 0},
                        {"1a.dat", false, 0},  {"../1.dat", false, 0},
                        {"1.dat.x", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    unsigned number = 0;
    EXPECT_EQ(c.ok, CUserProfiles::ParseDataFileName(c.name, &number)) << c.name;
    EXPECT_EQ(c.number, number) << c.name;
  }
  EXPECT_EQ("12.dat", CUserProfiles::GetDataFileName(12));
}

}  // namespace
