// The game's depots and level format over damaged copies of our content: settings and
// level texts with values made empty, negative, huge, nan or hex, elements doubled or
// removed, and the byte mutator's edits. Nothing may crash, hang or trip a sanitizer;
// a level text that the check accepts always loads and writes back to itself. The one
// designed fatal outcome is the parse error of a settings text opened as shipped files
// are. Fixed seeds keep every run the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LevelBoard.h"
#include "LevelTextHarness.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "core/random.h"
#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_extras.h"
#include "scenes/game/depots/game_data_field_objects.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/game_data_tourney.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/shop/epochs_depot.h"
#include "support/DebugCapture.h"
#include "support/GameDepotFixture.h"
#include "tests/platform/os/fuzz/ByteMutator.h"
#include "tests/support/BuildTreePath.h"
#include "user/user.h"

namespace {

using namespace zant;

// Runs per text for the value mutants; the byte mutants take the same number or a fraction of it.
// A level file, for example, gets 400 value and 400 / 4 = 100 byte mutants.
constexpr int kSettingsMutants = 300;
constexpr int kLevelMutants = 400;
constexpr int kChipsMutants = 300;
constexpr int kFieldObjectMutants = 150;
constexpr int kEpochsMutants = 150;

// Read by the level tests and copied into the in-memory file system by the fixture, so a new path
// here has to exist in the content: ReadContent reports an empty file as a failure.
const char* const kFuzzLevels[] = {
    "Settings/Scenes/Game/Levels/Adventure/adv_01.xml", "Settings/Scenes/Game/Levels/Adventure/adv_02.xml",
    "Settings/Scenes/Game/Levels/Adventure/adv_03.xml", "Settings/Scenes/Game/Levels/Adventure/adv_04.xml",
    "Settings/Scenes/Game/Levels/Adventure/adv_05.xml", "Settings/Scenes/Game/Levels/level_empty.xml",
};

std::string ReadContent(const std::string& relative) {
  // Binary mode keeps line ends as they are stored, so the mutators' offsets and the cuts fall on
  // the same bytes on every platform.
  std::ifstream in(zant::test::InBuildTree(ZANT_DATA_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << relative;
  return text.str();
}

// Does nothing, so a failure reported during a run is neither shown nor acted on here; the runs go
// by the crush_exception they catch.
void SilentFuzzFailure(int, bool, const char*, int, const char*) {}

// Edits that keep the text well-formed: attribute values replaced or removed, lines
// doubled or removed.
class ValueMutator {
public:
  explicit ValueMutator(uint32_t seed) : _random(seed) {}

  // Takes its own copy, so the caller's text stays whole for the next mutant. One to three edits
  // are stacked on that copy: on average half of them values, a quarter doubled lines and a
  // quarter removed lines.
  std::string Next(std::string text) {
    const int edits = 1 + static_cast<int>(_random() % 3);
    for (int e = 0; e < edits; ++e) {
      switch (_random() % 4) {
        case 0:
        case 1:
          ReplaceValue(text);
          break;
        case 2:
          EditLine(text, true);
          break;
        default:
          EditLine(text, false);
          break;
      }
    }
    return text;
  }

private:
  void ReplaceValue(std::string& text) {
    // The list holds both ends of a 32-bit int, 99999999999 well past it, and 1e40, which is
    // beyond a float's largest value of about 3.4e38.
    static const char* const kValues[] = {"",    "-1",  "0",    "2147483647", "-2147483648", "99999999999",
                                          "nan", "inf", "1e40", "-1e40",      "0x7fffffff",  "0x10",
                                          "3",   "64",  "65",   "True",       "1 2",         "-0.5"};
    std::vector<size_t> quotes;
    // An entry is the offset of a value's first character, two past the equals sign: in x="5" the
    // match is at 1 and the value at 3. An attribute with a space before its quote is not found.
    for (size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 1)) quotes.push_back(at + 2);
    if (quotes.empty()) return;
    const size_t from = quotes[_random() % quotes.size()];
    const size_t to = text.find('"', from);
    // A value whose closing quote is gone is left alone, as there is no telling where it ends.
    if (to == std::string::npos) return;
    text.replace(from, to - from, kValues[_random() % (sizeof kValues / sizeof kValues[0])]);
  }

  void EditLine(std::string& text, bool duplicate) {
    // Offsets of the line starts. The first is always 0, so the modulo below never divides by
    // zero, even for an empty text.
    std::vector<size_t> starts{0};
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) starts.push_back(at + 1);
    const size_t pick = _random() % starts.size();
    const size_t begin = starts[pick];
    const size_t end = pick + 1 < starts.size() ? starts[pick + 1] : text.size();
    const std::string line = text.substr(begin, end - begin);
    // Only self-closed elements, so the text stays well-formed.
    if (line.find("/>") == std::string::npos || line.find("</") != std::string::npos) return;
    // A line carries its newline with it, so the copy lands as a full line above the original.
    if (duplicate)
      text.insert(begin, line);
    else
      text.erase(begin, end - begin);
  }

  // The standard fixes mt19937's output for a seed, and the picks use plain % rather than a
  // library distribution, whose results may differ between standard libraries.
  std::mt19937 _random;
};

// Edits of the chip kinds beyond values: a whole kind element doubled, a type copied
// onto another kind, analogs that point back and forth.
class ChipKindsMutator {
public:
  // The second generator gets a different seed, so its picks do not repeat the draws of the value
  // edits.
  explicit ChipKindsMutator(uint32_t seed) : _values(seed), _random(seed + 1) {}

  std::string Next(const std::string& source) {
    std::string text = _values.Next(source);
    // The text has had its value edits by now; the last of the four cases adds nothing to them.
    switch (_random() % 4) {
      case 0: {  // a kind doubled
        // The search begins at a random offset, so later kinds are reached too. When none follows,
        // both positions are npos and the text is left as it is.
        const size_t at = text.find(kElements[_random() % 5], _random() % (text.size() + 1));
        // A kind ends where the next line indented by two spaces opens a tag, so child elements,
        // indented deeper, stay inside the copy. The copy takes the line break with it, and the
        // two spaces added after it indent the original again.
        const size_t end = at == std::string::npos ? at : text.find("\n  <", at + 1);
        if (end != std::string::npos) text.insert(at, text.substr(at, end + 1 - at) + "  ");
        break;
      }
      case 1: {  // a type that another kind has too, with an analog
        const size_t at = text.find("<Ball type=\"", _random() % (text.size() + 1));
        // 12 is the length of the searched text, so the search for the closing quote starts at the
        // type's first digit. The replacement stops before that quote, which then closes the new
        // type; analog falls in -1..38 and type in 0..39.
        const size_t end = at == std::string::npos ? at : text.find('"', at + 12);
        if (end != std::string::npos)
          text.replace(at, end - at,
                       "<Ball analog=\"" + std::to_string(static_cast<int>(_random() % 40) - 1) + "\" type=\"" +
                           std::to_string(_random() % 40));
        break;
      }
      case 2:  // analog cycles: every kind points at the next type up, the last at the first
        // from + 6 skips to the digits for atoi: type 11 gets analog 12, and type 30 gets 1. About
        // half the time the analog is 1 instead, which can make type 1 its own analog.
        for (const char* from : {"type=\"1\"", "type=\"2\"", "type=\"11\"", "type=\"12\"", "type=\"30\""}) {
          const size_t at = text.find(from);
          const std::string to = std::string(from) == "type=\"30\"" ? "1" : std::to_string(std::atoi(from + 6) + 1);
          if (at != std::string::npos) text.insert(at, "analog=\"" + (_random() % 2 ? to : "1") + "\" ");
        }
        break;
      default:
        break;
    }
    return text;
  }

private:
  // The space after each name keeps Ball from matching the root element Balls. Next picks with %
  // 5, so that number has to follow the length of this list.
  static constexpr const char* kElements[] = {"<Ball ", "<BonusBall ", "<PuzzleBall ", "<MultiBall ", "<PrizeBall "};
  ValueMutator _values;
  std::mt19937 _random;
};

// The four field-object files: one item of each, of the shape the shipped ones have, so
// the harness has texts before (and besides) the content's own.
struct FieldObjectsFile {
  const char* path;
  // The element name that FieldObjectsMutator looks for; it has to be the one used in seed.
  const char* item;
  // A well-formed text: a start for mutants, and what the file goes back to while another file is
  // being damaged.
  const char* seed;
  // These three functions let RunFieldObjects and the fixture's destructor treat the four depots
  // alike.
  void (*create)(const char*);
  CFieldObjectsDepot* (*get)();
  void (*destroy)();
};

// The balls have to stay first: DamagedFieldObjects erases the file of entry 0 and then looks at
// GetFieldBallsDepot.
const FieldObjectsFile kFieldObjectsFiles[] = {
    {"Settings/Scenes/Game/field_balls.xml", "Ball",
     "<Balls>\n"
     "  <Ball type=\"1\" default_sprite=\"chip_1\" size=\"48 48\">\n"
     "    <State name=\"DEFAULT\" emitter=\"glint\"/>\n"
     "    <State name=\"CREATE\" switch_effect=\"chip_burst\" switch_sound=\"pop\"/>\n"
     "    <State name=\"SELECT\" emitter=\"sparkle\" sprite_2=\"ring\"/>\n"
     "    <State name=\"DEAD\" sprite=\"\" emitter=\"chip_burst\"/>\n"
     "  </Ball>\n"
     "</Balls>\n",
     &CreateFieldBallsDepot, &GetFieldBallsDepot, &DestroyFieldBallsDepot},
    {"Settings/Scenes/Game/field_tiles.xml", "Tile",
     "<Tiles>\n"
     "  <Tile type=\"1\" default_sprite=\"floor\">\n"
     "    <State name=\"DEFAULT\"/>\n"
     "    <State name=\"LIGHTWAVE\" sprite_2=\"wave\"/>\n"
     "    <State name=\"GLOW\" emitter=\"glow\"/>\n"
     "  </Tile>\n"
     "</Tiles>\n",
     &CreateFieldTilesDepot, &GetFieldTilesDepot, &DestroyFieldTilesDepot},
    {"Settings/Scenes/Game/field_locks.xml", "Lock",
     "<Locks>\n"
     "  <Lock type=\"1\" default_sprite=\"chain_1\" size=\"48 48\">\n"
     "    <State name=\"DEFAULT\"/>\n"
     "    <State name=\"EXPLOSION\" sprite=\"\" emitter=\"lock_break\" switch_sound=\"snap\"/>\n"
     "  </Lock>\n"
     "</Locks>\n",
     &CreateFieldLocksDepot, &GetFieldLocksDepot, &DestroyFieldLocksDepot},
    {"Settings/Scenes/Game/field_freezes.xml", "Freeze",
     "<Freezes>\n"
     "  <Freeze type=\"0\" default_sprite=\"cover\">\n"
     "    <State name=\"DEFAULT\"/>\n"
     "    <State name=\"EXPLOSION\" emitter=\"ice_break\" switch_effect=\"ice_break\"/>\n"
     "  </Freeze>\n"
     "</Freezes>\n",
     &CreateFieldFreezesDepot, &GetFieldFreezesDepot, &DestroyFieldFreezesDepot},
};

// The content's own file when it exists; empty otherwise.
std::string ReadOptionalContent(const std::string& relative) {
  std::ifstream in(zant::test::InBuildTree(ZANT_DATA_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  // Unlike in ReadContent, an absent file is no test failure; DamagedFieldObjects then goes on
  // with the seed alone.
  if (in) text << in.rdbuf();
  return text.str();
}

// Value edits, plus whole items doubled, some under another type, so that types repeat
// and merge.
class FieldObjectsMutator {
public:
  FieldObjectsMutator(uint32_t seed, const char* item) : _values(seed), _random(seed + 1), _item(item) {}

  std::string Next(const std::string& source) {
    std::string text = _values.Next(source);
    // About half of the texts stop at the value edits.
    if (_random() % 2) return text;
    const std::string open = "<" + _item + " ";
    const std::string close = "</" + _item + ">";
    // The space in open keeps Ball from matching Balls, and the random start lets later items be
    // picked. Past the last item nothing is found and the text goes back as it is.
    const size_t at = text.find(open, _random() % (text.size() + 1));
    const size_t end = at == std::string::npos ? at : text.find(close, at);
    if (end == std::string::npos) return text;
    std::string copy = text.substr(at, end + close.size() - at);
    if (_random() % 2) {
      const size_t type = copy.find("type=\"");
      const size_t type_end = type == std::string::npos ? type : copy.find('"', type + 6);
      // type + 6 is the first character of the value. The new type is -1..4: some of these may
      // meet a type already there, and -1 is the one that RunFieldObjects insists is dropped.
      if (type_end != std::string::npos)
        copy.replace(type + 6, type_end - type - 6, std::to_string(static_cast<int>(_random() % 6) - 1));
    }
    // Put in front of the original, so where types repeat the copy comes first in the file.
    text.insert(at, copy + "\n");
    return text;
  }

private:
  ValueMutator _values;
  std::mt19937 _random;
  std::string _item;
};

// What the settings, level, chip and field-object tests share: content in an in-memory file
// system, a silenced failure handler and a Run method for each format. RunSettings and RunChips
// return quietly on a text that does not parse, and otherwise tear down what they built so the
// next text starts afresh.
class GameDataFuzzTest : public test::GameDepotTest {
protected:
  GameDataFuzzTest() {
    // Kept so the destructor can put back the handler that was in force before this test.
    previous = core::GetFailureHandler();
    core::SetFailureHandler(&SilentFuzzFailure);
    for (const char* file : kFuzzLevels) fs->files[file] = ReadContent(file);
    fs->files["Settings/Scenes/Game/Levels/Blitz/blz_01.xml"] =
        ReadContent("Settings/Scenes/Game/Levels/Blitz/blz_01.xml");
  }
  // Repeats the teardown that the Run methods do themselves, because a failed ASSERT returns from
  // such a method early and leaves its depots behind.
  ~GameDataFuzzTest() override {
    DestroyCommonDepot();
    DestroyAdventureDepot();
    DestroyBlitzDepot();
    DestroyTourneyDepot();
    DestroyExtrasDepot();
    DestroyLevelDepot();
    DestroyChipsDepot();
    for (const FieldObjectsFile& file : kFieldObjectsFiles) file.destroy();
    SetPlayerRecord(nullptr);
    core::SetFailureHandler(previous);
  }

  // Every depot of a settings text and its lookups over a spread of arguments.
  void RunSettings(const std::string& text, int variant) {
    // Declared outside the try so that it outlives the depots, which are built from its nodes and
    // destroyed at the end of this method.
    xml_file_ptr document;
    try {
      document = new CXmlFile(text, true);
    } catch (const core::crush_exception&) {
      return;  // malformed shipped settings are fatal by design
    }
    const CXmlNode root = document->GetNode("GameSettings");
    // A mutant may have lost some of these blocks; the five depots are made all the same and have
    // to answer the lookups below.
    CreateCommonDepot(root.GetChild("Common"));
    CreateAdventureDepot(root.GetChild("Adventure"));
    CreateBlitzDepot(root.GetChild("Blitz"));
    CreateTourneyDepot(root.GetChild("Tourney"));
    CreateExtrasDepot(root.GetChild("Extras"));

    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    // The rest are negatives, small indices and neighbours such as 299, 300 and 301.
    static const int kArguments[] = {-2147483647 - 1, -7, -1, 0, 1, 2, 3, 4, 5, 6, 9, 20, 21, 99, 100, 299, 300, 301,
                                     2147483647};
    const CGameCommonDepot& common = *GetCommonDepot();
    const CGameBlitzDepot& blitz = *GetBlitzDepot();
    CGameTourneyDepot& tourney = *GetTourneyDepot();
    const CGameAdventureDepot& adventure = *GetAdventureDepot();
    // The answers are thrown away: these loops are there for a crash, a hang or a sanitizer report
    // to show. Super mode is on for the odd modes, and the difficulty comes from variant.
    for (int mode = 0; mode <= 5; ++mode) {
      player->game_mode = static_cast<GameMode>(mode);
      player->super_mode = mode % 2 == 1;
      player->blitz_difficulty = variant % 5;
      for (const int a : kArguments) {
        common.GetLevelCount(static_cast<GameMode>(mode));
        common.GetLevelFile(a);
        common.GetMatchMultiplier(a);
        common.GetComboMultiplier(a);
        common.GetLongMatchPrize(a);
        common.GetMatchSeriesPrize(a, a % 4);
        common.IsMatchSeriesPrizeBall(a);
      }
    }
    for (const int a : kArguments) {
      // Negative arguments wrap here, so -1 becomes 4294967295.
      const unsigned u = static_cast<unsigned>(a);
      for (unsigned d = 0; d <= 5; ++d) {
        blitz.GetTimeRate(u, d);
        blitz.GetExtraPuzzleBallProbability(u, d);
        blitz.GetStartTime(d);
        blitz.GetSlowTimeCoeff(d);
        blitz.GetSuperModeCompleteMoves(d);
      }
      blitz.GetCupStartLevel(u);
      blitz.GetCupReadyBonuses(u);
      blitz.FindCup(u);
      blitz.IsCupThreshold(u);
      blitz.GetSuperModeLongMatchPrize(a);
      // % keeps the sign of a, so for a = -7 the second argument is -7 as well.
      GetScoreAbbreviation(a, a % 13, {"K", "M", "B"});
      adventure.GetExtraTimePrice(a, u);
      adventure.GetRestartPrice(a, u % 5);
      tourney.GetMedal(a, static_cast<float>(a) * 0.37f);
      tourney.GetMedalTime(a, a % 4);
      tourney.GetAceTime(a);
    }
    // The keys come from the depot itself, so here the lookups are asked for buttons it does hold.
    for (const auto& entry : tourney.levels_by_button) {
      tourney.GetLevelByButton(entry.first);
      tourney.GetPageLevelByButton(entry.first);
    }
    for (const auto& cup : blitz.cups) blitz.FindCupById(cup.id);
    GetExtrasDepot()->GetRandomBackground();
    // Seeded from the variant, so whatever the defaults draw is the same again when a failing text
    // is rerun.
    core::SeedRandom(777u + static_cast<unsigned>(variant));
    CGameTourneyDepot::HiscoreTables tables;
    tourney.MakeDefaultHiscores(tables);
    // A NaN is the one value that differs from itself, so the comparison below fails for a NaN
    // time alone.
    for (const auto& table : tables)
      for (const HiscoreTimeRecord& record : table.second) ASSERT_TRUE(record.time == record.time) << "NaN time";

    DestroyCommonDepot();
    DestroyAdventureDepot();
    DestroyBlitzDepot();
    DestroyTourneyDepot();
    DestroyExtrasDepot();
  }

  // The chip kinds of a text over the shipped settings: every lookup and state change,
  // and the choice of a level's kinds in every mode, with and without a record.
  void RunChips(const std::string& text, int variant) {
    // The depot reads the kinds from the file system, so the text has to be stored before
    // CreateChipsDepot.
    fs->files["Settings/Scenes/Game/game_balls.xml"] = text;
    try {
      CreateChipsDepot();
    } catch (const core::crush_exception&) {
      return;  // malformed shipped content is fatal by design
    }
    // Counted after the parse, for DamagedChipKinds to check that enough mutants got this far.
    ++chips_loaded;
    CChipsDepot& chips = *GetChipsDepot();
    static const int kTypes[] = {-2147483647 - 1, -1, 0, 1, 2, 3, 4, 5, 11, 12, 13, 14, 20, 21, 30, 31, 32, 99};
    for (const int type : kTypes) {
      chips.FindChip(type);
      chips.IsPrizeBall(type);
      chips.IsChest(type);
      chips.GetPrizeShape(type);
      chips.IsChipAvailable(type);
      chips.GetChipCredit(type);
    }
    // Runs over -1..5, so a count below zero is tried as well: variant 0 gives -1.
    player->completed_levels = variant % 7 - 1;
    for (const int type : kTypes) {
      chips.MakeChipAvailable(type, variant % 2 == 0);
      chips.SetCreditAmount(type, variant, variant % 3 == 0);
    }
    // The first number is how many kinds are asked for; the last pair asks for the largest 32-bit
    // unsigned, more than any text here can supply.
    static const unsigned kCounts[][2] = {{0, 0}, {1, 0}, {3, 1}, {4, 1}, {5, 0}, {5, 9}, {9, 2}, {4294967295u, 1}};
    std::vector<ChipDesc> out;
    for (int mode = 0; mode <= 5; ++mode) {
      player->game_mode = static_cast<GameMode>(mode);
      player->play_mode = variant % 2 ? PLAY_MODE_TIMED : PLAY_MODE_TIMELESS;
      player->adventure_completed = variant % 3 == 0;
      // Mode 5 plays with level -1, the others with 0..39.
      player->level = mode == 5 ? -1 : variant % 40;
      player->scarcest = variant % 4;
      player->tourney_resource = 10 + variant % 4;
      // The factor 7 exceeds the largest mode, 5, so no two pairs of variant and mode share a
      // seed: variant 0 in mode 5 gives 1005, and variant 1 in mode 0 gives 1007.
      core::SeedRandom(1000u + static_cast<unsigned>(variant * 7 + mode));
      for (const auto& counts : kCounts) {
        chips.SelectLevelChips(out, counts[0], counts[1]);
        // Fewer kinds than asked for is fine, more is not. A request for none may still give up to
        // three.
        ASSERT_LE(out.size(), counts[0] == 0 ? 3u : counts[0]);
        for (const ChipDesc& chip : out) chips.OnChipUsed(chip.type, true);
      }
    }
    // With no record published the choice must still work. The record is put back because later
    // runs expect it.
    SetPlayerRecord(nullptr);
    chips.SelectLevelChips(out, 4, 1);
    SetPlayerRecord(&player.record);
    std::vector<ChipStateData> saved;
    chips.SaveState(saved);
    chips.ResetState();
    // Type 99 with negative numbers joins the state just saved, so RestoreState also meets an
    // entry that need not match any kind.
    saved.push_back({99, -5, true, true, -3});
    chips.RestoreState(saved);
    // A level naming kinds picks them up from this depot.
    CreateLevelDepot(
        test::XmlRoot("<Level><Settings use_ball_types='1 2 99 0x0b 30 -1'/><Field width='3' height='3'/>"
                      "</Level>"));
    // SelectChips looks in the chips depot, so the level depot is made and destroyed while that
    // one still exists.
    GetLevelDepot()->SelectChips();
    DestroyLevelDepot();
    DestroyChipsDepot();
  }

  // The four depots over the files in the memory file system, the one under test damaged;
  // every type they hold asked for every state, and the masks checked against the states.
  void RunFieldObjects() {
    // Destroying first matters for the continue below: when the create throws, no depot of the
    // previous text is left to be taken for this one.
    for (const FieldObjectsFile& file : kFieldObjectsFiles) {
      file.destroy();
      try {
        file.create(file.path);
      } catch (const core::crush_exception&) {
        continue;  // shipped content that does not parse is fatal by design
      }
      const CFieldObjectsDepot& depot = *file.get();
      for (const auto& entry : depot.GetTypes()) {
        ASSERT_NE(entry.first, -1) << "type -1 is never kept";
        // States 0..12 exist; -1 and 13 are one step outside on either side. The cast turns -1
        // into the largest unsigned, so both reach the depot as too large.
        for (int state = -1; state <= 13; ++state) {
          const FieldObjectStateDesc& desc = depot.GetState(entry.first, static_cast<unsigned>(state));
          if (state < 0 || state > 12) {
            // Compares addresses: a state out of range gives back the one shared empty object, not
            // a copy like it.
            ASSERT_EQ(&desc, &CFieldObjectsDepot::EmptyState());
            continue;
          }
          // Bit n of a mask stands for state n. A state cannot differ from itself, so for state 3
          // the bit 1 << 3 = 8 must be clear.
          const uint32_t masks = desc.sprite_differs | desc.emitter_differs | desc.sprite_2_differs;
          ASSERT_EQ(masks & (1u << state), 0u);
          // A state the file does not define has nothing to compare, so it marks no differences.
          if (!desc.defined) {
            ASSERT_EQ(masks, 0u);
          }
          for (int other = 0; other <= 12; ++other) {
            // Nor may a state be marked as differing from one that is not defined.
            if (!depot.GetState(entry.first, static_cast<unsigned>(other)).defined) {
              ASSERT_EQ(masks & (1u << other), 0u);
            }
          }
        }
      }
      // A lookup of an unknown type must not write into the shared empty state, which the next
      // line checks.
      depot.GetState(-1, 0);
      ASSERT_FALSE(CFieldObjectsDepot::EmptyState().defined);
    }
  }

  // A level text the check accepts loads, answers and writes back to itself.
  void RunLevel(const std::string& text, const std::string& what) { ASSERT_EQ("", test::RunLevelText(text)) << what; }

  core::failure_handler previous;
  // Texts that parsed, over all RunChips calls of one test.
  int chips_loaded = 0;
  test::DebugCapture quiet;
  test::ScopedPlayerRecord player;
};

// The unedited text runs first, so a fault in the content itself shows before the mutants do. The
// loop index doubles as the variant, which moves the player record and the random seed along with
// the text.
TEST_F(GameDataFuzzTest, DamagedSettings) {
  const std::string settings = ReadContent("Settings/Scenes/Game/game_settings.xml");
  RunSettings(settings, 0);
  ValueMutator values(20261216u);
  // Each call starts again from the unedited settings, so no text carries more than three edits.
  for (int i = 0; i < kSettingsMutants; ++i) RunSettings(values.Next(settings), i);
  test::ByteMutator bytes(settings, 20261217u);
  for (int i = 0; i < kSettingsMutants; ++i) RunSettings(bytes.Next(), i);
  // Without a tourney block, as a hiscores file without one asks for the defaults.
  RunSettings(
      "<GameSettings><Tourney><Levels><Level button_id='x' adv_level='1' page='2000000000'"
      " page_level='-2147483648'/></Levels></Tourney></GameSettings>",
      1);
}

// The bonus file and the field part of Common. A stand-in kind fills every row of the
// bonus table, so each kind's common settings are read and cloned too.
class CFuzzBonus : public ABonus {
public:
  // Builds a prototype from its element; the next constructor makes a clone of a prototype for one
  // data source.
  CFuzzBonus(const CXmlNode& element, int value) : ABonus(element, value) {}
  CFuzzBonus(const CFuzzBonus& prototype, IBonusDataSource* data_source) : ABonus(prototype, data_source) {}
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override {
    return std::make_shared<CFuzzBonus>(*this, data_source);
  }
  bool CanApply(int) override { return true; }
  bool CanApplyAt(int) override { return true; }
  // An assignment, not a comparison: it sets the running flag that RunBonuses looks for in a later
  // clone, and returns true.
  bool Apply(int) override { return _active = true; }
  void GetAffectedCells(int, std::vector<int>& cells) override { cells.clear(); }
  bool IsBusy() const override { return false; }
  void Finish() override { _active = false; }
  void Cancel() override { _active = false; }
  void OnIdle() override {}
  void Update(float) override {}
  void Render(int) override {}
};

// Has the signature of a constructor table row, so this one function can fill the whole table.
std::shared_ptr<ABonus> MakeFuzzBonus(const CXmlNode& element, int value) {
  return std::make_shared<CFuzzBonus>(element, value);
}

class GameBonusFuzzTest : public GameDataFuzzTest {
public:
  // saved_rows is copied in the initialiser, before the body overwrites the table.
  GameBonusFuzzTest() : saved_rows(BonusConstructors()) { BonusConstructors().fill(&MakeFuzzBonus); }
  ~GameBonusFuzzTest() override {
    // The table outlives the fixture, so tests that run later would be given CFuzzBonus objects if
    // the rows were not put back.
    BonusConstructors() = saved_rows;
    CGameField::ResetSettingsForTest();
  }

  void RunBonuses(const std::string& text) {
    xml_file_ptr document;
    try {
      document = new CXmlFile(text, true);
    } catch (const core::crush_exception&) {
      return;  // shipped content that does not parse is fatal by design
    }
    // Local to the run, unlike the depots behind Create and Destroy functions, so it needs no
    // teardown.
    const CBonusDepot depot(document->GetNode("Bonuses"));
    for (const BonusFlightDesc* flight : {&depot.GetChipFlight(), &depot.GetUnselectFlight()})
      flight->movement.GetAttributeFloat("duration", 1.0f);
    // Goes past both ends of the table; where no bonus comes back the index is skipped.
    for (int index = -2; index <= 12; ++index) {
      depot.GetBonusDestOffset(index);
      const std::shared_ptr<IBonus> bonus = depot.CreateBonus(index, nullptr);
      if (!bonus) continue;
      // The values go up with the index: kind 0 has 10 and kind 9 has 19.
      ASSERT_EQ(bonus->GetValue(), 10 + index);
      bonus->Apply(index);
      bonus->GetCursor();
      // The bonus applied above is running now. A new clone of the same kind must not be, or the
      // flag would have reached the prototype.
      ASSERT_FALSE(depot.CreateBonus(index, nullptr)->IsActive()) << "a clone shares its run";
    }
  }

  void RunFieldSettings(const std::string& text) {
    xml_file_ptr document;
    try {
      document = new CXmlFile(text, true);
    } catch (const core::crush_exception&) {
      return;
    }
    // The settings belong to the class, not to an object, so values from the previous text have to
    // go before this one is loaded.
    CGameField::ResetSettingsForTest();
    CGameField::LoadSettings(document->GetNode("GameSettings").GetChild("Common"));
    // The aliases of a block come out of the text, so a list longer than the whole text means it
    // has run away.
    for (const ScoreFlyingCompoundDesc& block : CGameField::Settings().flying_numbers)
      ASSERT_LE(block.digit_aliases.size(), text.size());
  }

  std::array<BonusConstructor, kBonusKinds> saved_rows;
};

TEST_F(GameBonusFuzzTest, DamagedBonusesAndFieldSettings) {
  // The member function pointer lets both files go through the same mutants, each with its own Run
  // method.
  struct Target {
    const char* file;
    void (GameBonusFuzzTest::*run)(const std::string&);
  };
  const Target targets[] = {{"Settings/Scenes/Game/bonuses.xml", &GameBonusFuzzTest::RunBonuses},
                            {"Settings/Scenes/Game/game_settings.xml", &GameBonusFuzzTest::RunFieldSettings}};
  for (const Target& target : targets) {
    SCOPED_TRACE(target.file);
    std::string text = ReadContent(target.file);
    // Only the field part of the settings, so the edits land on it.
    const size_t common = text.find("<Common"), end = text.find("</Common>");
    if (common != std::string::npos && end != std::string::npos)
      text = "<GameSettings>" + text.substr(common, end + 9 - common) + "</GameSettings>";
    (this->*target.run)(text);
    ValueMutator values(20261220u);
    for (int i = 0; i < kSettingsMutants; ++i) (this->*target.run)(values.Next(text));
    test::ByteMutator bytes(text, 20261221u);
    for (int i = 0; i < kSettingsMutants / 2; ++i) (this->*target.run)(bytes.Next());
    // The step is at least 1, so the loop also ends for a short text, and there are at most 40
    // cuts: for 4000 bytes the step is 101. Cut 0 gives an empty text.
    for (size_t cut = 0; cut < text.size(); cut += text.size() / 40 + 1) (this->*target.run)(text.substr(0, cut));
    // Every time in seconds at once out of range or not a number.
    for (const char* bad : {"nan", "inf", "-inf", "1e30", "-1e30", "1e40", "0x7fffffff"})
      (this->*target.run)(
          std::regex_replace(text, std::regex("(time|delay|duration|delay_between_moves|delay_per_move)=\"[^\"]*\""),
                             std::string("$1=\"") + bad + "\""));
  }
  // Shows that the replaced times took effect. The pattern has no left boundary, so time also
  // matches the end of hide_time; without this warning the replacements might have changed nothing
  // and still passed.
  const std::vector<std::string> warnings = Warnings();
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& line) {
    return line.find("ChipsHideMode@hide_time") != std::string::npos;
  })) << "the bad times never reached the conversion";
}

TEST_F(GameDataFuzzTest, DamagedLevels) {
  // The chip kinds first, as the game has them before any level.
  fs->files["Settings/Scenes/Game/game_balls.xml"] = ReadContent("Settings/Scenes/Game/game_balls.xml");
  // Stays in place for all the levels below; the fixture's destructor takes it down.
  CreateChipsDepot();
  for (const char* file : kFuzzLevels) {
    const std::string level = ReadContent(file);
    // The unedited level has to pass before its mutants say anything.
    RunLevel(level, file);
    ValueMutator values(20261218u);
    for (int i = 0; i < kLevelMutants; ++i)
      RunLevel(values.Next(level), std::string(file) + " value mutant " + std::to_string(i));
    test::ByteMutator bytes(level, 20261219u);
    for (int i = 0; i < kLevelMutants / 4; ++i)
      RunLevel(bytes.Next(), std::string(file) + " byte mutant " + std::to_string(i));
    // From an empty text to nearly the whole level in at most 40 steps.
    for (size_t cut = 0; cut < level.size(); cut += level.size() / 40 + 1) RunLevel(level.substr(0, cut), "cut");
  }
}

TEST_F(GameDataFuzzTest, DamagedChipKinds) {
  // The extras scale their levels by the adventure's; the last runs have no extras levels.
  const xml_file_ptr settings(new CXmlFile(ReadContent("Settings/Scenes/Game/game_settings.xml"), true));
  // This depot and the extras stay in place across the RunChips calls, which build and destroy
  // just the chips and level depots.
  CreateAdventureDepot(settings->GetNode("GameSettings").GetChild("Adventure"));
  CreateExtrasDepot(settings->GetNode("GameSettings").GetChild("Extras"));
  const std::string balls = ReadContent("Settings/Scenes/Game/game_balls.xml");
  RunChips(balls, 0);
  ChipKindsMutator chips(20261220u);
  for (int i = 0; i < kChipsMutants; ++i) RunChips(chips.Next(balls), i);
  // More than 300 * 3 / 4 = 225 of the 301 runs so far have to parse; otherwise too many mutants
  // would stop at the parse error and test nothing behind it.
  EXPECT_GT(chips_loaded, kChipsMutants * 3 / 4);  // the edits keep most texts well-formed
  test::ByteMutator bytes(balls, 20261221u);
  for (int i = 0; i < kChipsMutants / 2; ++i) RunChips(bytes.Next(), i);
  for (size_t cut = 0; cut < balls.size(); cut += balls.size() / 30 + 1) RunChips(balls.substr(0, cut), 3);
  DestroyExtrasDepot();
  CreateExtrasDepot(test::XmlRoot("<Extras/>"));
  for (int i = 0; i < 8; ++i) RunChips(chips.Next(balls), i);
}

TEST_F(GameDataFuzzTest, DamagedFieldObjects) {
  for (const FieldObjectsFile& file : kFieldObjectsFiles) fs->files[file.path] = file.seed;
  // With the four seeds in place, this run has to pass before any file is damaged.
  RunFieldObjects();
  // Raised for each mutator made, so files with similar texts do not get the same edits.
  uint32_t seed = 20261222u;
  for (const FieldObjectsFile& file : kFieldObjectsFiles) {
    SCOPED_TRACE(file.path);
    std::vector<std::string> texts = {file.seed};
    const std::string shipped = ReadOptionalContent(file.path);
    if (!shipped.empty()) texts.push_back(shipped);
    for (const std::string& text : texts) {
      FieldObjectsMutator values(seed++, file.item);
      for (int i = 0; i < kFieldObjectMutants; ++i) {
        // Just this file changes; the other three hold their seeds, so a failure points to the
        // file named in the trace.
        fs->files[file.path] = values.Next(text);
        RunFieldObjects();
      }
      test::ByteMutator bytes(text, seed++);
      for (int i = 0; i < kFieldObjectMutants / 2; ++i) {
        fs->files[file.path] = bytes.Next();
        RunFieldObjects();
      }
      for (size_t cut = 0; cut < text.size(); cut += text.size() / 30 + 1) {
        fs->files[file.path] = text.substr(0, cut);
        RunFieldObjects();
      }
      // Back to the seed before the next text or file takes its turn.
      fs->files[file.path] = file.seed;
    }
  }
  // Gone altogether: an empty depot and the document's warning.
  fs->files.erase(kFieldObjectsFiles[0].path);
  RunFieldObjects();
  ASSERT_NE(GetFieldBallsDepot(), nullptr);
  EXPECT_TRUE(GetFieldBallsDepot()->GetTypes().empty());
}

}  // namespace

namespace {

// Each level gets 12 value and 12 / 2 = 6 byte mutants, and each board up to 12 changed pictures
// beside its own.
constexpr int kPlayedMutants = 12;

// A whole Cell element doubled, the form a damaged profile may keep.
std::string DuplicateCell(const std::string& text, uint32_t pick) {
  std::vector<size_t> starts;
  for (size_t at = text.find("<Cell"); at != std::string::npos; at = text.find("<Cell", at + 1)) starts.push_back(at);
  if (starts.empty()) return text;
  // pick may be larger than the number of cells: with 10 cells the picks 0, 7919 and 15838 used by
  // PlayedLevels take cells 0, 9 and 8.
  const size_t begin = starts[pick % starts.size()];
  const size_t close = text.find("</Cell>", begin);
  if (close == std::string::npos) return text;
  // 7 is the length of the closing Cell tag, so the copy takes it along.
  const size_t end = close + 7;
  std::string doubled = text;
  // The copy follows its original directly, so the level names the same position twice.
  doubled.insert(end, text.substr(begin, end - begin));
  return doubled;
}

// Board pictures with their cells swapped for random tokens of every kind of cell.
std::string MutateBoard(const std::string& board, std::mt19937& random) {
  static const char* const kTokens[] = {"10",    "10g",   "10f",   "10F",   "10d",   "10dF", "10c1", "10c2",
                                        "10c20", "10c21", "10c30", "10c1L", "10c2l", "10i",  "..",   "12",
                                        "22g",   "10Fc2", "11c5",  "10gd",  "99c9",  "10c-1"};
  std::vector<std::string> lines;
  std::istringstream in(board);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The first row after the line that reads board; the settings lines above it stay untouched.
  // Without such a line this is one more than the number of lines, so the loop below does not run.
  const size_t grid = std::find(lines.begin(), lines.end(), "board") - lines.begin() + 1;
  // The test on grid also keeps the % below from dividing by zero when no row follows.
  for (int edit = 0; edit < 6 && grid < lines.size(); ++edit) {
    std::string& row = lines[grid + random() % (lines.size() - grid)];
    std::vector<std::string> tokens;
    std::istringstream words(row);
    for (std::string token; words >> token;) tokens.push_back(token);
    if (tokens.empty()) continue;
    tokens[random() % tokens.size()] = kTokens[random() % (sizeof kTokens / sizeof kTokens[0])];
    // The row is rebuilt with single spaces and as many tokens as before, so an edit changes a
    // cell but not the board's width.
    row.clear();
    for (const std::string& token : tokens) row += (row.empty() ? "" : " ") + token;
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

const char* const kPlayedBoards[] = {
    "use_ball_types 1 2 3 4\npuzzle_ball_probability 50\npuzzle_ball_power 1\npuzzle 10 0\npuzzle 11 90\nboard\n"
    "10g 10g 10g 10g 10g\n11 12c1l 10 10 10\n10 10dF 21 10c20 10\n10 10 10 10 10\n",
    "allow_ball_types 3\nboard\n10g 10g 10g\n10f 10d 10\n10 10 10\n",
};

}  // namespace

// Levels resumed into the tiles and the chips, stepped through the field's frame and written
// back from the live field: the shipped levels and board pictures, damaged (a small fixed
// count: this runs under the sanitizers).
TEST_F(GameDataFuzzTest, PlayedLevels) {
  // Published for the whole test, on the fixture's file system, because the levels are played here
  // and not just loaded.
  const test::ScopedPlayDepots depots(*fs.operator->());
  const auto played = [](const std::string& text, const std::string& what) {
    // The true asks for the level to be played as well; RunLevel leaves it out.
    EXPECT_EQ("", test::RunLevelText(text, true)) << what;
  };
  for (const char* file : kFuzzLevels) {
    const std::string level = ReadContent(file);
    played(level, file);
    ValueMutator values(20261222u);
    for (int i = 0; i < kPlayedMutants; ++i)
      played(values.Next(level), std::string(file) + " value mutant " + std::to_string(i));
    test::ByteMutator bytes(level, 20261223u);
    for (int i = 0; i < kPlayedMutants / 2; ++i)
      played(bytes.Next(), std::string(file) + " byte mutant " + std::to_string(i));
    for (uint32_t i = 0; i < 3; ++i) played(DuplicateCell(level, i * 7919u), std::string(file) + " doubled cell");
    for (size_t cut = 0; cut < level.size(); cut += level.size() / 6 + 1) played(level.substr(0, cut), "cut");
  }
  // One generator serves both boards, so a changed number of mutants for the first also changes
  // the pictures of the second.
  std::mt19937 random(20261224u);
  for (const char* board : kPlayedBoards) {
    for (int i = 0; i <= kPlayedMutants; ++i) {
      const std::string text = i == 0 ? std::string(board) : MutateBoard(board, random);
      LevelData data;
      std::string error;
      // A mutated picture may be refused, which is no failure here.
      if (!gamedata::ParseLevelBoard(text, data, error)) continue;
      // RunLevelText takes level text, so the parsed board is written out in that form first.
      played(WriteLevelText(data), "board " + text);
    }
  }
}

// A fuzz finding, byte for byte: a Ball whose "active" reads false yet names a chip, beside
// a column of the same kind. Played, stored and resumed, its text must come back as itself.
const char* const kOutOfPlayChipFinding =
    "<?xml version=\"1.0\" ?>\n"
    "<Level>\n"
    "<Settings play_time=\"600\" allow_ball_types=\"6\" start_level_emitter_offset = \"0 0\" use_ball_types=\"1 2 3 4 "
    "5 \" puzzle_ball_power=\"0\" puzzle_ball_probability=\"0\" puzzle_ball_probability_at_start=\"0\" />\n"
    "<Puzzles>\n"
    "<Puzzle tile=\"10\" angle=\"0\" />\n"
    "</Puzzles>\n"
    "<Field width=\"8\" height=\"8\" pos_x=\"320\" pos_y=\"174\" >\n"
    "<Cell x=\"0\" y=\"0\" >\n"
    "<Tile type=\"1\" />\n"
    "<Ball type=\"1\" type=\"5\" active=\"1\" generator=\"1\"  />  </Cell>\n"
    "<Cell x=\"2\" y=\"4\" >\n"
    "<Tile type=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"3\" y=\"4\" >\n"
    "<Tile type=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"4\" y=\"4\" >\n"
    "<Tile type=\"1\" />\n"
    "<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
    "\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16"
    "\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16<Cell x=\"5\" y=\"4\" >\n"
    "<Tile type=\"1\" />\n"
    "<Ball type=\"4\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"6\" y=\"4\" >\n"
    "<Tile type=\"1\" />\n"
    "<Ball type=\"5\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"7\" y=\"4\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"0\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"1\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"2\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"2\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"3\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"1\" active=\"\xb1\"  /> </Cell>\n"
    "<Cell x=\"4\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"5\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"5\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"6\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"2\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"7\" y=\"5\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"0\" y=\"6\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"1\" y=\"6\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"4\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"2\" y=\"6\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"4\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"3\" y=\"6\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"2\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"4\" y=\"6\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"5\" y=\"6\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"6\" y=\"6\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"4\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"7\" y=\"6\" >\xf7<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"5\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"0\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"5\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"1\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"2\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"2\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"3\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"4\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"4\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"5\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"5\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"6\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
    "<Cell x=\"7\" y=\"7\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"2\" active=\"1\"  /> </Cell>\n"
    "</Field>\n"
    "</Level>";

TEST_F(GameDataFuzzTest, PlayedLevelWithAChipOutOfPlayStoresToItself) {
  const test::ScopedPlayDepots depots(*fs.operator->());
  // The finding holds raw bytes such as 0x16 and 0xb1 but no zero byte, so the conversion from a C
  // string keeps it whole.
  EXPECT_EQ("", test::RunLevelText(kOutOfPlayChipFinding, true));
}

namespace {

// The epochs catalogue through its holder (as the game opens it) from damaged copies of
// epochs.xml, then every read for the current player at each stage of the epoch list and
// with indices just outside the lists, on the real player's record.
class EpochsDataFuzzTest : public test::GameDepotTest {
protected:
  // The user has to exist because RunEpochs sets its epoch and play mode directly before asking
  // the depot about the current epoch.
  EpochsDataFuzzTest() {
    previous = core::GetFailureHandler();
    core::SetFailureHandler(&SilentFuzzFailure);
    CreateUser();
    GetUser()->SetGameMode(GAME_MODE_ADVENTURE);
  }
  // The depot goes before the user whose progress it reads.
  ~EpochsDataFuzzTest() override {
    DestroyEpochsDepot();
    DestroyUser();
    core::SetFailureHandler(previous);
  }

  void RunEpochs(const std::string& text) {
    fs->files[kEpochsFile] = text;
    // Takes away the catalogue of the previous text, so what is read below comes from this one
    // alone.
    DestroyEpochsDepot();
    CreateEpochsDepot(kEpochsFile);  // a broken text is a warning and an empty catalogue
    const CEpochsDepot& depot = *GetEpochsDepot();
    const unsigned epochs = depot.GetEpochCount();
    // Runs one past the last epoch: that index gives the empty epoch, as checked below, and has to
    // be readable too.
    for (unsigned e = 0; e <= epochs; ++e)
      for (const ConstructionData& c : depot.GetEpoch(e).constructions) {
        const ConstructionData& found = depot.FindConstruction(c.id);
        // Just the id is compared, because a mutant may hold the same id twice and either
        // construction is then a right answer.
        ASSERT_EQ(found.id, c.id);
        ASSERT_LE(depot.GetConstructionGroup(c.id), 2);
      }
    ASSERT_EQ(&depot.GetEpoch(epochs), &CEpochsDepot::EmptyEpoch());
    ASSERT_EQ(&depot.GetFinalConstruction(depot.GetFinalConstructionCount()), &CEpochsDepot::EmptyConstruction());
    ASSERT_EQ(depot.GetConstructionGroup(""), CONSTRUCTION_GROUP_FINAL);
    CUser& user = *GetUser();
    // Covers a value before the first epoch, the first two, the last, the stage after the last and
    // values beyond it. With an empty catalogue some of these coincide.
    for (const int epoch :
         {-1, 0, 1, static_cast<int>(epochs) - 1, static_cast<int>(epochs), static_cast<int>(epochs) + 1, 2147483647}) {
      // Written to the field itself, so an epoch outside the list gets in as it is.
      user._i_epoch = epoch;
      for (const PlayMode play : {PLAY_MODE_NONE, PLAY_MODE_TIMED, PLAY_MODE_TIMELESS}) {
        user._play_mode = play;
        // Asked again for each epoch and play mode, since the index rules below depend on it.
        const unsigned count = depot.GetCurEpochConstructionCount();
        // With a count of 0, count - 1 wraps to the largest unsigned, which is just one more index
        // outside the list.
        for (const unsigned index : {0u, 1u, count - 1, count, count + 1, ~0u}) {
          const ConstructionData& c = depot.GetCurEpochConstruction(index);
          if (index >= count) {
            ASSERT_EQ(&c, &CEpochsDepot::EmptyConstruction());
          }
          for (const int type : {-1, 0, 1, 4, 5, 20}) {
            const int price = depot.GetCurEpochPrice(index, type);
            // An epoch equal to the number of epochs is the stage after the last one and still in
            // range: with 3 epochs, -1 and 4 must cost 0, while 3 may have a price.
            if (epoch < 0 || epoch > static_cast<int>(epochs)) {
              ASSERT_EQ(price, 0);
            }
          }
          const bool can_buy = depot.CanBuyCurEpochConstruction(index);
          // With 3 epochs and a count of 5, epochs -1 and 4 refuse every index, epochs 0 to 2
          // refuse an index from 5 on, and epoch 3 is left open.
          if (epoch < 0 || epoch > static_cast<int>(epochs) || (epoch < static_cast<int>(epochs) && index >= count)) {
            ASSERT_FALSE(can_buy);
          }
        }
        depot.HasBuyableConstruction();
      }
    }
  }

  core::failure_handler previous;
  test::DebugCapture quiet;
};

TEST_F(EpochsDataFuzzTest, DamagedEpochs) {
  const std::string epochs = ReadContent("Settings/Scenes/Shop/epochs.xml");
  RunEpochs(epochs);
  // A broken text gives an empty catalogue without failing, so this makes sure that the shipped
  // file really was read and the mutants start from something.
  ASSERT_GT(GetEpochsDepot()->GetEpochCount(), 0u);
  ValueMutator values(20261217u);
  for (int i = 0; i < kEpochsMutants; ++i) RunEpochs(values.Next(epochs));
  test::ByteMutator bytes(epochs, 20261218u);
  for (int i = 0; i < kEpochsMutants / 3; ++i) RunEpochs(bytes.Next());
  // At most 20 cuts, beginning with the empty text, which must give an empty catalogue and not an
  // error.
  for (size_t cut = 0; cut < epochs.size(); cut += epochs.size() / 20 + 1) RunEpochs(epochs.substr(0, cut));
}

}  // namespace
