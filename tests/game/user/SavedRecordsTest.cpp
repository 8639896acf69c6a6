// The player's file as the game writes and reads it: the records of the player, the chips,
// the user events' place, the trophy dialogs and the game scene under the game's root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "support/GameDepotFixture.h"
#include "support/RecordingLog.h"
#include "tests/platform/os/fuzz/ByteMutator.h"
#include "user/IPasswordProtector.h"
#include "user/IPlayerUserEvents.h"
#include "user/SaveFixtureText.h"
#include "user/SavedRecordsHarness.h"
#include "user/archive/archive_error.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_data_scrambler.h"
#include "user/user_event_state.h"
#include "user/user_record.h"

namespace {

using SavedRecordsBytes = std::vector<uint8_t>;

// Two balls (the second not yet available) and one bonus ball.
const char* const kSavedRecordsBalls =
    "<Balls>"
    "<Ball type='1' available='1'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='2' available='0'><ResCredit type='2' amount='2'/></Ball>"
    "<BonusBall type='11' available='1'><ResCredit type='10' amount='1'/></BonusBall>"
    "</Balls>";
// With no plain ball in the depot, the first chip record of the file is the bonus ball's.
const char* const kSavedRecordsBonusOnly =
    "<Balls><BonusBall type='11' available='1'><ResCredit type='10' amount='1'/></BonusBall></Balls>";

// A fixture's typed text packed into bytes; fails the test on a malformed line.
SavedRecordsBytes SavedRecordsPack(const std::string& text) {
  std::string error;
  SavedRecordsBytes bytes = zant::test::PackSaveFixtureText(text, &error);
  // A non-fatal check, because gtest's fatal ones can't be used in a function that returns a
  // value.
  EXPECT_EQ(error, "");
  return bytes;
}

// Sixteen consecutive bytes from the given one: 0xA0 gives A0 to AF. The result is not nil for any
// start, so a read keeps it.
boost::uuids::uuid SavedRecordsUuid(uint8_t first) {
  boost::uuids::uuid id{};
  for (uint8_t i = 0; i < 16; ++i) id.data[i] = static_cast<uint8_t>(first + i);
  return id;
}

// The game's six saved members, made as the game makes them.
struct SavedRecordsGame {
  explicit SavedRecordsGame(const char* balls = kSavedRecordsBalls) : chips(zant::test::XmlRoot(balls)) {}

  // Each call makes a new root over the same members. The root and its callbacks hold pointers to
  // this game, so they must not outlive it.
  SaveRoot Root() {
    SaveRoot root;
    root.user = &user;
    root.chips = &chips;
    root.trophy_room = &trophy_room;
    root.trophies_submit = &trophies_submit;
    root.game_scene = &game_scene;
    root.previous_scene_id = &previous_scene_id;
    root.load_city_for_user = [this](CUser& loaded) {
      // Records what was read by the time the city is rebuilt.
      city_loads.push_back({&loaded == &user, trophies_submit._sent_logins.size(), game_scene.hints_to_show.size()});
    };
    // Looks up next_uuid at the time of the call, so a test may change it up to the moment of the
    // read.
    root.make_uuid = [this] { return next_uuid; };
    return root;
  }

  // Sizes taken during the callback show which groups had been read by then: a filled group counts
  // its entries, one still to come counts 0.
  struct CityLoad {
    bool for_this_user;
    size_t sent_logins;
    size_t hints;
  };

  CUser user;
  CChipsDepot chips;
  TrophyRoomState trophy_room;
  TrophiesSubmitState trophies_submit;
  GameSceneState game_scene;
  // Off zero, so that the reset to 0 after a read can be told from a value left alone.
  int previous_scene_id = 7;
  std::vector<CityLoad> city_loads;
  boost::uuids::uuid next_uuid = SavedRecordsUuid(0xA0);
};

// "ZOLV" and the root, as the game's save writes a player's file before scrambling.
SavedRecordsBytes SavedRecordsWrite(SavedRecordsGame& game, save::IArchiveTrace* trace = nullptr) {
  SavedRecordsBytes bytes = {'Z', 'O', 'L', 'V'};
  // The archive appends after the four signature bytes and counts its offsets from there, so a
  // traced offset plus 4 is an index into the returned file.
  save::OutputArchive ar(bytes);
  ar.SetTrace(trace);
  SaveRoot root = game.Root();
  ar("ProfileData", root);
  return bytes;
}

// Empty when the file read; else the failure's text.
std::string SavedRecordsRead(const SavedRecordsBytes& bytes, SavedRecordsGame& game) {
  try {
    // Steps over the signature without checking it, so the bytes must number at least 4. After a
    // failure the game keeps whatever was read before it.
    save::InputArchive ar(bytes.data() + 4, bytes.size() - 4);
    SaveRoot root = game.Root();
    ar("ProfileData", root);
    return std::string();
  } catch (const std::exception& error) {
    return error.what();
  }
}

// Every field off its default.
void SavedRecordsPopulate(SavedRecordsGame& game) {
  CUser& u = game.user;
  u._uuid = SavedRecordsUuid(1);
  u._play_mode = PLAY_MODE_TIMELESS;
  u._was_intro_shown = u._was_menu_trophy_button_shown = u._was_menu_tourney_button_shown = true;
  u._was_menu_blitz_button_shown = u._was_adv_start_tutorial_shown = u._was_trophy_room_info_shown = true;
  u._was_game_elements = {static_cast<GameElement>(3), static_cast<GameElement>(9)};
  u._adv_is_enabled = false;
  u._adv_is_started = u._adv_is_finished = u._adv_is_completed = u._adv_was_finished = u._adv_was_completed = true;
  u._adv_playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  u._adv_level = 12;
  // Each array gets its own range or pattern, so a swapped array or a shifted index shows up as a
  // wrong value: _adv_resources[18] is 118, while _adv_prize_resources[18] is 218.
  for (int i = 0; i < CUser::kResourceCount; ++i) {
    u._adv_resources[i] = 100 + i;
    u._adv_resource_avails[i] = i % 2 == 0;
    u._adv_prize_resources[i] = 200 + i;
    u._adv_level_bonus_resources[i] = -i;
    u._ext_resources[i] = 300 + i;
    u._ext_resource_avails[i] = i % 3 == 0;
    u._was_resource_avail_levels[i] = i * 2;
    u._adv_start_epoch_resources[i] = 400 + i;
    u._adv_start_epoch_resource_avails[i] = i % 4 == 0;
    u._adv_start_epoch_prize_resources[i] = 500 + i;
  }
  u._adv_n_completed_levels = 11;
  u._adv_cur_scene = CUser::RESUME_SCENE_SHOP;
  u._adv_n_lives_delta = -3;
  u._trn_is_enabled = true;
  u._trn_max_avail_level = 17;
  u._blz_is_enabled = true;
  u._blz_difficulty = 2;
  // Entries 1 to 3 are the difficulties easy, normal and hard; entry 0 stays at its defaults.
  for (int d = 1; d <= 3; ++d) {
    CUser::BlitzData& b = u._blz_data[d];
    b.was_help_shown = true;
    // Only normal is left in progress, which is why its level is filled further down and those of
    // easy and hard are not.
    b.playing_level_state = d == 2 ? CUser::PLAYING_LEVEL_PLAYING : CUser::PLAYING_LEVEL_COMPLETED;
    b.start_level = d;
    b.level = 10 * d;
    b.n_wins = d + 4;
    b.shown_cup = "cup" + std::to_string(d);
    b.time_rate = 0.5f * d;
    b.is_super_mode = true;
    for (int i = 0; i < CUser::kResourceCount; ++i) {
      b.resources[i] = d * 1000 + i;
      b.resource_avails[i] = (i + d) % 2 == 0;
      b.restart_resources[i] = d * 2000 + i;
    }
    b.restart_level = d + 1;
    b.save_point = d - 1;
    b.save_score = 999 * d;
  }
  u._ext_is_enabled = u._ext_is_started = u._ext_is_finished = true;
  u._ext_is_completed = u._ext_was_finished = u._ext_was_completed = true;
  u._ext_playing_level_state = CUser::PLAYING_LEVEL_NONE;
  u._ext_level = 4;
  u._ext_cur_scene = CUser::RESUME_SCENE_SHOP;
  u._trophies["first"] = {5, 1700000000};
  // A negative amount and a time that needs more than 32 bits: cut to 32 bits, the time would come
  // back as 0x23456789.
  u._trophies["second"] = {-7, INT64_C(0x123456789)};
  u._trophies_send_login = "ann";
  // Nine characters; the password test counts on that length in the trace.
  u._trophies_send_password = "pw-s3cret";
  u._city.constructions["mill"] = {true, true, 2};
  u._city.constructions["well"] = {true, false, 0};
  u._i_epoch = 3;
  u._pzl_is_enabled = true;
  u._solved_puzzles = {"mill", "tower"};
  u._media_history = {{1, 2, "a.ogg"}, {5, -1, ""}};
  u._media_level = 6;
  u._adv_start_epoch_level = 9;
  u._adv_start_epoch_finished_levels = 8;
  u._adv_start_epoch_lives_delta = 2;
  u._adv_start_epoch_city.constructions["mill"] = {true, false, 1};
  u._adv_start_epoch_chips = {{1, 3, true, true, 4}, {11, 0, false, true, 2}};
  u._adv_start_epoch_trophies["first"] = {5, 1600000000};
  UserEventStateData event;
  event.id = "tutorial_1";
  event.is_available = event.is_acquired = event.if_condition = true;
  event.if_counter = 6;
  event.if_times = {0.5f, 2.25f};
  // Sets the first and the fifth action, so a read that stops after four flags loses one of them.
  event.then_active[0] = event.then_active[4] = true;
  u._adv_start_epoch_user_events = {event};
  u._adv_start_epoch_media_level = 4;
  u._was_adv_first_epoch_opened = true;
  u._has_not_shown_trophies = true;

  game.trophy_room._trophies_state = {{"first", true}, {"second", false}};
  game.trophy_room._status = 2;
  game.trophy_room._need_glare_submit_button = true;
  game.trophies_submit._sent_logins = {"ann", "bob"};

  // Adventure and blitz normal have a level in progress.
  PlayingLevelData* levels[] = {&game.game_scene.adventure, &game.game_scene.blitz_normal};
  // These two levels match the playing states set above. Filling a level whose mode is not in
  // progress would have no effect on the file.
  for (PlayingLevelData* level : levels) {
    level->game_field = "<Level mode='" + std::to_string(level->mode) + "'/>";
    LevelPlayStatistics& s = level->level_statistics;
    s.puzzle_statistics = {1012, 2, 9, 1, 4};
    s.lock_statistics.level_signature = 1012;
    s.lock_statistics.n_locks = 3;
    s.lock_statistics.n_chests_got = 1;
    s.lock_statistics.n_puzzle_chips_evaded = 2;
    s.lock_statistics.now_chip_types = {1, 2, 11};
    s.time = 12.5f;
    s.time_left = 47.5f;
    s.time_max = 60.0f;
    s.n_user_moves = 14;
    s.was_time_alert = true;
    s.resources[4] = 1234;
    s.max_fall_sequence = 3;
    s.bonus_gains = {{2, 3.5f}};
    s.bonus_uses = {{2, 8.0f}, {5, 9.25f}};
    level->timer._time_max = 60.0f;
    level->timer._time_left = 47.5f;
    level->timer._play_time = 12.5f;
    level->timer._is_started = true;
  }
  game.game_scene.hints_to_show = {3, 1};

  // The depot hands out its balls as const, so the cast is the way to change the second one in
  // place; a copy would leave the depot, and so the file, unchanged.
  ChipDescEx& ball = const_cast<ChipDescEx&>(game.chips.GetBalls()[1]);
  ball.credit_amount = 6;
  ball.adv_is_avail = ball.adv_urgency = true;
  ball.adv_use_count = 5;
  ball.bt_avail_at_level = 4;
  ball.bt_use_count = 9;
}

// Tells the user events' session check apart from other calls.
class SavedRecordsUserEvents : public IPlayerUserEvents {
public:
  void OnResourceGained(int, int) override {}
  void OnLevelCompleted(const LevelPlayStatistics&) override {}
  void OnConstructionBuilt(const std::string&) override {}
  void OnConstructionUpgraded(const std::string&, int) override {}
  void CheckSessionTime() override { ++session_checks; }
  void ResetLifespan(GameMode) override {}
  void SaveGameStates(GameMode, std::vector<UserEventStateData>&) override {}
  void RestoreGameStates(const std::vector<UserEventStateData>&) override {}
  int GetTrophyCoins(const std::string&) const override { return 0; }

  int session_checks = 0;
};

// A reversible protection that marks what it protected, and counts its calls.
class SavedRecordsProtector : public IPasswordProtector {
public:
  std::string Protect(const std::string& text) override {
    ++protects;
    // Text already marked comes back unchanged, so a value protected after a read is not protected
    // twice by the next save. The call is counted all the same.
    if (text.rfind("P:", 0) == 0) return text;
    std::string out = "P:" + text;
    // Reverses what follows the mark: "pw-s3cret" becomes "P:terc3s-wp", 11 characters in which
    // the original can't be found.
    std::reverse(out.begin() + 2, out.end());
    return out;
  }
  std::string Unprotect(const std::string& text) override {
    // Unmarked text is taken as plain and returned as it stands.
    if (text.rfind("P:", 0) != 0) return text;
    std::string out = text.substr(2);
    std::reverse(out.begin(), out.end());
    return out;
  }
  int protects = 0;
};

// The order in which classes, records and values met the archive: "pre <class>",
// "rec <name>" or the field name.
class SavedRecordsTrace : public save::IArchiveTrace {
public:
  // The prefix and its space keep preambles and records apart from field names when Find and Count
  // compare whole names.
  void OnPreamble(std::size_t offset, save::SavedClass cls, uint8_t) override {
    events.push_back({offset, std::string("pre ") + save::SavedClassName(cls), ""});
  }
  void OnRecord(std::size_t offset, const char* name, save::SavedClass) override {
    events.push_back({offset, std::string("rec ") + name, ""});
  }
  void OnValue(std::size_t offset, const char* name, const std::string& text) override {
    events.push_back({offset, name, text});
  }

  // One callback of the archive. The offset counts from where the archive began, and the text is
  // empty for preambles and records.
  struct Event {
    std::size_t offset;
    std::string name;
    std::string text;
  };
  // Index of the first event with the name at or after from; npos when none.
  size_t Find(const std::string& name, size_t from = 0) const {
    // Names repeat within a file, for instance where two levels are saved, so a search for a later
    // one must start past the one before.
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].name == name) return i;
    return std::string::npos;
  }
  size_t Count(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [&name](const Event& e) { return e.name == name; }));
  }

  std::vector<Event> events;
};

// Reads four bytes from the highest down, which undoes the little-endian order: 64 00 00 00 gives
// 100. A position too near the end throws instead of reading past it.
uint32_t SavedRecordsU32(const SavedRecordsBytes& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
  return value;
}

class SavedRecordsTest : public ::testing::Test {
protected:
  // The user events are reached through a global pointer, so each test installs its own counter
  // before any read.
  SavedRecordsTest() { SetPlayerUserEvents(&events); }
  ~SavedRecordsTest() override {
    // Runs while the events member still exists, so the global pointer is cleared before its
    // target goes.
    SetPlayerUserEvents(nullptr);
    // The protector is a local of one test and is already gone by now. Clearing it here also
    // covers a test that returned early on a fatal check.
    SetPasswordProtector(nullptr);
  }

  zant::test::ScopedRecordingLog log;
  SavedRecordsUserEvents events;
};

TEST_F(SavedRecordsTest, ANewPlayersFileHasTheHandWrittenBytes) {
  SavedRecordsGame game;
  const SavedRecordsBytes expected = zant::test::LoadSaveFixture("new_player.txt");
  const SavedRecordsBytes written = SavedRecordsWrite(game);
  // Checked first, so that the loop below can index both files by the length of one.
  ASSERT_EQ(written.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(written[i], expected[i]) << "first difference at offset " << i;

  SavedRecordsGame loaded;
  // A value the file doesn't hold, so the 1 found after the read must have come from the file and
  // not from the default.
  loaded.user._adv_level = 40;
  ASSERT_EQ(SavedRecordsRead(expected, loaded), "");
  EXPECT_EQ(loaded.user._adv_level, 1);
  // The nil identifier of a new player was replaced by the injected one.
  EXPECT_EQ(loaded.user._uuid, game.next_uuid);
  // The second ball is declared with available='0', and that state has to survive the file as
  // kNeverAvailable.
  EXPECT_EQ(loaded.chips.GetBalls()[1].bt_avail_at_level, kNeverAvailable);
  EXPECT_EQ(loaded.chips.GetLastUsedBonus(), -1);
}

// Writes each state with a trace and checks where a class's preamble falls among the values. A
// class is announced when its first object is written, so an empty container can move its item's
// preamble further on, or keep it out of the file.
TEST_F(SavedRecordsTest, PreamblesStandAtTheFirstObjectOfTheirClass) {
  struct Case {
    const char* state;
    const char* balls;
    void (*setup)(SavedRecordsGame&);
    // The class's preamble stands after the first value named `after` and before the
    // first value named `before` that follows; both empty: the preamble is nowhere.
    std::vector<std::vector<std::string>> placements;  // {class, after, before}
  };
  const Case cases[] = {
      {"no trophies, one snapshot trophy",
       kSavedRecordsBalls,
       [](SavedRecordsGame& g) {
         // The player's own trophies stay empty. That map still brings the map's preamble, while
         // those of the pair and the trophy wait for this one entry in the snapshot.
         g.user._adv_start_epoch_trophies["t"] = {1, 2};
       },
       {{"pre map<string,TrophyData>", "_was_resource_avail_levels", "_trophies"},
        {"pre pair<string,TrophyData>", "_adv_start_epoch_trophies", "first"},
        {"pre TrophyData", "first", "coins"}}},
      {"both trophy maps empty",
       kSavedRecordsBalls,
       [](SavedRecordsGame&) {},
       {{"pre pair<string,TrophyData>", "", ""}, {"pre TrophyData", "", ""}}},
      {"no balls",
       kSavedRecordsBonusOnly,
       [](SavedRecordsGame&) {},
       {{"pre ChipDescEx", "_has_not_shown_trophies", "credit_amount"}}},
      {"only a blitz normal level in progress",
       kSavedRecordsBalls,
       [](SavedRecordsGame& g) {
         // Entry 2 selects blitz normal. With the adventure idle, the level's preambles must stand
         // at this later level instead.
         g.user._blz_data[2].playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
         g.game_scene.blitz_normal.level_statistics.bonus_gains = {{1, 2.0f}};
       },
       {{"pre CGameScene::PlayingLevelData", "_last_used_bonus", "game_field"},
        {"pre LevelPlayStatistics", "game_field", "level_signature"},
        {"pre vector<BonusStatData>", "max_fall_sequence", "bonus_gains"},
        {"pre CLevelTimer", "bonus_uses", "_time_max"}}},
      {"a bonus use but no gain",
       kSavedRecordsBalls,
       [](SavedRecordsGame& g) {
         // The gains are written first but are empty, so the item's preamble is expected only at
         // the first bonus use.
         g.user._adv_playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
         g.game_scene.adventure.level_statistics.bonus_uses = {{4, 1.5f}};
       },
       {{"pre BonusStatData", "bonus_uses", "bonus_type"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SavedRecordsGame game(c.balls);
    c.setup(game);
    SavedRecordsTrace trace;
    SavedRecordsWrite(game, &trace);
    for (const std::vector<std::string>& p : c.placements) {
      SCOPED_TRACE(p[0]);
      const size_t at = trace.Find(p[0]);
      // An empty `after` marks a class with no object in this state, so finding its preamble is
      // the failure.
      if (p[1].empty()) {
        EXPECT_EQ(at, std::string::npos);
        continue;
      }
      ASSERT_NE(at, std::string::npos);
      // Later objects of the class rely on the one preamble; a second would shift everything read
      // after it.
      EXPECT_EQ(trace.Count(p[0]), 1u);
      const size_t after = trace.Find(p[1]);
      ASSERT_NE(after, std::string::npos);
      EXPECT_LT(after, at);
      // Searched from past `after`, because a name such as "first" can occur earlier in the file
      // for another container.
      const size_t before = trace.Find(p[2], after + 1);
      ASSERT_NE(before, std::string::npos);
      EXPECT_LT(at, before);
      // Nothing but other preambles and record starts between the preamble and the value
      // it announces.
      for (size_t i = at + 1; i < before; ++i) {
        const std::string& name = trace.events[i].name;
        EXPECT_TRUE(name.rfind("pre ", 0) == 0 || name.rfind("rec ", 0) == 0) << name;
      }
    }
  }
}

// Gives all five levels a field that names its own mode and difficulty, so the one text in the
// trace tells which level the save picked.
TEST_F(SavedRecordsTest, OnlyTheLevelInProgressOfItsModeIsWritten) {
  SavedRecordsGame game;
  game.user._blz_data[2].playing_level_state = CUser::PLAYING_LEVEL_PLAYING;
  for (PlayingLevelData* level : {&game.game_scene.adventure, &game.game_scene.blitz_easy,
                                  &game.game_scene.blitz_normal, &game.game_scene.blitz_hard, &game.game_scene.extras})
    level->game_field = "field of " + std::to_string(level->mode) + "/" + std::to_string(level->difficulty);
  SavedRecordsTrace trace;
  SavedRecordsWrite(game, &trace);
  ASSERT_EQ(trace.Count("game_field"), 1u);
  // Mode 3 and difficulty 2 are those of blitz normal, the one marked as playing above. The trace
  // shows a string in quotes.
  EXPECT_EQ(trace.events[trace.Find("game_field")].text, "\"field of 3/2\"");
}

TEST_F(SavedRecordsTest, ContainersWriteTheirItemVersions) {
  SavedRecordsGame game;
  SavedRecordsPopulate(game);
  game.game_scene.hints_to_show.clear();
  SavedRecordsTrace trace;
  const SavedRecordsBytes bytes = SavedRecordsWrite(game, &trace);
  struct Case {
    const char* field;
    uint32_t item_version;
  };
  // The lists of records store 100 for their items, while the sets of names and numbers and the
  // trophy map store 0.
  const Case cases[] = {{"_media_history", 100}, {"_adv_start_epoch_chips", 100}, {"_solved_puzzles", 0},
                        {"_trophies", 0},        {"now_chip_types", 0},           {"bonus_uses", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const size_t at = trace.Find(c.field);
    ASSERT_NE(at, std::string::npos);
    // The count, then the item version (offsets count from the byte after the signature).
    EXPECT_EQ(SavedRecordsU32(bytes, 4 + trace.events[at].offset + 4), c.item_version);
  }
  // The set of chip types never has a preamble of its own.
  const size_t types = trace.Find("now_chip_types");
  // The event just before the set is the preceding field; a preamble would have come between them.
  EXPECT_EQ(trace.events[types - 1].name, "n_puzzle_chips_evaded");
  // An empty list of hints is one count 0, and ends the file.
  EXPECT_EQ(trace.events.back().name, "hints_to_show");
  // The signature's 4 bytes and the count's 4 reach exactly the end of the file, so an empty list
  // of hints has no item version after its count.
  EXPECT_EQ(trace.events.back().offset + 4 + 4, bytes.size());
  EXPECT_EQ(SavedRecordsU32(bytes, bytes.size() - 4), 0u);
}

// Saves a filled game, reads it into a fresh one and saves again. The single checks name the field
// that broke; the comparison of bytes at the end covers the rest.
TEST_F(SavedRecordsTest, APopulatedStateRoundTripsToTheSameBytes) {
  SavedRecordsGame game;
  SavedRecordsPopulate(game);
  const SavedRecordsBytes first = SavedRecordsWrite(game);

  SavedRecordsGame loaded;
  ASSERT_EQ(SavedRecordsRead(first, loaded), "");
  const CUser& u = loaded.user;
  EXPECT_EQ(u._uuid, SavedRecordsUuid(1));
  EXPECT_EQ(u._play_mode, PLAY_MODE_TIMELESS);
  EXPECT_EQ(u._was_game_elements.size(), 2u);
  EXPECT_EQ(u._blz_data[3].shown_cup, "cup3");
  EXPECT_FLOAT_EQ(u._blz_data[3].time_rate, 1.5f);
  // Checks all the bits of a time that doesn't fit in 32.
  EXPECT_EQ(u._trophies.at("second").time, INT64_C(0x123456789));
  EXPECT_EQ(u._city.constructions.at("mill").upgrade, 2);
  EXPECT_EQ(u._adv_start_epoch_chips.at(1).type, 11);
  ASSERT_EQ(u._adv_start_epoch_user_events.size(), 1u);
  EXPECT_EQ(u._adv_start_epoch_user_events[0].if_times, (std::vector<float>{0.5f, 2.25f}));
  EXPECT_TRUE(u._adv_start_epoch_user_events[0].then_active[4]);
  EXPECT_EQ(u._trophies_send_password, "pw-s3cret");
  EXPECT_EQ(loaded.trophies_submit._sent_logins, game.trophies_submit._sent_logins);
  EXPECT_EQ(loaded.trophy_room._status, 2);
  EXPECT_EQ(loaded.game_scene.blitz_normal.game_field, game.game_scene.blitz_normal.game_field);
  EXPECT_EQ(loaded.game_scene.blitz_normal.level_statistics.lock_statistics.now_chip_types, (std::set<int>{1, 2, 11}));
  EXPECT_FLOAT_EQ(loaded.game_scene.adventure.level_statistics.bonus_uses.at(1).time, 9.25f);
  EXPECT_TRUE(loaded.game_scene.adventure.timer._is_started);
  // Blitz easy was completed and not in progress, so the file holds no level for it.
  EXPECT_TRUE(loaded.game_scene.blitz_easy.game_field.empty());
  EXPECT_EQ(loaded.chips.GetBalls()[1].bt_use_count, 9);
  EXPECT_EQ(loaded.game_scene.hints_to_show, (std::vector<int32_t>{3, 1}));

  // Every saved field is off its default, so equal bytes mean every field came back.
  EXPECT_EQ(SavedRecordsWrite(loaded), first);
  // The values are all in range, so a warning here would mean that a read value was reset.
  EXPECT_TRUE(log->Lines("Warning").empty());
  EXPECT_TRUE(log->Lines("Error").empty());
}

TEST_F(SavedRecordsTest, TheStepsAfterReadingRunForEachRead) {
  SavedRecordsGame game;
  game.trophies_submit._sent_logins = {"ann"};
  game.game_scene.hints_to_show = {4};
  // The player still has the nil identifier, which is what makes the read ask for a new one.
  const SavedRecordsBytes nil_file = SavedRecordsWrite(game);

  SavedRecordsGame loaded;
  // Stopped beforehand, so that finding it running afterwards proves the read started it.
  loaded.user._session_timer.Stop();
  ASSERT_EQ(SavedRecordsRead(nil_file, loaded), "");
  EXPECT_EQ(loaded.user._uuid, loaded.next_uuid);
  EXPECT_TRUE(loaded.user._session_timer.IsRunning());
  EXPECT_EQ(events.session_checks, 1);
  EXPECT_EQ(loaded.previous_scene_id, 0);
  // The city is rebuilt for the player read, after the submit group and before the scene.
  ASSERT_EQ(loaded.city_loads.size(), 1u);
  EXPECT_TRUE(loaded.city_loads[0].for_this_user);
  // One login and no hints at that moment, though the file holds one of each, place the call
  // between the two groups.
  EXPECT_EQ(loaded.city_loads[0].sent_logins, 1u);
  EXPECT_EQ(loaded.city_loads[0].hints, 0u);
  EXPECT_EQ(loaded.game_scene.hints_to_show.size(), 1u);

  // The next save writes the new identifier, and reading it keeps it.
  const SavedRecordsBytes with_id = SavedRecordsWrite(loaded);
  EXPECT_NE(with_id, nil_file);
  SavedRecordsGame again;
  // A different identifier from the first game's, so a wrong replacement would be seen.
  again.next_uuid = SavedRecordsUuid(0x50);
  ASSERT_EQ(SavedRecordsRead(with_id, again), "");
  EXPECT_EQ(again.user._uuid, loaded.next_uuid);
  EXPECT_NE(again.user._uuid, again.next_uuid);

  // Writing runs none of the steps.
  EXPECT_EQ(game.city_loads.size(), 0u);
  // The file was written from this game and its scene id is still the 7 it began with.
  EXPECT_EQ(game.previous_scene_id, 7);
  // Two reads give two checks; the writes in between add none.
  EXPECT_EQ(events.session_checks, 2);
}

TEST_F(SavedRecordsTest, WithoutAnInjectedMakerANilIdentifierBecomesARandomVersion4One) {
  SavedRecordsGame game;
  const SavedRecordsBytes nil_file = SavedRecordsWrite(game);
  boost::uuids::uuid ids[2];
  // Two separate reads of the same file, so that a fixed or repeated identifier would be caught.
  for (boost::uuids::uuid& id : ids) {
    SavedRecordsGame loaded;
    SaveRoot root = loaded.Root();
    // With no maker in the root, the read has to produce the identifier itself.
    root.make_uuid = nullptr;
    save::InputArchive ar(nil_file.data() + 4, nil_file.size() - 4);
    ar("ProfileData", root);
    id = loaded.user._uuid;
    EXPECT_FALSE(id.is_nil());
    EXPECT_EQ(id.version(), boost::uuids::uuid::version_random_number_based);
    EXPECT_EQ(id.variant(), boost::uuids::uuid::variant_rfc_4122);
  }
  // A version 4 identifier has 122 random bits, so two equal ones can't be put down to chance in
  // practice.
  EXPECT_NE(ids[0], ids[1]);
}

TEST_F(SavedRecordsTest, ValuesThatIndexArraysAreCheckedAfterReading) {
  // Offsets in the player's file (signature included): the play mode at 24, the flag with
  // no role right after it, the blitz difficulty after the 28 fields before it.
  SavedRecordsGame game;
  // Not nil, so the read keeps it and the file written back can be compared byte for byte with the
  // input.
  game.user._uuid = SavedRecordsUuid(1);
  const SavedRecordsBytes plain = SavedRecordsWrite(game);
  SavedRecordsTrace trace;
  SavedRecordsWrite(game, &trace);
  // Positions come from the trace and not from fixed numbers; the two checks below then pin the
  // layout: the play mode at 24 takes four bytes, which puts the flag at 28.
  const size_t play_mode = 4 + trace.events[trace.Find("_play_mode")].offset;
  const size_t flag = 4 + trace.events[trace.Find("flag")].offset;
  const size_t difficulty = 4 + trace.events[trace.Find("_blz_difficulty")].offset;
  ASSERT_EQ(play_mode, 24u);
  ASSERT_EQ(flag, 28u);

  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> stored;
    int play_mode, difficulty;
    std::vector<std::string> warnings;
  };
  // A single stored byte is enough for small values, as the plain file's other three bytes are 0:
  // 07 00 00 00 is 7. The -1 needs all four bytes. The values 3 and 2 are the upper ends of the
  // two ranges and must pass without a warning.
  const Case cases[] = {
      {"a blitz difficulty of 7",
       difficulty,
       {7},
       0,
       0,
       {"User: saved blitz difficulty 7 is out of range; reset to 0."}},
      {"a blitz difficulty of -1",
       difficulty,
       {0xFF, 0xFF, 0xFF, 0xFF},
       0,
       0,
       {"User: saved blitz difficulty -1 is out of range; reset to 0."}},
      {"a blitz difficulty of 3", difficulty, {3}, 0, 3, {}},
      {"a play mode of 5", play_mode, {5}, 0, 0, {"User: saved play mode 5 is out of range; reset to 0."}},
      {"a play mode of 2", play_mode, {2}, 2, 0, {}},
      {"the flag with no role set", flag, {1}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavedRecordsBytes bytes = plain;
    std::copy(c.stored.begin(), c.stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    SavedRecordsGame loaded;
    // Drops the lines of earlier cases, since the warnings are compared as a whole list.
    log->Clear();
    ASSERT_EQ(SavedRecordsRead(bytes, loaded), "");
    EXPECT_EQ(loaded.user._play_mode, c.play_mode);
    EXPECT_EQ(loaded.user._blz_difficulty, c.difficulty);
    EXPECT_EQ(log->Lines("Warning"), c.warnings);
    // Nothing else changed: written back, only the checked value may differ.
    SavedRecordsBytes back = SavedRecordsWrite(loaded);
    // Puts the damaged bytes back over the value that the read may have reset. After that, a
    // difference anywhere else is a real change.
    std::copy(c.stored.begin(), c.stored.end(), back.begin() + static_cast<std::ptrdiff_t>(c.at));
    EXPECT_EQ(back, bytes);
  }
}

// Follows one password through three routes: saved without a protector, saved with one, and read
// as plain text while a protector is set.
TEST_F(SavedRecordsTest, ThePasswordPassesTheProtectorOnSaveAndOnceAfterRead) {
  SavedRecordsGame game;
  SavedRecordsPopulate(game);
  {
    SCOPED_TRACE("no protector: the value as it stands");
    SavedRecordsGame loaded;
    ASSERT_EQ(SavedRecordsRead(SavedRecordsWrite(game), loaded), "");
    EXPECT_EQ(loaded.user._trophies_send_password, "pw-s3cret");
  }
  SavedRecordsProtector protector;
  SetPasswordProtector(&protector);
  SavedRecordsTrace trace;
  const SavedRecordsBytes file = SavedRecordsWrite(game, &trace);
  // Each save passes the password through the protector exactly once.
  EXPECT_EQ(protector.protects, 1);
  // The record keeps what it holds; the file holds the protected form.
  EXPECT_EQ(game.user._trophies_send_password, "pw-s3cret");
  const std::string secret = "pw-s3cret";
  EXPECT_EQ(std::search(file.begin(), file.end(), secret.begin(), secret.end()), file.end());
  // The trace gives the length in place of the text: nine characters and the two of the mark.
  EXPECT_EQ(trace.events[trace.Find("_trophies_send_password")].text, "length 11");

  // A plain value read (an older file) is protected once after the read.
  SavedRecordsGame older;
  // Taken out for one save to make a file that holds the plain password, then set again before
  // that file is read.
  SetPasswordProtector(nullptr);
  const SavedRecordsBytes plain_file = SavedRecordsWrite(game);
  SetPasswordProtector(&protector);
  // Restarts the count, so that the 1 below belongs to the read alone.
  protector.protects = 0;
  ASSERT_EQ(SavedRecordsRead(plain_file, older), "");
  EXPECT_EQ(protector.protects, 1);
  EXPECT_EQ(protector.Unprotect(older.user._trophies_send_password), "pw-s3cret");
  // Saving protects the held value again, but it is already marked and comes back unchanged, so
  // the file equals the one written from the plain record.
  EXPECT_EQ(SavedRecordsWrite(older), file);

  // Neither the log nor the trace of the protected save may show the password.
  for (const zant::test::LogEntry& entry : log->Entries()) EXPECT_EQ(entry.text.find(secret), std::string::npos);
  for (const SavedRecordsTrace::Event& event : trace.events) EXPECT_EQ(event.text.find(secret), std::string::npos);
}

// Reads a hand-written event state at several class versions. The fifth action flag is stored from
// version 19 on, so 18 and 19 stand on the two sides of the change.
TEST_F(SavedRecordsTest, AnEventStateFromBeforeTheFifthActionReadsFourFlags) {
  struct Case {
    int version;
    bool fifth_read;
  };
  const Case cases[] = {{18, false}, {19, true}, {100, true}, {120, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // One line per stored value in reading order. The list of times is a count of 1 and then the
    // float, with no item version between them.
    std::string text = "pre 0 " + std::to_string(c.version) +
                       "\nstr \"e1\"\nbool 1\nbool 0\ni32 3\nbool 1\nu32 1\nf32 2.5\nbool 1 x4\n";
    if (c.fifth_read) text += "bool 0\n";
    // A known number right behind the state: one flag too many or too few would shift it, and 77
    // would not come back.
    text += "i32 77\n";
    const SavedRecordsBytes bytes = SavedRecordsPack(text);
    save::InputArchive ar(bytes.data(), bytes.size());
    UserEventStateData state;
    // Set before the read, while the file's fifth flag is 0: it turns false if the flag is read
    // and stays true if not.
    state.then_active[4] = true;
    int32_t after = 0;
    ar("state", state);
    ar("after", after);
    EXPECT_EQ(state.id, "e1");
    EXPECT_EQ(state.if_counter, 3);
    EXPECT_EQ(state.if_times, (std::vector<float>{2.5f}));
    EXPECT_TRUE(state.then_active[3]);
    // Four flags leave the fifth as it was.
    EXPECT_EQ(state.then_active[4], !c.fifth_read);
    EXPECT_EQ(after, 77);
    // Both values together must use up the input exactly.
    EXPECT_EQ(ar.Left(), 0u);
  }
}

TEST_F(SavedRecordsTest, OnlyTheUserEventsPlaceholderReads) {
  SavedRecordsGame game;
  SavedRecordsTrace trace;
  SavedRecordsBytes bytes = SavedRecordsWrite(game, &trace);
  // The position of the placeholder's hint count in the file; the loop changes this number and the
  // four bytes before it, one at a time.
  const size_t hints = 4 + trace.events[trace.Find("ar_hints_count")].offset;
  for (const size_t at : {hints - 4, hints}) {
    SavedRecordsBytes changed = bytes;
    // Sets the low byte of a little-endian number. The read must fail and not skip over contents
    // it has no reader for.
    changed[at] = 1;
    SavedRecordsGame loaded;
    EXPECT_NE(SavedRecordsRead(changed, loaded), "") << at;
  }
}

TEST_F(SavedRecordsTest, AChipsListOfAnotherLengthMisreadsTheFollowingFields) {
  // No count is stored: a depot with one ball fewer reads the second ball's fields as the
  // bonus ball and everything after shifted, so the read must not pass unnoticed as equal.
  SavedRecordsGame game;
  const SavedRecordsBytes bytes = SavedRecordsWrite(game);
  SavedRecordsGame fewer("<Balls><Ball type='1' available='1'/><BonusBall type='11' available='1'/></Balls>");
  const std::string error = SavedRecordsRead(bytes, fewer);
  // Either outcome will do: the shifted read fails, or it ends and the game then writes different
  // bytes.
  EXPECT_TRUE(!error.empty() || SavedRecordsWrite(fewer) != bytes) << error;
}

TEST_F(SavedRecordsTest, CountsAndLengthsAreCheckedWhereThePlayersFileHoldsThem) {
  SavedRecordsGame game;
  SavedRecordsPopulate(game);
  SavedRecordsTrace trace;
  const SavedRecordsBytes bytes = SavedRecordsWrite(game, &trace);
  // Turns a field name into its place in the file. If the name is not in the trace, at() throws
  // and no wrong byte gets changed.
  auto at = [&trace](const char* name) { return 4 + trace.events.at(trace.Find(name)).offset; };
  struct Case {
    const char* field;
    uint32_t stored;
    const char* error;
  };
  // A fixed array has 20 places, so 21 is the smallest count that doesn't fit. For strings and
  // lists the count is far beyond the bytes left in the file and must end as a stream error.
  const Case cases[] = {
      {"_adv_resources", 21, save::kArraySizeTooShort},
      {"_adv_resources", 0xFFFFFFFFu, save::kArraySizeTooShort},
      {"_ext_resource_avails", 21, save::kArraySizeTooShort},
      {"_trophies_send_login", 0x7FFFFFFFu, save::kStreamError},
      {"_media_history", 0xFFFFFFFFu, save::kStreamError},
      {"_adv_start_epoch_user_events", 1u << 28, save::kStreamError},
      {"hints_to_show", 0x40000000u, save::kStreamError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
    SavedRecordsBytes changed = bytes;
    // Stores the count lowest byte first, as the archive does: 21 becomes 15 00 00 00.
    for (int i = 0; i < 4; ++i) changed[at(c.field) + i] = static_cast<uint8_t>(c.stored >> (8 * i));
    SavedRecordsGame loaded;
    EXPECT_EQ(SavedRecordsRead(changed, loaded), c.error);
  }

  // A fixed array stored with 19 elements fills the first 19 and leaves the last as it was.
  SavedRecordsBytes short_array = bytes;
  const size_t count = at("_adv_resources");
  // Changing the low byte is enough to turn the count from 20 into 19.
  short_array[count] = 19;
  // The twentieth element starts after the count's 4 bytes and 19 elements of 4, that is 80 bytes
  // on. Its four bytes are removed so that the fields behind it still line up with the smaller
  // count.
  const auto last = short_array.begin() + static_cast<std::ptrdiff_t>(count + 4 + 19 * 4);
  short_array.erase(last, last + 4);
  SavedRecordsGame loaded;
  // A mark in the place that the shorter array doesn't reach.
  loaded.user._adv_resources[19] = 555;
  ASSERT_EQ(SavedRecordsRead(short_array, loaded), "");
  EXPECT_EQ(loaded.user._adv_resources[18], 118);
  EXPECT_EQ(loaded.user._adv_resources[19], 555);
  // The next array reads correctly, which shows that the reader took 19 elements and not 20.
  EXPECT_EQ(loaded.user._adv_resource_avails[18], true);
}

TEST_F(SavedRecordsTest, EveryTruncationOfANewPlayersFileFailsAsAStreamError) {
  SavedRecordsGame game;
  SavedRecordsPopulate(game);
  const SavedRecordsBytes bytes = SavedRecordsWrite(game);
  // Goes from one byte short down to the bare signature. Stopping at 4 keeps the unsigned size
  // from wrapping and meets what SavedRecordsRead needs. The list of hints at the end is not
  // empty, so even the loss of one byte must be noticed.
  for (size_t size = bytes.size() - 1; size >= 4; --size) {
    const SavedRecordsBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    SavedRecordsGame loaded;
    ASSERT_EQ(SavedRecordsRead(cut, loaded), save::kStreamError) << size;
  }
}

// Damaged players' files read to the end or fail with a known text, never further; what
// does read is written back into a file that reads again.
TEST_F(SavedRecordsTest, MutatedPlayersFilesLoadOrFailCleanly) {
  SavedRecordsGame populated;
  SavedRecordsPopulate(populated);
  const SavedRecordsBytes seeds[] = {zant::test::LoadSaveFixture("new_player.txt"), SavedRecordsWrite(populated)};
  // The failures a damaged file may end in; any other text, such as one from a failed allocation,
  // breaks the test.
  const std::string known[] = {save::kStreamError, save::kArraySizeTooShort, "user events of a later version"};
  uint32_t seed = 49;
  for (const SavedRecordsBytes& file : seeds) {
    // Only the bytes behind the signature are changed, since SavedRecordsRead steps over the
    // signature anyway. The two files get different seeds, 49 and 50.
    zant::test::ByteMutator mutator(std::string(file.begin() + 4, file.end()), seed++);
    for (int i = 0; i < 400; ++i) {
      const std::string body = mutator.Next();
      SavedRecordsBytes mutant = {'Z', 'O', 'L', 'V'};
      mutant.insert(mutant.end(), body.begin(), body.end());
      SavedRecordsGame loaded;
      const std::string error = SavedRecordsRead(mutant, loaded);
      if (!error.empty()) {
        EXPECT_NE(std::find(std::begin(known), std::end(known), error), std::end(known)) << error;
        // A failed read leaves a partly filled game, which is not checked or written.
        continue;
      }
      // Both values index arrays, so whatever the damaged bytes held, the read must have brought
      // them into range.
      EXPECT_GE(loaded.user._blz_difficulty, 0);
      EXPECT_LE(loaded.user._blz_difficulty, 3);
      EXPECT_GE(loaded.user._play_mode, PLAY_MODE_NONE);
      EXPECT_LE(loaded.user._play_mode, PLAY_MODE_TIMELESS);
      SavedRecordsGame again;
      EXPECT_EQ(SavedRecordsRead(SavedRecordsWrite(loaded), again), "") << "mutant " << i;
    }
  }
}

// The fuzz target's entry over the same mutants, scrambled with the harness's key: the
// store's open, the serializer's load, and a loaded player's write-back.
TEST_F(SavedRecordsTest, TheHarnessHoldsOnScrambledMutants) {
  SavedRecordsGame populated;
  SavedRecordsPopulate(populated);
  UserDataScrambleKey key;
  key.word = zant::test::kSavedRecordsHarnessKey;
  // The seeds are scrambled here but opened inside the harness, so both sides must use the same
  // word and tail.
  for (int i = 0; i < 4; ++i) key.tail[i] = zant::test::kSavedRecordsHarnessTail[i];
  const SavedRecordsBytes seeds[] = {zant::test::LoadSaveFixture("new_player.txt"), SavedRecordsWrite(populated)};
  for (const SavedRecordsBytes& seed : seeds) {
    // The seed itself loads, plain and scrambled.
    SavedRecordsBytes scrambled = seed;
    ScrambleUserData(scrambled.data(), scrambled.size(), key);
    EXPECT_EQ(zant::test::CheckPlayersFileInput(seed.data(), seed.size()), "");
    EXPECT_EQ(zant::test::CheckPlayersFileInput(scrambled.data(), scrambled.size()), "");
    // The whole scrambled image is changed, signature included, so some mutants may already be
    // turned away when the container is opened; the harness counts that as a pass.
    zant::test::ByteMutator mutator(std::string(scrambled.begin(), scrambled.end()), 4949);
    for (int i = 0; i < 300; ++i) {
      const std::string mutant = mutator.Next();
      EXPECT_EQ(zant::test::CheckPlayersFileInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()), "")
          << "mutant " << i;
    }
  }
  // The log has gathered the lines of all the mutants. Other kinds of entry are let through, but
  // an error must be one of the three known load failures.
  for (const zant::test::LogEntry& entry : log->Entries()) {
    if (entry.kind != "Error") continue;
    EXPECT_TRUE(entry.text == "CUserProfiles: profile load failure - stream error" ||
                entry.text == "CUserProfiles: profile load failure - array size too short" ||
                entry.text == "CUserProfiles: profile load failure - user events of a later version")
        << entry.text;
  }
}

TEST_F(SavedRecordsTest, TheFuzzSeedsAreTheGoldenFileAndLoad) {
  const auto seeds = zant::test::PlayersFileSeeds();
  ASSERT_EQ(seeds.size(), 4u);
  // Ties the harness's own game to the hand-written file: if either changes alone, the fuzz target
  // would no longer start from the checked format.
  EXPECT_EQ(seeds[0].second, zant::test::LoadSaveFixture("new_player.txt"));
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.first);
    EXPECT_EQ(zant::test::CheckPlayersFileInput(seed.second.data(), seed.second.size()), "");
  }
  // The plain seeds come first and their scrambled forms after them in the same order, so 2 is
  // made from 0 and must differ from it.
  EXPECT_NE(seeds[2].second, seeds[0].second);
  // The harness also returns an empty string for input it refuses, so the absence of logged errors
  // is what shows that no seed failed in loading.
  EXPECT_TRUE(log->Lines("Error").empty());
}

}  // namespace
