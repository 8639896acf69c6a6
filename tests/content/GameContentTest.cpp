// The shipped game content: game_settings.xml loads through the real depots without a
// warning, every level it lists exists with its exact name and is loadable, the content
// keeps the game content rules, and every level file is what its board makes. The rules
// themselves are shown to fire on small fixtures, one breach each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ContentSource.h"
#include "GameContentCheck.h"
#include "GameContentRules.h"
#include "GameDataCommands.h"
#include "HeadlessToolKernel.h"
#include "LevelBoard.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_field_objects.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/game_data_mode.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/game_scene_state.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/shop/epochs_depot.h"
#include "support/ExactName.h"
#include "support/FakeLocale.h"
#include "support/TempFolder.h"
#include "systems/engine.h"
#include "tests/support/BuildTreePath.h"
#include "user/archive/archive_error.h"
#include "user/archive/input_archive.h"
#include "user/hiscores.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;

// Neither folder path ends in a slash, so code that joins a file name adds the "/" itself. Level
// paths elsewhere are relative to kGameData, for example "L/a.xml".
const std::string kGameData = zant::test::InBuildTree(ZANT_DATA_DIR);
const std::string kBoards = zant::test::InBuildTree(ZANT_BOARDS_DIR);

// Reads in binary mode, so no newline translation happens and the byte comparison of level files
// and the archive fixture see what is on disk. A file that cannot be opened gives an empty string,
// the same as an empty file, and RootOf turns that into an invalid node.
std::string ReadDiskFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The root element of a text, or invalid for an empty one.
CXmlNode RootOf(const std::string& text) {
  // Empty text is how ReadDiskFile reports a missing file, so it must become an invalid node here
  // instead of reaching the parser.
  if (text.empty()) return CXmlNode();
  // With true the first argument is the XML text itself; the chip kinds test passes false together
  // with a file name. The "*" takes the root whatever it is called, which lets one helper serve
  // GameSettings, Level, Balls and Epochs. Callers go on using the node after this local document
  // pointer is gone.
  const xml_file_ptr document(new CXmlFile(text, true));
  return document->GetNode("*");
}

// A level of the shipped content, only under its exact name.
CXmlNode OpenShippedLevel(const std::string& path) {
  // The name is compared before the file is read, because a file system that ignores case would
  // open "l/A.xml" for "L/a.xml" and hide the mismatch. A wrong name comes back as an invalid
  // node, which the rules read as a missing file.
  if (!zant::test::ExistsWithExactName(kGameData, path)) return CXmlNode();
  return RootOf(ReadDiskFile(kGameData + "/" + path));
}

// One started kernel serves the whole suite, while gtest builds a new fixture object, and so
// parses the settings again, for each test. The depots are reached through global getters, so a
// test that creates one also destroys it before the next test starts. The kernel's problem list is
// shared too, which is why tests that look for warnings compare against its length at their start.
class GameContentTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    kernel = std::make_unique<tools::HeadlessToolKernel>("game-content");
    std::string error;
    // Start fills error with its reason, which becomes the failure message. ASSERT is allowed here
    // because the function returns void.
    ASSERT_TRUE(kernel->Start(kGameData, error)) << error;
  }
  // Resetting here ends the kernel while the test program is still running, instead of leaving it
  // to the destruction of static objects, whose order across source files is not fixed.
  static void TearDownTestSuite() { kernel.reset(); }

  static std::unique_ptr<tools::HeadlessToolKernel> kernel;
  // Parsed straight from disk, apart from the depots, so the list of levels a test walks does not
  // depend on the loader that is being tested.
  CXmlNode settings = RootOf(ReadDiskFile(kGameData + "/Settings/Scenes/Game/game_settings.xml"));
};
std::unique_ptr<tools::HeadlessToolKernel> GameContentTest::kernel;

TEST_F(GameContentTest, TheSettingsLoadThroughTheDepotsWithoutAWarning) {
  // The list may already hold messages from earlier tests on the shared kernel. Entries from this
  // index on belong to this test.
  const size_t before = kernel->Problems().size();
  gamedata::CreateSettingsDepots();
  ASSERT_NE(GetCommonDepot(), nullptr);
  // The same 48 is expected of each level's cell width and of the selection sprite's size further
  // down, so a change of cell size has to be carried through all three.
  EXPECT_EQ(GetCommonDepot()->cell_w, 48.0f);
  EXPECT_GT(GetCommonDepot()->GetLevelCount(GAME_MODE_ADVENTURE), 0u);
  // Destroyed before the problems are read, so a warning raised while tearing down counts as well.
  gamedata::DestroySettingsDepots();
  // A named copy is needed because begin() and end() below must come from the same vector.
  const std::vector<std::string> problems = kernel->Problems();
  // The new tail is compared with an empty list, not its length with zero, so a failure prints the
  // messages. With before at 2 and three messages now, the tail holds the third one and the test
  // shows its text.
  EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
            std::vector<std::string>());
}

TEST_F(GameContentTest, TheBonusesAndTheFieldSettingsLoadWithoutAWarning) {
  const size_t before = kernel->Problems().size();
  CreateBonusDepot();
  ASSERT_NE(GetBonusDepot(), nullptr);
  EXPECT_GT(GetBonusDepot()->GetChipFlight().trail.step_length, 0.0f);
  EXPECT_TRUE(GetBonusDepot()->GetChipFlight().movement.IsValid());
  DestroyBonusDepot();
  // The field settings belong to the class and not to a field object, so values from an earlier
  // load could still be there. The reset makes the checks below see what this load set, and the
  // second reset keeps the shipped values from reaching later tests.
  CGameField::ResetSettingsForTest();
  CGameField::LoadSettings(settings.GetChild("Common"));
  const FieldSettings& field = CGameField::Settings();
  EXPECT_GT(field.hide_mode.hide_time_ms, 0);
  EXPECT_EQ(field.fall_sounds.size(), 3u);
  // Ten aliases give one picture for each decimal digit, which is what a flying score needs to
  // show any number.
  for (const ScoreFlyingCompoundDesc& block : field.flying_numbers) EXPECT_EQ(block.digit_aliases.size(), 10u);
  EXPECT_EQ(field.no_moves.delay_ms, 1000);
  CGameField::ResetSettingsForTest();
  const std::vector<std::string> problems = kernel->Problems();
  EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
            std::vector<std::string>());
}

TEST_F(GameContentTest, EveryListedLevelExistsWithItsExactNameAndLoads) {
  std::vector<std::string> files = gamedata::ListedLevelFiles(settings);
  // The empty level is not taken from the settings list but named by a constant in the code, so it
  // is added by hand to get the same checks.
  files.push_back(kEmptyLevelFile);
  // Guards the loop below: with an empty list it would check nothing and still pass.
  ASSERT_GT(files.size(), 10u);
  // The chip and settings depots are created before the first level and outlive each level depot.
  // They are taken down in the opposite order at the end.
  CreateChipsDepot();
  gamedata::CreateSettingsDepots();
  for (const std::string& file : files) {
    ASSERT_TRUE(zant::test::ExistsWithExactName(kGameData, file)) << file;
    std::string reason;
    // The text is parsed and checked before a depot is built from it. ParseLevelText yields a null
    // pointer and a reason for text it refuses, so the ASSERT must come before the document is
    // dereferenced.
    const xml_file_ptr document = ParseLevelText(ReadDiskFile(kGameData + "/" + file), reason);
    ASSERT_TRUE(document) << file << ": " << reason;
    EXPECT_TRUE(CheckLevelDocument(document->GetNode("Level"), reason)) << file << ": " << reason;
    // GetLevelDepot gives access to one current level, so the depot is destroyed within the same
    // pass before the next file takes its place.
    CreateLevelDepot(document->GetNode("Level"));
    EXPECT_EQ(GetLevelDepot()->_cell_width, 48.0f);
    DestroyLevelDepot();
  }
  gamedata::DestroySettingsDepots();
  DestroyChipsDepot();
}

TEST_F(GameContentTest, TheChipKindsLoadWithoutAWarningAndEveryLevelKnowsItsKinds) {
  const size_t before = kernel->Problems().size();
  CreateChipsDepot();
  ASSERT_NE(GetChipsDepot(), nullptr);
  // The counts 5 and 4 are tied to the players' files: the test of player_shipped_balls.dat reads
  // one chips record per entry of these two lists. Changing a number here alone does not make old
  // files readable.
  EXPECT_EQ(GetChipsDepot()->GetBalls().size(), 5u);
  EXPECT_EQ(GetChipsDepot()->GetBonusBalls().size(), 4u);
  EXPECT_TRUE(GetChipsDepot()->IsChest(32));
  gamedata::CreateSettingsDepots();
  std::vector<std::string> files = gamedata::ListedLevelFiles(settings);
  files.push_back(kEmptyLevelFile);
  // The loop has no expectation of its own. Level depots are built while the chip kinds are
  // loaded, and a complaint about a level lands in the problem list that is compared at the end.
  // Files are opened by name here, through CXmlFile, and not from text as in the test above.
  for (const std::string& file : files) {
    const xml_file_ptr document(new CXmlFile(file.c_str(), false));
    CreateLevelDepot(document->GetNode("Level"));
    DestroyLevelDepot();
  }
  gamedata::DestroySettingsDepots();
  DestroyChipsDepot();
  const std::vector<std::string> problems = kernel->Problems();
  EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
            std::vector<std::string>());
}

// The four field-object files through their depots: no warning, every chip kind with the
// looks a created chip needs, and the looks the levels and the field ask for.
TEST_F(GameContentTest, TheFieldObjectsLooksLoadThroughTheirDepotsWithoutAWarning) {
  const size_t before = kernel->Problems().size();
  CreateFieldBallsDepot(kFieldBallsFile);
  CreateFieldTilesDepot(kFieldTilesFile);
  CreateFieldLocksDepot(kFieldLocksFile);
  CreateFieldFreezesDepot(kFieldFreezesFile);
  // The four look depots come first and the chip kinds after them; the teardown below runs in
  // exactly the reverse order.
  CreateChipsDepot();
  ASSERT_NE(GetFieldBallsDepot(), nullptr);
  ASSERT_NE(GetChipsDepot(), nullptr);
  // The fourteen chip types the game ships. Each must be known to the chips depot and have looks
  // in the balls depot, and the size comparison after the loop catches the opposite case, a look
  // for a type that is not in this list.
  const std::vector<int> chip_types = {1, 2, 3, 4, 5, 11, 12, 13, 14, 20, 21, 30, 31, 32};
  for (const int type : chip_types) {
    EXPECT_NE(GetChipsDepot()->FindChip(type), nullptr) << type;
    for (const FieldObjectState state : {DEFAULT, CREATE, DEAD, FLIGHT, STOP, SELECT})
      EXPECT_TRUE(GetFieldBallsDepot()->GetState(type, state).defined) << type << " " << state;
    // The selected look adds a frame as a second sprite, one cell in size, on top of the chip's
    // own sprite.
    const FieldObjectStateDesc& select = GetFieldBallsDepot()->GetState(type, SELECT);
    EXPECT_EQ(select.sprite_2, "field_selection") << type;
    EXPECT_EQ(select.size, core::vec2(48, 48)) << type;
    // Selecting keeps the chip's own sprite running.
    EXPECT_EQ(select.sprite_differs & (1u << DEFAULT), 0u) << type;
    // The masks carry one bit per state, at the position of the state's number. For DEFAULT the
    // bit is clear in sprite_differs and set in sprite_2_differs, so going from DEFAULT to SELECT
    // changes the second sprite and leaves the first alone.
    EXPECT_NE(select.sprite_2_differs & (1u << DEFAULT), 0u) << type;
  }
  EXPECT_EQ(GetFieldBallsDepot()->GetTypes().size(), chip_types.size());
  // Types 1 and 2 are the tiles that lie on the field, and they alone are also asked for LIGHTWAVE
  // and GLOW below. Types 10 and 11 need just a DEFAULT look; the level fixture names 10 as the
  // tile of a puzzle.
  for (const int type : {1, 2, 10, 11}) EXPECT_TRUE(GetFieldTilesDepot()->GetState(type, DEFAULT).defined) << type;
  for (const int type : {1, 2})
    for (const FieldObjectState state : {LIGHTWAVE, GLOW})
      EXPECT_TRUE(GetFieldTilesDepot()->GetState(type, state).defined) << type << " " << state;
  for (const int type : {1, 2})
    for (const FieldObjectState state : {DEFAULT, EXPLOSION})
      EXPECT_TRUE(GetFieldLocksDepot()->GetState(type, state).defined) << type << " " << state;
  // Freeze types start at 0, unlike the lock types above, which start at 1.
  for (const int type : {0, 1, 2})
    for (const FieldObjectState state : {DEFAULT, EXPLOSION})
      EXPECT_TRUE(GetFieldFreezesDepot()->GetState(type, state).defined) << type << " " << state;
  DestroyChipsDepot();
  DestroyFieldFreezesDepot();
  DestroyFieldLocksDepot();
  DestroyFieldTilesDepot();
  DestroyFieldBallsDepot();
  const std::vector<std::string> problems = kernel->Problems();
  EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
            std::vector<std::string>());
}

TEST_F(GameContentTest, TheContentChecksWalkCreatesEveryGameDepotWithoutAWarning) {
  const size_t before = kernel->Problems().size();
  // The call creates the depots and destroys them again by itself. The null getters after it show
  // for four of them that nothing was left behind, which matters because a leftover depot would
  // reach the next test.
  content::CreateEveryGameDepot();
  EXPECT_EQ(GetChipsDepot(), nullptr);  // each destroyed again
  EXPECT_EQ(GetCommonDepot(), nullptr);
  EXPECT_EQ(GetFieldBallsDepot(), nullptr);
  EXPECT_EQ(GetFieldFreezesDepot(), nullptr);
  const std::vector<std::string> problems = kernel->Problems();
  EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
            std::vector<std::string>());
}

// The shop's catalogue as the game opens it: no warning, and the shape the shop and the
// tourney build on.
TEST_F(GameContentTest, TheEpochsLoadWithoutAWarning) {
  const size_t before = kernel->Problems().size();
  CreateEpochsDepot(kEpochsFile);
  ASSERT_NE(GetEpochsDepot(), nullptr);
  const CEpochsDepot& depot = *GetEpochsDepot();
  // Two or three epochs are accepted, and each has to offer exactly four constructions. The rule
  // fixture further down is built in the same shape, two epochs with four slots.
  EXPECT_GE(depot.GetEpochCount(), 2u);
  EXPECT_LE(depot.GetEpochCount(), 3u);
  for (unsigned e = 0; e < depot.GetEpochCount(); ++e) {
    EXPECT_EQ(depot.GetEpoch(e).constructions.size(), 4u) << e;
    EXPECT_GE(depot.GetEpoch(e).background, 0) << e;
  }
  EXPECT_GT(depot.GetFinalConstructionCount(), 0u);
  EXPECT_EQ(depot.GetConstructionGroup("tourney_statue_01"), CONSTRUCTION_GROUP_MODE);
  EXPECT_GT(depot.GetBlitzConstructionCount(), 0u);
  EXPECT_GT(depot.GetResourceStringCount(), 0u);
  DestroyEpochsDepot();
  const std::vector<std::string> problems = kernel->Problems();
  EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
            std::vector<std::string>());
}

// The user events as the game loads them: every event of the file kept, no warning, and
// no word the loader does not know.
TEST_F(GameContentTest, TheUserEventsLoadWithoutAWarning) {
  const size_t before = kernel->Problems().size();
  CreateUserEventDepot();
  ASSERT_NE(GetUserEventDepot(), nullptr);
  const CUserEventDepot& depot = *GetUserEventDepot();
  const std::string text = ReadDiskFile(kGameData + "/Settings/user_events.xml");
  size_t elements = 0;
  // Counting the opening tags in the raw text gives a number that does not come from the loader,
  // so an event the loader drops makes the sizes differ. The space after the name matters:
  // "<UserEvents><UserEvent id" counts as one, because the outer tag has an "s" there. Searching
  // on from at + 1 steps past the match just counted.
  for (size_t at = text.find("<UserEvent "); at != std::string::npos; at = text.find("<UserEvent ", at + 1)) ++elements;
  EXPECT_GT(elements, 0u);
  EXPECT_EQ(depot.GetEvents().size(), elements);
  EXPECT_EQ(depot.GetEventIds().size(), elements);
  EXPECT_FALSE(depot.GetTrophies().empty());
  for (const UserEventData& event : depot.GetEvents()) {
    for (const UserEventAction& action : event.then) {
      // These two actions point at a hint or a tutorial by number, and 0 is not accepted as one.
      // Other action types may leave id at 0, so they are not checked.
      if (action.type == THEN_SHOW_HINT || action.type == THEN_SHOW_TUTORIAL) {
        EXPECT_NE(action.id, 0) << event.id;
      }
    }
  }
  DestroyUserEventDepot();
  const std::vector<std::string> problems = kernel->Problems();
  EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
            std::vector<std::string>());
}

TEST_F(GameContentTest, TheContentKeepsEveryRule) {
  for (const gamedata::GameContentRule& rule : gamedata::GameContentRules()) {
    std::vector<std::string> problems;
    // A rule gets the parsed settings, a function that opens other files by path, and a list to
    // which it adds its breaches. The opener serves more than levels: rules also ask it for files
    // such as bonuses.xml. A fresh list per rule lets the failure message name the rule that
    // complained.
    rule.check(settings, &OpenShippedLevel, problems);
    EXPECT_EQ(problems, std::vector<std::string>()) << rule.name;
  }
}

TEST_F(GameContentTest, EveryLevelFileIsWhatItsBoardMakes) {
  int boards = 0;
  // The walk starts from the boards: each .txt is turned into level text in memory and compared
  // byte for byte with the shipped file. An edit made in the .xml alone therefore fails here; the
  // change belongs in the board, from which the level is written again.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kBoards)) {
    if (entry.path().extension() != ".txt") continue;
    ++boards;
    const std::string relative = std::filesystem::relative(entry.path(), kBoards).replace_extension(".xml").string();
    LevelData data;
    std::string error;
    ASSERT_TRUE(gamedata::ParseLevelBoard(ReadDiskFile(entry.path().string()), data, error))
        << relative << ": " << error;
    EXPECT_EQ(ReadDiskFile(kGameData + "/" + relative), WriteLevelText(data)) << relative;
  }
  // Keeps the test from passing when the folder holds few or no boards.
  EXPECT_GT(boards, 10);
}

// A small content that keeps every rule; each row breaks one rule with one change.
const char* const kRuleSettings =
    "<GameSettings>"
    "<Adventure><Levels folder='L'><Level id='1' file='a.xml'/></Levels></Adventure>"
    "<Blitz><Levels folder='L' cycled='1'><Level id='1' file='a.xml'/></Levels><Difficulty>"
    "<Easy start_time='60' max_time='90' slow_time='5' slow_time_coeff='2'/>"
    "<Normal start_time='50' max_time='80'/><Hard start_time='40' max_time='70'/></Difficulty>"
    "<Cups><Cup id='cup_01'/></Cups></Blitz>"
    "<Tourney><Levels><Level id='1' button_id='TOURNEY_LEVEL_0_00' adv_level='1' page='1' page_level='1'"
    " ace_time='10' gold_time='20' silver_time='30' bronze_time='40'/></Levels>"
    "<AutoHiscores><Bot name='Bot'><Page gold='1'/></Bot></AutoHiscores></Tourney>"
    "<Extras><Levels folder='L'><Level id='1' file='a.xml'/></Levels></Extras>"
    "<Common><ChipsHideMode hide_time='0.3' show_time='0.2'/>"
    "<BounceEffect height='6' time='0.12' flattening_time='0.1'/></Common>"
    "</GameSettings>";
// Similar elements carry different numbers on purpose, because Replaced changes the first match:
// step_length is 10 in one tail and 12 in the other, total_kills is 10 for Lightning and 8 for
// LastChance, and puzzle_kills is 1 and 0. Making two of them equal would send a row's change to
// the wrong element.
const char* const kRuleBonuses =
    "<Bonuses><Common selected_bonus_to_cursor_speed='500'>"
    "<BonusChipFlight mid_point_k='3 5'><Tail step_length='10'/></BonusChipFlight>"
    "<BonusUnselectFlight><Movement duration='0.5' short_distance_speed='600'/><Tail step_length='12'/>"
    "</BonusUnselectFlight></Common>"
    "<Bomb><Shape><Cell dx='1' dy='0' power='1'/><Cell dx='0' dy='0' power='2'/></Shape></Bomb>"
    "<Chariot><Emitters left_emitter='wheel'/></Chariot><Time freeze_time='10'/>"
    "<Lightning total_kills='10' puzzle_kills='1'/><LastChance total_kills='8' puzzle_kills='0'>"
    "<Shape><Cell dx='-1' dy='0' power='1'/><Cell dx='0' dy='0' power='1'/></Shape></LastChance>"
    "<Phoenix stage_delay='0.3'/></Bonuses>";
// One text stands both for L/a.xml and for the empty level. Its numbers fit the settings fixture:
// the play time of 90 lies above the bronze time of 40, and the single puzzle tile has
// puzzle_count 1. The first ball has no type and the second has type 3, which gives rows one of
// each to change.
const char* const kRuleLevel =
    "<Level><Settings play_time='90'/><Puzzles><Puzzle tile='10'/></Puzzles><Field width='3' height='3'>"
    "<Cell x='0' y='0'><Tile type='1' puzzle_count='1'/><Ball active='1'/></Cell>"
    "<Cell x='1' y='0'><Tile type='2'/><Ball active='1' type='3'/></Cell></Field></Level>";

// Changes the first occurrence and leaves later ones as they are. A text that is not found fails
// the test, so a row cannot go stale unnoticed when a fixture is edited; the text then comes back
// unchanged. EXPECT is used because ASSERT cannot return from a function with a result.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Runs each row against the full list of rules, not just the one it names. That proves two things
// at once: the named rule notices the breach, and no other rule reports it too. A new rule is
// therefore tested against the existing rows as soon as it joins the list, and a new row must be a
// change that one rule alone objects to.
TEST(GameContentRulesTest, EachRuleFiresOnItsBreach) {
  struct Case {
    // Must equal the rule's name letter for letter, since the result is matched by comparing the
    // two strings.
    const char* rule;
    const char* in_settings;  // or in the level when settings_change is false
    const char* becomes;
    bool settings_change;
    bool bonuses_change = false;  // the change is in bonuses.xml
  };
  // Several rows sit just past a limit: a Hard maximum of 30 under its start of 40, silver at 45
  // behind bronze at 40, a play time of 35 below bronze at 40, a flattening of 0.3 against a
  // bounce of 0.12. The "nan" row is there because comparisons such as NaN <= 0 are false, so a
  // plain range test would let it pass. Search texts are long where a short one would match
  // earlier: "cycled='1'><Level id='1'" reaches the Blitz level and not the Adventure one.
  const Case cases[] = {
      {"blitz times", "<Normal start_time='50' max_time='80'/>", "<Normal max_time='80'/>", true},
      {"blitz times", "<Hard start_time='40' max_time='70'/>", "<Hard start_time='40' max_time='30'/>", true},
      {"blitz slow start", "slow_time_coeff='2'", "slow_time_coeff='0'", true},
      {"blitz heat", "<Hard start_time='40' max_time='70'/>",
       "<Hard start_time='40' max_time='70'><SuperMode activation_complete_moves='0'/></Hard>", true},
      {"tourney bots", "<Bot name='Bot'><Page gold='1'/></Bot>", "", true},
      {"tourney bots", "<Page gold='1'/>", "", true},
      {"tourney times", "silver_time='30'", "silver_time='45'", true},
      {"tourney times", "<Settings play_time='90'/>", "<Settings play_time='35'/>", false},
      {"tourney buttons", "TOURNEY_LEVEL_0_00", "TOURNEY_LEVEL_1_00", true},
      {"cup ids", "cup_01", "cup_1", true},
      {"extras levels", "<Extras><Levels folder='L'><Level id='1' file='a.xml'/>", "<Extras><Levels>", true},
      {"empty level", "<Field width='3' height='3'>", "<Field width='2' height='3'>", false},
      {"active cells have tiles", "<Tile type='2'/>", "", false},
      {"puzzle layers", "puzzle_count='1'", "puzzle_count='0'", false},
      {"puzzle layers", "puzzle_count='1'", "puzzle_count='2'", false},
      {"level ids", "cycled='1'><Level id='1'", "cycled='1'><Level", true},
      {"booleans", "cycled='1'", "cycled='True'", true},
      {"booleans", "<Ball active='1'/>", "<Ball active='1' generator='yes'/>", false},
      {"hide times", "hide_time='0.3'", "hide_time='0'", true},
      {"hide times", " show_time='0.2'", "", true},
      {"trail step", "<Tail step_length='12'/>", "<Tail/>", false, true},
      {"divisors", "mid_point_k='3 5'", "mid_point_k='3 0'", false, true},
      {"divisors", "selected_bonus_to_cursor_speed='500'", "selected_bonus_to_cursor_speed='0'", false, true},
      {"freeze time", "<Time freeze_time='10'/>", "<Time/>", false, true},
      {"unselect movement", "duration='0.5'", "duration='0'", false, true},
      {"unselect movement", " short_distance_speed='600'", "", false, true},
      {"chariot emitter", "left_emitter='wheel'", "right_emitter='wheel'", false, true},
      {"bomb centre", "<Cell dx='0' dy='0' power='2'/>", "<Cell dx='0' dy='1' power='2'/>", false, true},
      {"bomb centre", "<Cell dx='0' dy='0' power='2'/>", "<Cell dx='0' dy='0' power='0'/>", false, true},
      {"strike counts", "puzzle_kills='1'", "puzzle_kills='-3'", false, true},
      {"strike counts", "total_kills='8'", "total_kills='-1'", false, true},
      {"strike counts", "puzzle_kills='0'", "puzzle_kills='-2'", false, true},
      {"last chance centre", "<Cell dx='0' dy='0' power='1'/></Shape></LastChance>",
       "<Cell dx='0' dy='1' power='1'/></Shape></LastChance>", false, true},
      {"last chance centre", "<Cell dx='0' dy='0' power='1'/></Shape></LastChance>",
       "<Cell dx='0' dy='0' power='0'/></Shape></LastChance>", false, true},
      {"phoenix stage delay", "<Phoenix stage_delay='0.3'/>", "<Phoenix/>", false, true},
      {"phoenix stage delay", "stage_delay='0.3'", "stage_delay='0'", false, true},
      {"bounce time", "flattening_time='0.1'", "flattening_time='0.3'", true},
      {"bounce time", "<BounceEffect height='6' time='0.12' flattening_time='0.1'/>", "", true},
      {"bounce time", "time='0.12'", "time='nan'", true},
  };
  for (const Case& c : cases) {
    // With both flags false the change goes into the level, so a row for bonuses.xml has to set
    // the first flag to false and the second to true.
    const bool level_change = !c.settings_change && !c.bonuses_change;
    const std::string settings_text =
        c.settings_change ? Replaced(kRuleSettings, c.in_settings, c.becomes) : kRuleSettings;
    const std::string level_text = level_change ? Replaced(kRuleLevel, c.in_settings, c.becomes) : kRuleLevel;
    const std::string bonuses_text = c.bonuses_change ? Replaced(kRuleBonuses, c.in_settings, c.becomes) : kRuleBonuses;
    const CXmlNode settings = RootOf(settings_text);
    // Plays the part of the file system for one row. Paths it does not know, such as the chip
    // kinds, the look files and the epochs, give an invalid node, and the rules about those files
    // must then stay silent. It captures the row's texts by reference, so it must not be kept
    // beyond this pass of the loop.
    const gamedata::LevelOpener open = [&](const std::string& path) {
      if (path == "Settings/Scenes/Game/bonuses.xml") return RootOf(bonuses_text);
      return path == "L/a.xml" || path == kEmptyLevelFile ? RootOf(level_text) : CXmlNode();
    };
    // The unchanged fixture keeps every rule, the changed one breaks exactly the row's.
    for (const gamedata::GameContentRule& rule : gamedata::GameContentRules()) {
      // Two separate lists, so that a complaint about the unchanged fixture cannot be taken for
      // the effect of the row's change.
      std::vector<std::string> clean, broken;
      rule.check(
          RootOf(kRuleSettings),
          [&](const std::string& path) {
            if (path == "Settings/Scenes/Game/bonuses.xml") return RootOf(kRuleBonuses);
            return path == "L/a.xml" || path == kEmptyLevelFile ? RootOf(kRuleLevel) : CXmlNode();
          },
          clean);
      EXPECT_EQ(clean, std::vector<std::string>()) << rule.name;
      rule.check(settings, open, broken);
      // Both sides are booleans: "this rule complained" must equal "this is the row's rule". The
      // test fails when the named rule is silent and also when another one speaks up. broken[0] is
      // read only after the list is known to hold something.
      EXPECT_EQ(!broken.empty(), std::string(rule.name) == c.rule)
          << c.rule << " / " << rule.name << ": " << (broken.empty() ? "" : broken[0]);
    }
  }
}

// The chip rules on a fixture with chip kinds: each row breaks one rule with one change
// in the settings, the level or game_balls.xml.
TEST(GameContentRulesTest, EachChipRuleFiresOnItsBreach) {
  // The shared fixture is extended here with a prize for long matches, and below with a list of
  // ball types, through Replaced, so everything else stays as in the test above. This fixture does
  // supply a chip kinds file, which brings the rules that depend on it into play.
  const std::string settings_base = Replaced(kRuleSettings, "<Adventure>",
                                             "<Adventure><LongMatchPrizes><Prize match_size='5' prize_ball_type='30'/>"
                                             "</LongMatchPrizes>");
  const std::string level_base =
      Replaced(kRuleLevel, "<Settings play_time='90'/>", "<Settings play_time='90' use_ball_types='1, 3'/>");
  const std::string balls_base =
      "<Balls><Ball type='1'/><Ball type='3'/><BonusBall type='11'/><PuzzleBall type='20'/>"
      "<MultiBall type='21'/><PrizeBall type='30'/></Balls>";
  struct Case {
    const char* rule;
    char file;  // s settings, l level, b game_balls.xml
    const char* from;
    const char* to;
  };
  // The prize rows break one rule from two sides: type 3 exists but is a plain Ball, and turning
  // PrizeBall 30 into a Ball leaves the prize pointing at the wrong kind. Type 99 is in no list.
  // "3, 3" has two entries but one distinct kind, and allow_ball_types='1' narrows the choice to
  // one, so both fall short of two chip types.
  const Case cases[] = {
      {"chip types", 'b', "<BonusBall type='11'/>", "<BonusBall type='0'/>"},
      {"chip types", 'b', "<PuzzleBall type='20'/>", "<PuzzleBall/>"},
      {"level types", 'l', "use_ball_types='1, 3'", "use_ball_types='1, 99'"},
      {"level types", 'l', "<Ball active='1' type='3'/>", "<Ball active='1' type='99'/>"},
      {"level types", 's', "prize_ball_type='30'", "prize_ball_type='3'"},
      {"level types", 'b', "<PrizeBall type='30'/>", "<Ball type='30'/>"},
      {"frozen chips", 'l', "<Ball active='1' type='3'/>", "<Ball active='1' type='3' freeze='1'/>"},
      {"two chip types", 'l', "use_ball_types='1, 3'", "use_ball_types='3, 3'"},
      {"two chip types", 'l', "play_time='90' use", "play_time='90' allow_ball_types='1' use"},
  };
  // Runs one rule on three texts and returns its complaints. The texts are parsed again on each
  // call, so no rule sees what another did. bonuses.xml and the look files are not served here and
  // read as missing.
  const auto run = [](const std::string& settings_text, const std::string& level_text, const std::string& balls_text,
                      const gamedata::GameContentRule& rule) {
    std::vector<std::string> problems;
    rule.check(
        RootOf(settings_text),
        [&](const std::string& path) {
          if (path == gamedata::kChipKindsFile) return RootOf(balls_text);
          return path == "L/a.xml" || path == kEmptyLevelFile ? RootOf(level_text) : CXmlNode();
        },
        problems);
    return problems;
  };
  // The unchanged fixture is checked once, ahead of the rows. If it breaks a rule itself, the
  // failures of the rows below say little, so look at this one first.
  for (const gamedata::GameContentRule& rule : gamedata::GameContentRules())
    EXPECT_EQ(run(settings_base, level_base, balls_base, rule), std::vector<std::string>()) << rule.name;
  for (const Case& c : cases) {
    // Exactly one of the three texts differs from its base, chosen by the letter in the row. A
    // letter other than s, l or b would change nothing, and the row would fail because its rule
    // finds no breach.
    const std::string settings_text = c.file == 's' ? Replaced(settings_base, c.from, c.to) : settings_base;
    const std::string level_text = c.file == 'l' ? Replaced(level_base, c.from, c.to) : level_base;
    const std::string balls_text = c.file == 'b' ? Replaced(balls_base, c.from, c.to) : balls_base;
    for (const gamedata::GameContentRule& rule : gamedata::GameContentRules()) {
      const std::vector<std::string> broken = run(settings_text, level_text, balls_text, rule);
      EXPECT_EQ(!broken.empty(), std::string(rule.name) == c.rule)
          << c.rule << " / " << rule.name << ": " << (broken.empty() ? "" : broken[0]);
    }
  }
}

// The field objects' rules on a fixture with the four look files: each row breaks one rule
// with one change in the settings, the level or one of the files.
TEST(GameContentRulesTest, EachFieldLooksRuleFiresOnItsBreach) {
  // The fill tiles name tile types 2 and 1 from the settings, so the looks file has to know types
  // that no level cell may mention.
  const std::string settings_base = Replaced(kRuleSettings, "<Common>",
                                             "<Common><FieldAppear><FillTiles><LeftTile type='2'/>"
                                             "<TopTile type='1' angle='90'/></FillTiles></FieldAppear>");
  // The files agree with one another: chip types 1, 3 and 30 each have a look with DEFAULT and
  // CREATE, tile 10 is the level's puzzle tile, tiles 1 and 2 cover its cells and the fill tiles,
  // and locks 1 and 2 and freezes 0 to 2 each have a DEFAULT look. Removing one piece leaves a
  // reference without its target, which is how most rows work.
  const std::map<std::string, std::string> base = {
      {gamedata::kChipKindsFile, "<Balls><Ball type='1'/><Ball type='3'/><PrizeBall type='30'/></Balls>"},
      {"Settings/Scenes/Game/field_balls.xml",
       "<Balls><Ball type='1' default_sprite='a'><State name='DEFAULT'/><State name='CREATE'/></Ball>"
       "<Ball type='3' default_sprite='d'><State name='DEFAULT'/><State name='CREATE'/></Ball>"
       "<Ball type='30' default_sprite='b' default_emitter='e'><State name='DEFAULT'/><State name='CREATE'/>"
       "<State name='SELECT' sprite='c' sprite_2='r'/></Ball></Balls>"},
      {"Settings/Scenes/Game/field_tiles.xml",
       "<Tiles><Tile type='1' default_sprite='t1'><State name='DEFAULT'/><State name='GLOW'/></Tile>"
       "<Tile type='2'><State name='DEFAULT' sprite='t2'/></Tile>"
       "<Tile type='10'><State name='DEFAULT' sprite='p'/></Tile></Tiles>"},
      {"Settings/Scenes/Game/field_locks.xml",
       "<Locks><Lock type='1'><State name='DEFAULT' sprite='l1'/></Lock>"
       "<Lock type='2'><State name='DEFAULT' sprite='l2'/></Lock></Locks>"},
      {"Settings/Scenes/Game/field_freezes.xml",
       "<Freezes><Freeze type='0'><State name='DEFAULT' sprite='f0'/></Freeze>"
       "<Freeze type='1'><State name='DEFAULT' sprite='f1'/></Freeze>"
       "<Freeze type='2'><State name='DEFAULT' sprite='f2'/></Freeze></Freezes>"},
  };
  struct Case {
    const char* rule;
    const char* file;  // "settings", "level" or a path of base
    const char* from;
    const char* to;
  };
  // In the first row the trailing "<State" picks ball 30, the one with a third state; balls 1 and
  // 3 have "</Ball>" there. "0x1F" and "-1" show that a type must be written as a plain number,
  // and "Default" and "glow" that state names are matched by case. The freeze='3' row also drops
  // the ball's type, because freezing the ball of type 3 is what breaks "frozen chips" in the test
  // above.
  const Case cases[] = {
      {"chip looks", "Settings/Scenes/Game/field_balls.xml", "<State name='DEFAULT'/><State name='CREATE'/><State",
       "<State name='DEFAULT'/><State"},
      {"chip looks", "Settings/Scenes/Game/field_balls.xml", "<Ball type='1' ", "<Ball type='0x1F' "},
      {"chip looks", "Settings/Scenes/Game/field_balls.xml", "<Ball type='1' ", "<Ball type='-1' "},
      {"state names", "Settings/Scenes/Game/field_balls.xml", "<State name='SELECT'",
       "<State name='Default'/><State name='SELECT'"},
      {"state names", "Settings/Scenes/Game/field_tiles.xml", "<State name='GLOW'/>", "<State name='glow'/>"},
      {"empty aliases", "Settings/Scenes/Game/field_balls.xml", "sprite='c'", "sprite=''"},
      {"empty aliases", "Settings/Scenes/Game/field_balls.xml", "sprite_2='r'/>", "sprite_2='r' emitter=''/>"},
      {"object looks", "Settings/Scenes/Game/field_locks.xml",
       "<Lock type='2'><State name='DEFAULT' sprite='l2'/></Lock>", ""},
      {"object looks", "Settings/Scenes/Game/field_freezes.xml", "<State name='DEFAULT' sprite='f0'/>",
       "<State name='EXPLOSION' sprite='f0'/>"},
      {"object looks", "Settings/Scenes/Game/field_tiles.xml", "<State name='DEFAULT' sprite='p'/>",
       "<State name='DEAD' sprite='p'/>"},
      {"object looks", "level", "<Ball active='1' type='3'/>", "<Ball active='1' freeze='3'/>"},
      {"level types", "Settings/Scenes/Game/field_tiles.xml",
       "<Tile type='2'><State name='DEFAULT' sprite='t2'/></Tile>", ""},
      {"level types", "settings", "<LeftTile type='2'/>", "<LeftTile type='3'/>"},
      {"level types", "level", "<Puzzle tile='10'/>", "<Puzzle tile='11'/>"},
  };
  // Looks in the map first and then falls back to the level text for the two level paths. What
  // neither provides, bonuses.xml included, reads as missing.
  const auto run = [](const std::string& settings_text, const std::string& level_text,
                      const std::map<std::string, std::string>& files, const gamedata::GameContentRule& rule) {
    std::vector<std::string> problems;
    rule.check(
        RootOf(settings_text),
        [&](const std::string& path) {
          const auto file = files.find(path);
          if (file != files.end()) return RootOf(file->second);
          return path == "L/a.xml" || path == kEmptyLevelFile ? RootOf(level_text) : CXmlNode();
        },
        problems);
    return problems;
  };
  for (const gamedata::GameContentRule& rule : gamedata::GameContentRules())
    EXPECT_EQ(run(settings_base, kRuleLevel, base, rule), std::vector<std::string>()) << rule.name;
  for (const Case& c : cases) {
    // Made a std::string so that == below compares the characters; between two const char pointers
    // it would compare addresses.
    const std::string file = c.file;
    const std::string settings_text = file == "settings" ? Replaced(settings_base, c.from, c.to) : settings_base;
    const std::string level_text = file == "level" ? Replaced(kRuleLevel, c.from, c.to) : std::string(kRuleLevel);
    std::map<std::string, std::string> files = base;
    // "settings" and "level" are not keys of the map, so those rows leave the files untouched. A
    // misspelt path changes nothing at all and shows up as a row whose rule stays silent.
    if (files.count(file)) files[file] = Replaced(files[file], c.from, c.to);
    for (const gamedata::GameContentRule& rule : gamedata::GameContentRules()) {
      const std::vector<std::string> broken = run(settings_text, level_text, files, rule);
      EXPECT_EQ(!broken.empty(), std::string(rule.name) == c.rule)
          << c.rule << " <- " << c.to << " / " << rule.name << ": " << (broken.empty() ? "" : broken[0]);
    }
  }
}

// The epochs catalogue's rules on a small catalogue that keeps them all: each row breaks
// one rule with one change in epochs.xml, game_balls.xml or the music script.
TEST(GameContentRulesTest, EachEpochsRuleFiresOnItsBreach) {
  // Shared by the eight constructions of the two epochs, and it includes their closing tag. Ball
  // 11 is a BonusBall and ball 1 a Ball in the chip kinds below, and resource types 1 and 4 are
  // both accepted prices.
  const std::string construction_tail =
      "<Timed><Ball type='11'/><Price><Resource type='1' amount='5'/></Price></Timed>"
      "<Timeless><Ball type='1'/><Price><Resource type='4' amount='2'/></Price></Timeless></Construction>";
  std::string epochs_base =
      "<Epochs><ResourceStrings><ResourceString alias='r1' color='0xFF00FF00'/></ResourceStrings>";
  // Builds epochs "a" and "b" with constructions a1 to a4 and b1 to b4. Joining the two characters
  // gives each slot its own id, which the rows use to reach a particular construction, for example
  // b3 for its music.
  for (const char* epoch : {"a", "b"}) {
    epochs_base += std::string("<Epoch title='") + epoch + "' background='1' music='tune'>";
    for (const char* slot : {"1", "2", "3", "4"})
      epochs_base += std::string("<Construction id='") + epoch + slot + "' music='tune'>" + construction_tail;
    epochs_base += "</Epoch>";
  }
  epochs_base +=
      "<FinalEpoch><Construction id='final'/></FinalEpoch>"
      "<TourneyEpoch><Construction id='tourney_statue_01'/></TourneyEpoch>"
      "<BlitzEpoch><Construction id='blitz'/></BlitzEpoch></Epochs>";
  // The music script has the single alias "tune", which both epochs and their eight constructions
  // name.
  const std::map<std::string, std::string> base = {
      {kEpochsFile, epochs_base},
      {gamedata::kChipKindsFile, "<Balls><Ball type='1'/><Ball type='3'/><BonusBall type='11'/></Balls>"},
      {"Settings/musics.xml", "<ResourceScript><Music alias='tune' file='t.ogg' volume='50'/></ResourceScript>"},
  };
  struct Case {
    const char* rule;
    const char* file;
    const char* from;
    const char* to;
  };
  // A change to the repeated tail reaches only construction a1, the first match, and one bad entry
  // has to be enough. Naming the blitz construction 'a2' makes an id occur twice across different
  // kinds of epoch. Putting b5 before b4 gives epoch b five constructions, and the inserted empty
  // Epoch has none, so both miss the four slots. Changing the alias in the music script leaves the
  // catalogue's own text as it was and still breaks "epoch music".
  const Case cases[] = {
      {"epoch backgrounds", kEpochsFile, "<Epoch title='b' background='1'", "<Epoch title='b'"},
      {"construction ids", kEpochsFile, "<Construction id='blitz'/>", "<Construction id='a2'/>"},
      {"construction ids", kEpochsFile, "<Construction id='final'/>", "<Construction/>"},
      {"construction balls", kEpochsFile, "<Ball type='11'/>", "<Ball type='12'/>"},
      {"construction balls", kEpochsFile, "<Timeless><Ball type='1'/>", "<Timeless><Ball/>"},
      {"construction balls", gamedata::kChipKindsFile, "<Ball type='1'/>", ""},
      {"price types", kEpochsFile, "<Resource type='1' amount='5'/>", "<Resource type='5' amount='5'/>"},
      {"price types", kEpochsFile, "<Resource type='4' amount='2'/>", "<Resource amount='2'/>"},
      {"epoch music", kEpochsFile, "<Epoch title='a' background='1' music='tune'>",
       "<Epoch title='a' background='1' music='Tune'>"},
      {"epoch music", kEpochsFile, "<Construction id='b3' music='tune'>", "<Construction id='b3' music='song'>"},
      {"epoch music", "Settings/musics.xml", "alias='tune'", "alias='other'"},
      {"epoch slots", kEpochsFile, "<Construction id='b4' music='tune'>",
       "<Construction id='b5' music='tune'>"
       "<Timed/></Construction><Construction id='b4' music='tune'>"},
      {"epoch slots", kEpochsFile, "</Epoch><FinalEpoch>", "</Epoch><Epoch background='0'/><FinalEpoch>"},
  };
  const auto run = [](const std::map<std::string, std::string>& files, const gamedata::GameContentRule& rule) {
    std::vector<std::string> problems;
    rule.check(
        RootOf(kRuleSettings),
        [&](const std::string& path) {
          const auto file = files.find(path);
          if (file != files.end()) return RootOf(file->second);
          return path == "L/a.xml" || path == kEmptyLevelFile ? RootOf(kRuleLevel) : CXmlNode();
        },
        problems);
    return problems;
  };
  for (const gamedata::GameContentRule& rule : gamedata::GameContentRules())
    EXPECT_EQ(run(base, rule), std::vector<std::string>()) << rule.name;
  for (const Case& c : cases) {
    std::map<std::string, std::string> files = base;
    // The file names in the rows are keys of base. With a wrong one, operator[] would add an empty
    // text, and Replaced would fail for not finding its match.
    files[c.file] = Replaced(files[c.file], c.from, c.to);
    for (const gamedata::GameContentRule& rule : gamedata::GameContentRules()) {
      // The rows that edit game_balls.xml or the music script are held to the catalogue's name as
      // well, because the reference that no longer resolves stands in epochs.xml. rfind with
      // position 0 matches only at the very start, so it serves as a starts-with test.
      const std::vector<std::string> broken = run(files, rule);
      EXPECT_EQ(!broken.empty(), std::string(rule.name) == c.rule)
          << c.rule << " <- " << c.to << " / " << rule.name << ": " << (broken.empty() ? "" : broken[0]);
      // Every breach names the catalogue, so the content check files it there.
      for (const std::string& line : broken) EXPECT_EQ(line.rfind(std::string(kEpochsFile) + ": ", 0), 0u) << line;
    }
  }
}

// The content check runs the game rules: each breach a finding of the file it concerns,
// a game file that does not parse an "xml" finding, never a crash.
TEST(GameContentCheckTest, BreachesAreFindingsOfTheirFiles) {
  const char* const balls = "Settings/Scenes/Game/game_balls.xml";
  const char* const settings = "Settings/Scenes/Game/game_settings.xml";
  // The third entry is a PrizeBall, so the two plain kinds are 1 and 3, the same two that the
  // level text lists in use_ball_types.
  const std::string balls_text = "<Balls><Ball type='1'/><Ball type='3'/><PrizeBall type='30'/></Balls>";
  const std::string level_text =
      Replaced(kRuleLevel, "<Settings play_time='90'/>", "<Settings play_time='90' use_ball_types='1 3'/>");
  // Checks a small content in memory and returns the findings as printed lines, "file: rule:
  // message". The changed files are added last under paths that are already there, so the test
  // relies on a later Add replacing the earlier text.
  const auto lines = [&](const std::map<std::string, std::string>& changed) {
    content::MemorySource source;
    source.Add(settings, kRuleSettings);
    source.Add("L/a.xml", level_text);
    source.Add(kEmptyLevelFile, level_text);
    source.Add(balls, balls_text);
    for (const auto& [file, text] : changed) source.Add(file, text);
    std::vector<std::string> out;
    for (const content::Finding& finding : content::CheckGameContent(source)) out.push_back(finding.Line());
    return out;
  };
  // The unchanged content has no findings, so the ones below come from the single change made in
  // each call.
  EXPECT_EQ(lines({}), std::vector<std::string>());
  // "Ball 3" in the expected message is a position and not a type: the added Ball with type 0
  // stands third, after the balls of type 1 and 3.
  const std::vector<std::string> chip_type =
      lines({{balls, Replaced(balls_text, "<Ball type='3'/>", "<Ball type='3'/><Ball type='0'/>")}});
  ASSERT_EQ(chip_type.size(), 1u);
  EXPECT_EQ(chip_type[0].rfind(std::string(balls) + ": chip types: Ball 3 has chip type 0", 0), 0u) << chip_type[0];
  // The level is listed under Adventure, Blitz and Extras, yet the breach is expected once. The
  // empty level keeps its own unchanged text and adds nothing.
  const std::vector<std::string> level = lines({{"L/a.xml", Replaced(level_text, "'1 3'", "'1 99'")}});
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].rfind("L/a.xml: level types: use_ball_types names chip type 99", 0), 0u) << level[0];
  const std::vector<std::string> cup = lines({{settings, Replaced(kRuleSettings, "cup_01", "cup_1")}});
  ASSERT_EQ(cup.size(), 1u);
  EXPECT_EQ(cup[0].rfind(std::string(settings) + ": cup ids: Blitz cup 'cup_1'", 0), 0u) << cup[0];

  // Broken files: one xml finding each; the rules read them as missing.
  const std::vector<std::string> broken = lines({{balls, "<Balls><Ball"}});
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0].rfind(std::string(balls) + ": xml: does not parse", 0), 0u) << broken[0];
  // Only the first finding is pinned down, since rules that look for the listed level may add
  // their own once it reads as missing.
  const std::vector<std::string> broken_level = lines({{"L/a.xml", "<Level><Field>"}});
  ASSERT_FALSE(broken_level.empty());
  EXPECT_EQ(broken_level[0].rfind("L/a.xml: xml: does not parse", 0), 0u) << broken_level[0];
  // An empty settings file counts as one that does not parse. The source without files below is a
  // different case: there the finding has the rule "file-name" and not "xml".
  const std::vector<std::string> broken_settings = lines({{settings, ""}});
  ASSERT_EQ(broken_settings.size(), 1u);
  EXPECT_EQ(broken_settings[0].rfind(std::string(settings) + ": xml: does not parse", 0), 0u) << broken_settings[0];
  content::MemorySource none;
  ASSERT_EQ(content::CheckGameContent(none).size(), 1u);
  EXPECT_EQ(content::CheckGameContent(none)[0].rule, "file-name");
}

// A player's file keeps one chips record per ball and bonus ball of game_balls.xml with no
// count: the fixture was written with the shipped lists, so it reads to its last byte only
// while their lengths stay.
TEST_F(GameContentTest, ThePlayersFilesChipsRecordsMatchTheShippedBallLists) {
  const std::string fixture =
      ReadDiskFile(zant::test::InBuildTree(ZANT_CONTENT_FIXTURES_DIR) + "/player_shipped_balls.dat");
  // Protects the arithmetic below: the archive starts four bytes in, and with a shorter file the
  // unsigned size() - 4 would wrap around to a huge length.
  ASSERT_GT(fixture.size(), 4u);
  // The chips depot has to exist before the archive is read, because its two lists decide how many
  // chips records are taken from the bytes. It is destroyed after the user for the same reason of
  // order.
  CreateChipsDepot();
  CreateUser();
  ASSERT_NE(GetChipsDepot(), nullptr);
  ASSERT_NE(GetUser(), nullptr);
  TrophyRoomState trophy_room;
  TrophiesSubmitState trophies_submit;
  GameSceneState game_scene;
  // The root only points at the objects to be filled; the user and the chips depot are reached
  // through their getters, and the other three live on this stack frame until the test ends.
  SaveRoot root;
  root.user = GetUser();
  root.chips = GetChipsDepot();
  root.trophy_room = &trophy_room;
  root.trophies_submit = &trophies_submit;
  root.game_scene = &game_scene;
  const auto* bytes = reinterpret_cast<const uint8_t*>(fixture.data()) + 4;
  save::InputArchive ar(bytes, fixture.size() - 4);
  std::string error;
  // The failure is caught and kept as text, so the user and the depot are still destroyed and the
  // message can be printed together with the list lengths.
  try {
    ar("ProfileData", root);
  } catch (const save::ArchiveError& failure) {
    error = failure.what();
  }
  // These numbers are taken before the teardown, since the depot's lists are gone after it.
  const size_t left = ar.Left();
  const size_t balls = GetChipsDepot()->GetBalls().size();
  const size_t bonus_balls = GetChipsDepot()->GetBonusBalls().size();
  DestroyUser();
  DestroyChipsDepot();
  // Both conditions are needed. With a sixth ball in the list the reader would take one record
  // more than was written and run into the data behind it, which may end in an error; a misread
  // can also finish without one and leave bytes over.
  EXPECT_TRUE(error.empty() && left == 0)
      << "game_balls.xml lists " << balls << " balls and " << bonus_balls
      << " bonus balls, but the players' files were written with 5 and 4: a player's file stores one chips record "
         "per ball and bonus ball without a count, so changing their number misreads every existing save ("
      << (error.empty() ? std::to_string(left) + " bytes left" : error) << ")";
}

// The shipped default hiscores through the real hiscores, once per language of the
// locales script: no warning, every name translated (the tourney's computer opponents'
// too), the adventure and extras holders by position, each blitz list ranked; and the
// tables it writes for the save folder read back as they were, translating nothing.
TEST_F(GameContentTest, TheDefaultHiscoresLoadInEveryLanguageWithoutAWarning) {
  // The locales script is read directly with pugixml, so the strings do not pass through the
  // engine's own locale. A missing element gives an empty loop, which the count of languages at
  // the end turns into a failure.
  pugi::xml_document locales;
  ASSERT_TRUE(locales.load_file((kGameData + "/Settings/locales.xml").c_str()));
  // Kept alive for all languages: the level counts taken from it are the sizes the adventure and
  // extras tables must have.
  gamedata::CreateSettingsDepots();
  const unsigned adventure_levels = GetCommonDepot()->GetLevelCount(GAME_MODE_ADVENTURE);
  const unsigned extras_levels = GetCommonDepot()->GetLevelCount(GAME_MODE_EXTRAS);
  int languages = 0;
  for (pugi::xml_node language : locales.child("ResourceScript").children("Locale")) {
    const std::string alias = language.attribute("alias").value();
    SCOPED_TRACE(alias);
    ++languages;
    // A new locale for each language, so strings of the previous one cannot fill a gap and the
    // lookup counter belongs to this language alone.
    test::FakeLocale locale;
    for (pugi::xml_node text : language.child("Strings").children("String"))
      locale.strings[text.attribute("alias").value()].text = text.child_value();
    // The engine is handed the addresses of two objects on this stack frame, the locale and its
    // alive flag. They must stay in place until engine::locale.Reset() further down, which runs
    // before this pass of the loop ends.
    bool locale_alive = true;
    engine::locale.Set(core::singleton_ptr<ILocale>(&locale, &locale_alive));
    // An empty save folder makes the hiscores start from the shipped defaults. Sharing one folder
    // between languages would let the second language read the tables written by the first.
    test::TempFolder save;
    const std::string folder = save.Path() + "/";
    const size_t before = kernel->Problems().size();
    std::string printed;
    {
      // The inner block matters: leaving it destroys the object, and that is when the tables are
      // written to the save folder for the second load below.
      CHiscores hiscores(false, UserDataCrypt(), UserDataCrypt(), folder);
      // Tables built from the defaults count as modified because the save folder does not hold
      // them yet. The second load expects the opposite.
      EXPECT_TRUE(hiscores.IsModified());
      EXPECT_EQ(hiscores.GetAdventureTable().size(), adventure_levels);
      EXPECT_EQ(hiscores.GetExtrasTable().size(), extras_levels);
      EXPECT_FALSE(hiscores.GetAdventureResult(1).name.empty());
      EXPECT_FALSE(hiscores.GetExtrasResult(1).name.empty());
      std::vector<std::string> names;
      for (const CHiscores::TimeRecord& record : hiscores.GetAdventureTable()) names.push_back(record.name);
      for (const CHiscores::TimeRecord& record : hiscores.GetExtrasTable()) names.push_back(record.name);
      EXPECT_FALSE(hiscores.GetTourneyTable().empty());
      for (const auto& [level, list] : hiscores.GetTourneyTable()) {
        EXPECT_FALSE(list.empty()) << "tourney level " << level;
        for (const CHiscores::TimeRecord& record : list) names.push_back(record.name);
      }
      // The three blitz difficulties are numbered from 1, not from 0.
      for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        const CHiscores::BlitzList& list = hiscores.GetBlitzResults(difficulty);
        EXPECT_FALSE(list.empty()) << "blitz difficulty " << difficulty;
        for (size_t i = 0; i < list.size(); ++i) {
          names.push_back(list[i].name);
          if (i == 0) continue;
          // An entry may not beat the one before it: more wins rank higher, and the score decides
          // when the wins are equal. After 3 wins with 100 points, 2 wins with 500 are in order,
          // but 3 wins with 120 are not, and complete ties pass. The wins are compared as unsigned
          // numbers, so -1 would count as 4294967295 and belong at the top.
          EXPECT_FALSE(static_cast<uint32_t>(list[i].n_wins) > static_cast<uint32_t>(list[i - 1].n_wins) ||
                       (list[i].n_wins == list[i - 1].n_wins && list[i].score > list[i - 1].score))
              << "blitz difficulty " << difficulty << " place " << i + 1 << " ranks above the one before";
        }
      }
      for (const std::string& name : names) {
        if (name.empty()) continue;  // a level nobody holds
        // The fake locale's default text marks an alias the language has no string for. The
        // "hiscore_" test below catches the other failure, an alias that reached the table without
        // being looked up.
        EXPECT_NE(name, locale.default_text) << "a name with no string in this language";
        EXPECT_NE(name.rfind("hiscore_", 0), 0u) << name << " was not translated";
      }
      // Printed while the object still exists, as the picture of the tables that the second load
      // has to reproduce.
      printed = hiscores.Print();
    }
    // Written at exit; the next start reads the same tables and translates nothing.
    const int lookups = locale.string_lookups;
    {
      CHiscores again(false, UserDataCrypt(), UserDataCrypt(), folder);
      EXPECT_FALSE(again.IsModified());
      EXPECT_EQ(again.Print(), printed);
    }
    EXPECT_EQ(locale.string_lookups, lookups);
    // Must run before locale and locale_alive go out of scope, or the engine would keep pointers
    // to objects that no longer exist.
    engine::locale.Reset();
    const std::vector<std::string> problems = kernel->Problems();
    EXPECT_EQ(std::vector<std::string>(problems.begin() + static_cast<long>(before), problems.end()),
              std::vector<std::string>());
  }
  gamedata::DestroySettingsDepots();
  // With fewer than two languages the loop would not have shown that the names follow the
  // language, and with none it would have checked nothing.
  EXPECT_GE(languages, 2);
}

}  // namespace
