/*
 * Checks the game's content for values that load but then hang, crash or silently do nothing in
 * play. A rule is a function that takes the settings root and an opener for other files, and
 * appends one sentence for each problem it finds, so one run reports many at once.
 * GameContentRules and EpochsContentRules hand out the tables that name the rules.
 * ListedLevelFiles supplies the level files, while small readers such as ChipTypesOf and
 * FieldLooksOf collect what a file defines so that rules can compare it with what others use.
 * Where a file is absent, many rules stay silent and leave that finding to its loader.
 */
#include "GameContentRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_mode.h"
#include "scenes/game/depots/level_text.h"
#include "xml/CXmlNodeList.h"

namespace zant::gamedata {

namespace {

// Element names under Blitz/Difficulty, shared by the three blitz rules, which build their
// messages from them.
const char* const kContentDifficulties[] = {"Easy", "Normal", "Hard"};

// Asks the mode's depot instead of counting elements, so the list is the one the game would play.
// Level numbers start at 1.
std::vector<std::string> ContentFilesOfMode(const CXmlNode& mode) {
  const CGameModeDepot depot(mode);
  std::vector<std::string> files;
  for (unsigned level = 1; level <= depot.GetLevelCount(); ++level) files.push_back(depot.GetLevelFile(level));
  return files;
}

void CheckBlitzTimes(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNode difficulty = settings.GetChild("Blitz").GetChild("Difficulty");
  for (const char* name : kContentDifficulties) {
    const CXmlNode node = difficulty.GetChild(name);
    const float start = node.GetAttributeFloat("start_time", 0);
    const float max = node.GetAttributeFloat("max_time", 0);
    // Written as !(x > 0) so that a value that is not a number fails too. A time left out reads as
    // 0 and is reported; equal times pass, while a start of 60 with a maximum of 50 does not.
    if (!(start > 0) || !(max > 0) || max < start)
      problems.push_back(std::string("Blitz ") + name +
                         ": start_time and max_time must be above 0 and max_time not below start_time, or every "
                         "blitz level ends at once");
  }
}

void CheckBlitzSlowTime(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNode difficulty = settings.GetChild("Blitz").GetChild("Difficulty");
  for (const char* name : kContentDifficulties) {
    const CXmlNode node = difficulty.GetChild(name);
    // The coefficient matters only when there is a slow time. Left out it reads as 0 and is
    // reported, as 0.5 would be; exactly 1 passes.
    if (node.GetAttributeFloat("slow_time", 0) > 0 && !(node.GetAttributeFloat("slow_time_coeff", 0) >= 1))
      problems.push_back(std::string("Blitz ") + name +
                         ": a slow_time needs a slow_time_coeff of at least 1; the level timer divides by it");
  }
}

void CheckBlitzHeat(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNode difficulty = settings.GetChild("Blitz").GetChild("Difficulty");
  for (const char* name : kContentDifficulties) {
    // The default of 10 lets a missing key pass, so what gets reported is a written value of 0 or
    // less.
    if (difficulty.GetChild(name).GetChild("SuperMode").GetAttributeInt("activation_complete_moves", 10) <= 0)
      problems.push_back(std::string("Blitz ") + name +
                         ": activation_complete_moves must be above 0; the field's heat divides by it");
  }
}

// The number of pages is the highest page any tourney level names, not a count of levels. With
// levels up to page 4, a bot that has three Page elements is reported.
void CheckTourneyBots(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNode tourney = settings.GetChild("Tourney");
  const CXmlNodeList levels = tourney.GetChild("Levels").GetNodes("Level");
  int pages = 0;
  for (unsigned i = 0; i < levels.GetCount(); ++i)
    pages = std::max(pages, levels.GetNode(i).GetAttributeInt("page", 0));
  const CXmlNodeList bots = tourney.GetChild("AutoHiscores").GetNodes("Bot");
  if (bots.GetCount() == 0) problems.push_back("Tourney: no Bot under AutoHiscores; the default hiscores stay empty");
  for (unsigned i = 0; i < bots.GetCount(); ++i) {
    const CXmlNode bot = bots.GetNode(i);
    if (static_cast<int>(bot.GetNodes("Page").GetCount()) < pages)
      problems.push_back("Tourney: bot '" + bot.GetAttribute("name") + "' lacks a Page for each of the " +
                         std::to_string(pages) + " pages");
  }
}

// A tourney level has no file of its own: adv_level is the number of the adventure level it
// borrows, and that file gives the play_time that closes the row.
void CheckTourneyTimes(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  const CGameModeDepot adventure(settings.GetChild("Adventure"));
  const CXmlNodeList levels = settings.GetChild("Tourney").GetChild("Levels").GetNodes("Level");
  for (unsigned i = 0; i < levels.GetCount(); ++i) {
    const CXmlNode level = levels.GetNode(i);
    const std::string file = adventure.GetLevelFile(static_cast<unsigned>(level.GetAttributeInt("adv_level", 0)));
    const float times[] = {level.GetAttributeFloat("ace_time", 0), level.GetAttributeFloat("gold_time", 0),
                           level.GetAttributeFloat("silver_time", 0), level.GetAttributeFloat("bronze_time", 0),
                           open(file).GetChild("Settings").GetAttributeFloat("play_time", 0)};
    bool rising = true;
    // Four comparisons cover the five times, and they are strict: 30, 45, 60, 90 with a play_time
    // of 120 passes, while two equal neighbours fail.
    for (int k = 0; k < 4; ++k) rising = rising && times[k] < times[k + 1];
    if (!rising)
      problems.push_back("Tourney " + level.GetAttribute("button_id") +
                         ": ace, gold, silver and bronze times and the level's play_time must rise in this order");
  }
}

void CheckTourneyButtons(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNodeList levels = settings.GetChild("Tourney").GetChild("Levels").GetNodes("Level");
  std::map<int, int> per_page;
  for (unsigned i = 0; i < levels.GetCount(); ++i) {
    const CXmlNode level = levels.GetNode(i);
    const int page = level.GetAttributeInt("page", 0);
    const int place = level.GetAttributeInt("page_level", 0);
    char expected[64];
    // Pages and places count from 1 in the settings but from 0 in the button's name, so page 2,
    // place 3 must be TOURNEY_LEVEL_1_02.
    std::snprintf(expected, sizeof expected, "TOURNEY_LEVEL_%d_%02d", page - 1, place - 1);
    const std::string button = level.GetAttribute("button_id");
    if (page < 1 || place < 1 || place > 6 || button != expected)
      problems.push_back("Tourney: button '" + button + "' on page " + std::to_string(page) + " place " +
                         std::to_string(place) + " must be " + expected + " with a place of 1 to 6");
    // Tested for exactly 7, so a page with nine levels is reported once and not for each level too
    // many.
    if (++per_page[page] == 7)
      problems.push_back("Tourney: page " + std::to_string(page) + " holds more than 6 levels");
  }
}

void CheckCupIds(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNodeList cups = settings.GetChild("Blitz").GetChild("Cups").GetNodes("Cup");
  for (unsigned i = 0; i < cups.GetCount(); ++i) {
    const std::string id = cups.GetNode(i).GetAttribute("id");
    const size_t n = id.size();
    // The length is tested first, which keeps both index reads inside the string. The casts are
    // needed because isdigit is undefined for negative char values. An id ending in "07" passes;
    // one ending in "p7" does not.
    if (n < 2 || !std::isdigit(static_cast<unsigned char>(id[n - 1])) ||
        !std::isdigit(static_cast<unsigned char>(id[n - 2])))
      problems.push_back("Blitz cup '" + id + "': the id must end in two digits, the cup's number");
  }
}

void CheckExtrasLevels(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  // Goes by the depot's list, so Level elements that the depot drops do not count towards it.
  if (ContentFilesOfMode(settings.GetChild("Extras")).empty())
    problems.push_back("Extras: the level list is empty; the chip choice divides by its length");
}

// ListedLevelFiles does not add this file itself, so the fallback level needs its own check. The
// reason comes from the same document check that a level goes through before the driver loads it.
void CheckEmptyLevel(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  std::string reason;
  if (!CheckLevelDocument(open(kEmptyLevelFile), reason))
    problems.push_back(std::string(kEmptyLevelFile) + ": every fallback loads it, but " + reason);
}

void CheckActiveCellsHaveTiles(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  for (const std::string& file : ListedLevelFiles(settings)) {
    const CXmlNode field = open(file).GetChild("Field");
    ForEachLevelCell(field, field.GetAttributeInt("width", 0), field.GetAttributeInt("height", 0),
                     [&](int x, int y, const CXmlNode& tile, const CXmlNode& ball) {
                       // A type of -1 stands for a cell without a tile. Inactive cells may lack
                       // one.
                       if (ball.GetAttributeBool("active", false) && ReadLevelTile(tile).type == -1)
                         problems.push_back(file + ": active cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                            ") has no Tile and would vanish from a resumed level");
                     });
  }
}

// Two rules in one: some tile must have layers, and the level must have at least as many Puzzle
// looks as its deepest tile has layers. A tile of three layers with two looks is reported.
void CheckPuzzleLayers(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  for (const std::string& file : ListedLevelFiles(settings)) {
    const CXmlNode level = open(file);
    const CXmlNode field = level.GetChild("Field");
    int most = 0;
    ForEachLevelCell(field, field.GetAttributeInt("width", 0), field.GetAttributeInt("height", 0),
                     [&](int, int, const CXmlNode& tile, const CXmlNode&) {
                       const LevelTileData data = ReadLevelTile(tile);
                       // Layers written on a cell without a tile do not count, since there is
                       // nothing there to carry them.
                       if (data.type != -1) most = std::max(most, data.puzzle_count);
                     });
    if (most <= 0)
      problems.push_back(file + ": no tile has puzzle layers, so the level would end at once");
    else if (static_cast<int>(ReadLevelPuzzles(level).size()) < most)
      problems.push_back(file + ": tiles have up to " + std::to_string(most) + " puzzle layers but fewer Puzzle looks");
  }
}

// Reads the Level elements directly, because a level without an id would already be gone from the
// depot's list. Without an id the attribute reads as 0, so a written 0 is reported as well. The
// message gives the position counted from 1.
void CheckLevelIds(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  for (const char* mode : {"Adventure", "Blitz", "Tourney", "Extras"}) {
    const CXmlNodeList levels = settings.GetChild(mode).GetChild("Levels").GetNodes("Level");
    for (unsigned i = 0; i < levels.GetCount(); ++i)
      if (levels.GetNode(i).GetAttributeInt("id", 0) == 0)
        problems.push_back(std::string(mode) + ": Level " + std::to_string(i + 1) +
                           " has no id; it would be dropped and the levels after it would move up");
  }
}

// An absent attribute passes; a present one must be exactly 0 or 1, so "true", "yes" and an empty
// text are all reported.
void CheckBooleanText(const CXmlNode& node, const char* name, const std::string& where,
                      std::vector<std::string>& problems) {
  std::string text;
  if (node.QueryAttribute(name, text) && text != "0" && text != "1")
    problems.push_back(where + ": " + name + "=\"" + text + "\" must be 1 or 0");
}

void CheckBooleans(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  for (const char* mode : {"Adventure", "Blitz", "Tourney", "Extras"})
    CheckBooleanText(settings.GetChild(mode).GetChild("Levels"), "cycled", std::string(mode) + "/Levels", problems);
  std::vector<std::string> files = ListedLevelFiles(settings);
  // The fallback level is added by hand here and in the other rules that must cover it, as the
  // listed files come from the modes.
  files.push_back(kEmptyLevelFile);
  for (const std::string& file : files) {
    // Walks the raw Cell elements because the rule is about the attribute's text, which a parsed
    // level no longer holds.
    const CXmlNodeList cells = open(file).GetChild("Field").GetNodes("Cell");
    for (unsigned i = 0; i < cells.GetCount(); ++i) {
      const CXmlNode ball = cells.GetNode(i).GetChild("Ball");
      for (const char* name : {"active", "generator", "disable"}) CheckBooleanText(ball, name, file, problems);
    }
  }
}

// The bonus file and the field part of Common: values that would hang or divide by zero.
const char* const kBonusesFile = "Settings/Scenes/Game/bonuses.xml";
// Two elements under Common of the same layout; the trail and divisor rules run over both.
const char* const kBonusFlights[] = {"BonusChipFlight", "BonusUnselectFlight"};

void CheckTrailSteps(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  // A missing file is the loaders' finding; these rules look at what it holds.
  const CXmlNode bonuses = open(kBonusesFile);
  if (!bonuses.IsValid()) return;
  const CXmlNode common = bonuses.GetChild("Common");
  // A missing Tail or step_length reads as 0 and is reported just like a written 0.
  for (const char* flight : kBonusFlights)
    if (!(common.GetChild(flight).GetChild("Tail").GetAttributeFloat("step_length", 0) > 0))
      problems.push_back(std::string(kBonusesFile) + ": " + flight +
                         "/Tail needs a step_length above 0, or the trail never stops laying copies");
}

// Its defaults, 90 and (3, 5), are not zero, so missing keys pass and only a written 0 is a
// problem. Negative values pass, as they can be divided by.
void CheckDivisors(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  if (!bonuses.IsValid()) return;
  const CXmlNode common = bonuses.GetChild("Common");
  if (common.GetAttributeFloat("selected_bonus_to_cursor_speed", 90) == 0)
    problems.push_back(std::string(kBonusesFile) + ": selected_bonus_to_cursor_speed is 0; the flight divides by it");
  for (const char* flight : kBonusFlights) {
    const core::vec2 k = common.GetChild(flight).GetAttributeVec2("mid_point_k", core::vec2(3, 5));
    if (k.x == 0 || k.y == 0)
      problems.push_back(std::string(kBonusesFile) + ": " + flight +
                         " mid_point_k holds a 0; the flight's curve divides by both");
  }
}

// The kinds' own settings in the bonus file: values with which a bonus does nothing, flies
// home at once or crashes.
void CheckFreezeTime(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  if (!bonuses.IsValid()) return;
  // The default of 0 means that a missing Time element is reported too, not just a bad value in
  // it.
  if (!(bonuses.GetChild("Time").GetAttributeFloat("freeze_time", 0) > 0))
    problems.push_back(std::string(kBonusesFile) +
                       ": Time needs a freeze_time above 0, or the time bonus is spent and freezes nothing");
}

// The two movement values are tested separately, so a file lacking both gets two messages, each
// naming its key.
void CheckUnselectMovement(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  if (!bonuses.IsValid()) return;
  const CXmlNode movement = bonuses.GetChild("Common").GetChild("BonusUnselectFlight").GetChild("Movement");
  for (const char* name : {"duration", "short_distance_speed"})
    if (!(movement.GetAttributeFloat(name, 0) > 0))
      problems.push_back(std::string(kBonusesFile) + ": BonusUnselectFlight/Movement needs a " + name +
                         " above 0, or a bonus let go is back on its button before anyone sees it fly");
}

// Tests only that the alias is there, not that the particles know it.
void CheckChariotEmitter(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  if (!bonuses.IsValid()) return;
  if (bonuses.GetChild("Chariot").GetChild("Emitters").GetAttribute("left_emitter").empty())
    problems.push_back(std::string(kBonusesFile) +
                       ": Chariot/Emitters needs a left_emitter; the chariot's breaks follow it, so without one "
                       "the bonus is spent and breaks nothing");
}

// Whether a shape breaks the chip it is aimed at: a cell at its centre with some power.
bool ShapeHitsItsCentre(const CXmlNode& shape) {
  const CXmlNodeList cells = shape.GetNodes("Cell");
  for (unsigned i = 0; i < cells.GetCount(); ++i) {
    const CXmlNode cell = cells.GetNode(i);
    // The offsets default to 0 and so does the power. A Cell with nothing but power=1 therefore
    // counts as the centre, while one with dx=0 and dy=0 but no power does not.
    if (cell.GetAttributeInt("dx", 0) == 0 && cell.GetAttributeInt("dy", 0) == 0 &&
        cell.GetAttributeInt("power", 0) >= 1)
      return true;
  }
  return false;
}

void CheckBombCentre(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  // A missing Shape has no cells and is reported; an absent file ends the rule without a word.
  if (!bonuses.IsValid() || ShapeHitsItsCentre(bonuses.GetChild("Bomb").GetChild("Shape"))) return;
  problems.push_back(std::string(kBonusesFile) +
                     ": Bomb/Shape needs a Cell dx=0 dy=0 with power 1 or more, or the chip the player "
                     "bombed stays");
}

void CheckLastChanceCentre(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  // Same test as for the bomb, on the shape used for each blast of this bonus.
  if (!bonuses.IsValid() || ShapeHitsItsCentre(bonuses.GetChild("LastChance").GetChild("Shape"))) return;
  problems.push_back(std::string(kBonusesFile) +
                     ": LastChance/Shape needs a Cell dx=0 dy=0 with power 1 or more, or every chip a blast "
                     "picks stays where it is");
}

// A phoenix without a pause between its stages burns them in consecutive frames: one flash.
void CheckPhoenixStageDelay(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  if (!bonuses.IsValid()) return;
  // Missing and zero are the same here, since the attribute defaults to 0.
  if (!(bonuses.GetChild("Phoenix").GetAttributeFloat("stage_delay", 0) > 0))
    problems.push_back(std::string(kBonusesFile) +
                       ": Phoenix needs a stage_delay above 0, or its stages burn one a frame and look like one");
}

// Covers two counts for each of two bonuses. A missing count reads as 0, which is allowed, so only
// a written negative number is reported.
void CheckStrikeCounts(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode bonuses = open(kBonusesFile);
  if (!bonuses.IsValid()) return;
  for (const char* kind : {"Lightning", "LastChance"})
    for (const char* name : {"total_kills", "puzzle_kills"})
      if (bonuses.GetChild(kind).GetAttributeInt(name, 0) < 0)
        problems.push_back(std::string(kBonusesFile) + ": " + kind + " " + name +
                           " is below 0; a count of strikes is 0 or more");
}

// These times stand in the settings themselves, not in the bonus file. There is no default to fall
// back on, so a missing one is reported like a 0.
void CheckHideTimes(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNode hide = settings.GetChild("Common").GetChild("ChipsHideMode");
  for (const char* name : {"hide_time", "show_time"})
    if (!(hide.GetAttributeFloat(name, 0) > 0))
      problems.push_back(std::string("Common/ChipsHideMode: ") + name +
                         " must be above 0; the chips' fade divides by it");
}

// The field rests only once a landing's bounce ends: a long one holds up every move after a
// fall. Missing keys count at the game's defaults, which are far too slow to play.
void CheckBounceTime(const CXmlNode& settings, const LevelOpener&, std::vector<std::string>& problems) {
  const CXmlNode bounce = settings.GetChild("Common").GetChild("BounceEffect");
  const float squash = bounce.GetAttributeFloat("flattening_time", 1.5f);
  const float rise = bounce.GetAttributeFloat("time", 0.5f);
  // The rise time counts twice. With both keys missing the sum is 1.5 + 2 x 0.5 = 2.5 s and is
  // reported; 0.1 and 0.1 give 0.3 s and pass.
  const float total = squash + 2.0f * rise;
  if (!(total < 0.5f)) {
    char text[64];
    // %g prints the sum without trailing zeros, so the message says 2.5 and not 2.500000.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(total));
    problems.push_back(std::string("Common/BounceEffect: a bounce lasts ") + text +
                       " s (flattening_time + 2 x time); under 0.5 s keeps the field from waiting on every landing");
  }
}

// Chip kinds: game_balls.xml and the chip types the settings and levels name.
const char* const kChipKindElements[] = {"Ball", "BonusBall", "PuzzleBall", "MultiBall", "PrizeBall"};

// The types of one kind element (every kind when kind is null), as the chips depot reads them.
std::set<int> ChipTypesOf(const CXmlNode& balls, const char* kind) {
  std::set<int> types;
  for (const char* element : kChipKindElements) {
    // One side is made a std::string so that == compares the text; two char pointers would be
    // compared by address.
    if (kind && std::string(kind) != element) continue;
    const CXmlNodeList list = balls.GetNodes(element);
    for (unsigned i = 0; i < list.GetCount(); ++i) types.insert(list.GetNode(i).GetAttributeInt("type", -1));
  }
  return types;
}

// Numbers the elements within their own kind, from 1, so "BonusBall 2" is the second BonusBall of
// the file. An element without a type reads as -1 and is reported.
void CheckChipTypes(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  // A missing file is the loaders' finding; these rules look at what it holds.
  const CXmlNode balls = open(kChipKindsFile);
  if (!balls.IsValid()) return;
  for (const char* element : kChipKindElements) {
    const CXmlNodeList list = balls.GetNodes(element);
    for (unsigned i = 0; i < list.GetCount(); ++i) {
      const int type = list.GetNode(i).GetAttributeInt("type", -1);
      if (type < 1)
        problems.push_back(std::string(kChipKindsFile) + ": " + element + " " + std::to_string(i + 1) +
                           " has chip type " + std::to_string(type) +
                           "; chip types start at 1, and a lower one matches every colour");
    }
  }
}

// Tile types of the levels (their tiles and puzzle looks) and of the fill tiles: each a Tile
// of the tiles' looks, or it draws nothing.
void CheckLevelTileTypes(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems);

void CheckLevelChipTypes(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  // The tile types belong to the same named rule. They are checked before the chip kinds file is
  // tested, so their findings appear even when that file is absent.
  CheckLevelTileTypes(settings, open, problems);
  const CXmlNode balls = open(kChipKindsFile);
  if (!balls.IsValid()) return;
  const std::set<int> chips = ChipTypesOf(balls, nullptr);
  // Kept apart from the full set because a prize must be a PrizeBall; a chip of another kind is
  // not enough.
  const std::set<int> prizes = ChipTypesOf(balls, "PrizeBall");
  std::vector<std::string> files = ListedLevelFiles(settings);
  files.push_back(kEmptyLevelFile);
  for (const std::string& file : files) {
    LevelData data;
    // A level that cannot be read gives no chip types to compare, so it is passed over here.
    if (!ReadLevelData(open(file), data)) continue;
    for (const int type : data.use_ball_types)
      if (!chips.count(type))
        problems.push_back(file + ": use_ball_types names chip type " + std::to_string(type) + ", which " +
                           kChipKindsFile + " lacks; the level would draw nothing for it");
    // A chip type of -1 is a cell that places no chip. The message is repeated for each cell
    // concerned, not once for each type.
    for (const LevelCellData& cell : data.cells)
      if (cell.ball.chip_type != -1 && !chips.count(cell.ball.chip_type))
        problems.push_back(file + ": a Ball of type " + std::to_string(cell.ball.chip_type) + ", which " +
                           kChipKindsFile + " lacks; the cell would show no chip");
  }
  // Pairs of a mode and one of its prize tables. Blitz has one table more than the others, for its
  // super mode. A table the settings lack has no Prize elements and adds nothing.
  const std::pair<const char*, const char*> tables[] = {
      {"Adventure", "LongMatchPrizes"}, {"Adventure", "MatchSeriesPrizes"},    {"Blitz", "LongMatchPrizes"},
      {"Blitz", "MatchSeriesPrizes"},   {"Blitz", "SuperModeLongMatchPrizes"}, {"Tourney", "LongMatchPrizes"},
      {"Tourney", "MatchSeriesPrizes"}, {"Extras", "LongMatchPrizes"},         {"Extras", "MatchSeriesPrizes"}};
  for (const auto& [mode, table] : tables) {
    const CXmlNodeList list = settings.GetChild(mode).GetChild(table).GetNodes("Prize");
    for (unsigned i = 0; i < list.GetCount(); ++i) {
      const int type = list.GetNode(i).GetAttributeInt("prize_ball_type", -1);
      if (!prizes.count(type))
        problems.push_back(std::string(mode) + "/" + table + ": prize_ball_type " + std::to_string(type) +
                           " is no PrizeBall of " + kChipKindsFile + "; the prize would never appear");
    }
  }
}

// The field objects' looks: the four files that say how chips, tiles, locks and ice draw.
struct FieldLooksFile {
  // The path of the file and the name of its repeated element; the rules over looks walk the files
  // by this pair.
  const char* path;
  const char* item;
};
const FieldLooksFile kFieldLooksFiles[] = {
    {kFieldBallsFile, "Ball"}, {kFieldTilesFile, "Tile"}, {kFieldLocksFile, "Lock"}, {kFieldFreezesFile, "Freeze"}};
// Relies on the game's own parser, so a name passes here exactly when the parser turns it into a
// state.
bool IsFieldStateName(const std::string& name) { return ParseFieldObjectState(name) != FIELD_STATE_NONE; }

// Type → the state names its items define, as the depot reads them: an item of type -1 is
// skipped and a repeated type adds to the earlier one.
std::map<int, std::set<std::string>> FieldLooksOf(const CXmlNode& root, const char* item) {
  std::map<int, std::set<std::string>> looks;
  const CXmlNodeList items = root.GetNodes(item);
  for (unsigned i = 0; i < items.GetCount(); ++i) {
    const CXmlNode node = items.GetNode(i);
    const int type = node.GetAttributeInt("type", -1);
    if (type == -1) continue;
    // The entry is made before any state is read, so a type without a usable State is still in the
    // map, with an empty set. That keeps two findings apart: a type that is absent and a type that
    // has no look.
    std::set<std::string>& states = looks[type];
    const CXmlNodeList list = node.GetNodes("State");
    for (unsigned k = 0; k < list.GetCount(); ++k) {
      const std::string name = list.GetNode(k).GetAttribute("name");
      if (IsFieldStateName(name)) states.insert(name);
    }
  }
  return looks;
}

void CheckChipLooks(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  // A missing file is the loaders' finding; these rules look at what it holds.
  const CXmlNode balls = open(kChipKindsFile);
  const CXmlNode looks_root = open(kFieldBallsFile);
  // Needs both files, as it compares what one defines with what the other draws; if either is
  // absent there is nothing sensible to say.
  if (!balls.IsValid() || !looks_root.IsValid()) return;
  const std::map<int, std::set<std::string>> looks = FieldLooksOf(looks_root, "Ball");
  for (const int type : ChipTypesOf(balls, nullptr)) {
    const auto found = looks.find(type);
    // The two states are tested separately, so a chip type missing from the looks file altogether
    // gets two messages.
    for (const char* state : {"DEFAULT", "CREATE"})
      if (found == looks.end() || !found->second.count(state))
        problems.push_back(std::string(kFieldBallsFile) + ": chip type " + std::to_string(type) + " has no " + state +
                           " look; a chip created without one never settles and the level never ends");
  }
}

// The tile types the levels and the field's fill tiles use.
std::set<int> UsedTileTypes(const CXmlNode& settings, const LevelOpener& open) {
  std::set<int> types;
  // Uses the listed levels and the fallback level, since a tile drawn by any of them needs a look.
  std::vector<std::string> files = ListedLevelFiles(settings);
  files.push_back(kEmptyLevelFile);
  for (const std::string& file : files) {
    LevelData data;
    if (!ReadLevelData(open(file), data)) continue;
    for (const LevelCellData& cell : data.cells)
      if (cell.tile.type != -1) types.insert(cell.tile.type);
    // A puzzle look names a tile too, and that tile may not appear in any cell.
    for (const PuzzleLook& look : data.puzzles) types.insert(look.tile);
  }
  const CXmlNodeList fill = settings.GetChild("Common").GetChild("FieldAppear").GetChild("FillTiles").GetNodes("*");
  // Takes child elements of whatever name. One without a type counts as type 0, so Tile 0 must
  // then exist.
  for (unsigned i = 0; i < fill.GetCount(); ++i) types.insert(fill.GetNode(i).GetAttributeInt("type", 0));
  return types;
}

void CheckLevelTileTypes(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode tiles = open(kFieldTilesFile);
  if (!tiles.IsValid()) return;
  const std::map<int, std::set<std::string>> looks = FieldLooksOf(tiles, "Tile");
  // The used types form a set, so a missing tile is reported once however many levels use it; the
  // message names the looks file, where the tile has to be added.
  for (const int type : UsedTileTypes(settings, open))
    if (!looks.count(type))
      problems.push_back(std::string(kFieldTilesFile) + ": tile type " + std::to_string(type) +
                         " is used by a level or the fill tiles but is no Tile here; it would draw nothing");
}

// The most lock and freeze layers any level holds; the game makes up to two of each.
std::pair<int, int> MostLockAndFreezeLayers(const CXmlNode& settings, const LevelOpener& open) {
  // Starting at 2 means that looks for layers 1 and 2 are demanded even when no level holds a lock
  // or any ice.
  int locks = 2, freezes = 2;
  std::vector<std::string> files = ListedLevelFiles(settings);
  files.push_back(kEmptyLevelFile);
  for (const std::string& file : files) {
    LevelData data;
    if (!ReadLevelData(open(file), data)) continue;
    for (const LevelCellData& cell : data.cells) {
      // The lock's layers depend on the stored value and on whether the cell has a chip, so both
      // are passed; the freeze value is used as it is.
      locks = std::max(locks, LevelLockLayers(cell.ball.lock, cell.ball.chip_type != -1));
      freezes = std::max(freezes, cell.ball.freeze);
    }
  }
  return {locks, freezes};
}

void CheckObjectLooks(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  // The highest layers found set how far the looks must reach, so a new level with deeper ice can
  // make this rule fail though the looks file did not change.
  const auto [locks, freezes] = MostLockAndFreezeLayers(settings, open);
  const struct {
    const char* file;
    const char* item;
    int first, last;
    // Locks start at type 1 but ice at 0, because type 0 covers a disabled cell. If the deepest
    // ice is 3, the looks 0, 1, 2 and 3 are demanded.
    const char* what;
  } ranges[] = {{kFieldLocksFile, "Lock", 1, locks, "the lock would be invisible"},
                {kFieldFreezesFile, "Freeze", 0, freezes, "the ice (or a disabled cell's cover) would be invisible"}};
  for (const auto& range : ranges) {
    const CXmlNode root = open(range.file);
    // Skips this file alone; the other range and the tiles below are still checked.
    if (!root.IsValid()) continue;
    const std::map<int, std::set<std::string>> looks = FieldLooksOf(root, range.item);
    for (int type = range.first; type <= range.last; ++type) {
      const auto found = looks.find(type);
      if (found == looks.end() || !found->second.count("DEFAULT"))
        problems.push_back(std::string(range.file) + ": " + range.item + " " + std::to_string(type) +
                           " has no DEFAULT look; " + range.what);
    }
  }
  // A tile type missing from the file is the level types rule's finding.
  const CXmlNode tiles = open(kFieldTilesFile);
  if (!tiles.IsValid()) return;
  const std::map<int, std::set<std::string>> looks = FieldLooksOf(tiles, "Tile");
  for (const int type : UsedTileTypes(settings, open)) {
    const auto found = looks.find(type);
    // Only a tile that is in the map can fail here, so no type is reported by both rules.
    if (found != looks.end() && !found->second.count("DEFAULT"))
      problems.push_back(std::string(kFieldTilesFile) + ": Tile " + std::to_string(type) +
                         " is used but has no DEFAULT look; the tile would be invisible");
  }
}

// Reads the names straight from the elements, because FieldLooksOf leaves unknown ones out and
// could not show them. Case matters: a name such as "default" is reported.
void CheckStateNames(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  for (const FieldLooksFile& file : kFieldLooksFiles) {
    const CXmlNode root = open(file.path);
    if (!root.IsValid()) continue;
    const CXmlNodeList items = root.GetNodes(file.item);
    for (unsigned i = 0; i < items.GetCount(); ++i) {
      const CXmlNodeList states = items.GetNode(i).GetNodes("State");
      for (unsigned k = 0; k < states.GetCount(); ++k) {
        const std::string name = states.GetNode(k).GetAttribute("name");
        if (!IsFieldStateName(name))
          problems.push_back(std::string(file.path) + ": " + file.item + " " + items.GetNode(i).GetAttribute("type") +
                             " State '" + name +
                             "' is none of the thirteen state names (exact, upper case); it would be skipped silently");
      }
    }
  }
}

void CheckEmptyAliases(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  // Each part of a state beside the item's attribute that supplies it when the state does not
  // mention it.
  const std::pair<const char*, const char*> parts[] = {
      {"sprite", "default_sprite"}, {"emitter", "default_emitter"}, {"sprite_2", "default_sprite_2"}};
  for (const FieldLooksFile& file : kFieldLooksFiles) {
    const CXmlNode root = open(file.path);
    if (!root.IsValid()) continue;
    const CXmlNodeList items = root.GetNodes(file.item);
    for (unsigned i = 0; i < items.GetCount(); ++i) {
      const CXmlNode item = items.GetNode(i);
      const CXmlNodeList states = item.GetNodes("State");
      for (unsigned k = 0; k < states.GetCount(); ++k) {
        const CXmlNode state = states.GetNode(k);
        for (const auto& [part, fallback] : parts) {
          std::string text;
          // Three things must meet: the item has a default, the state writes the attribute, and
          // what it writes is empty. A state that leaves the attribute out is fine, and so is an
          // empty one when there is no default to lose.
          if (!item.GetAttribute(fallback).empty() && state.QueryAttribute(part, text) && text.empty())
            problems.push_back(std::string(file.path) + ": " + file.item + " " + item.GetAttribute("type") +
                               " State '" + state.GetAttribute("name") + "' has an empty " + part +
                               ", which drops the item's " + fallback + " instead of keeping it");
        }
      }
    }
  }
}

// The chips field's part: a chip on a frozen cell would be orphaned when the cell thaws, and
// a level of one chip type makes a line with every refill, for ever.
void CheckFrozenChips(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  for (const std::string& file : ListedLevelFiles(settings)) {
    const CXmlNode field = open(file).GetChild("Field");
    ForEachLevelCell(field, field.GetAttributeInt("width", 0), field.GetAttributeInt("height", 0),
                     [&](int x, int y, const CXmlNode&, const CXmlNode& ball) {
                       const LevelBallData data = ReadLevelBall(ball);
                       // Any freeze value other than 0 conflicts with a placed chip; a frozen cell
                       // without a chip is fine.
                       if (data.chip_type != -1 && data.freeze != 0)
                         problems.push_back(file + ": cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                            ") places chip type " + std::to_string(data.chip_type) +
                                            " on a frozen cell; the loader drops it");
                     });
  }
}

void CheckTwoChipTypes(const CXmlNode& settings, const LevelOpener& open, std::vector<std::string>& problems) {
  for (const std::string& file : ListedLevelFiles(settings)) {
    const CXmlNode level = open(file);
    if (!level.IsValid()) continue;
    LevelData data;
    ReadLevelData(level, data);
    // A set, so that repeats collapse: a list of 3, 3 names one type and is reported. An empty
    // list passes, since it restricts nothing.
    const std::set<int> listed(data.use_ball_types.begin(), data.use_ball_types.end());
    // Tested first, and the list only when this passes, so a level gets at most one message from
    // this rule.
    if (data.allow_ball_types < 2)
      problems.push_back(file + ": allow_ball_types " + std::to_string(data.allow_ball_types) +
                         " is below 2; every refill would make a line again");
    else if (!listed.empty() && listed.size() < 2)
      problems.push_back(file +
                         ": use_ball_types names fewer than two chip types; every refill would make a line again");
  }
}

}  // namespace

// The rules above already use this name, so it needs its declaration in the header; keep the two
// in step.
const char* const kChipKindsFile = "Settings/Scenes/Game/game_balls.xml";

// Gives each file once, in the order of its first appearance: Adventure, Blitz, Extras, then
// Tourney. The set answers whether a file was seen, and the vector keeps the order, so the reports
// come out the same from run to run.
std::vector<std::string> ListedLevelFiles(const CXmlNode& settings) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const char* mode : {"Adventure", "Blitz", "Extras"})
    for (const std::string& file : ContentFilesOfMode(settings.GetChild(mode)))
      if (seen.insert(file).second) files.push_back(file);
  // Tourney levels are numbers into the adventure list, so they are resolved through its depot:
  // adv_level 12 means the file of adventure level 12. Where that file is already listed, nothing
  // is added.
  const CGameModeDepot adventure(settings.GetChild("Adventure"));
  const CXmlNodeList levels = settings.GetChild("Tourney").GetChild("Levels").GetNodes("Level");
  for (unsigned i = 0; i < levels.GetCount(); ++i) {
    const std::string file =
        adventure.GetLevelFile(static_cast<unsigned>(levels.GetNode(i).GetAttributeInt("adv_level", 0)));
    if (seen.insert(file).second) files.push_back(file);
  }
  return files;
}

// The shop's epochs catalogue. A missing epochs.xml is the loader's finding.
namespace {

const char* const kEpochsMusicFile = "Settings/musics.xml";
// Lists that stand once in the file, unlike the repeated Epoch elements. Their order here is part
// of the search order below.
const char* const kEpochsListNames[] = {"FinalEpoch", "TourneyEpoch", "BlitzEpoch"};

// Every Construction of the file as (where, element), in the depot's search order.
std::vector<std::pair<std::string, CXmlNode>> EpochsConstructions(const CXmlNode& epochs) {
  std::vector<std::pair<std::string, CXmlNode>> out;
  const auto add = [&out](const CXmlNode& parent, const std::string& where) {
    const CXmlNodeList list = parent.GetNodes("Construction");
    for (unsigned i = 0; i < list.GetCount(); ++i) {
      const CXmlNode node = list.GetNode(i);
      const std::string id = node.GetAttribute("id");
      // A construction is named by its id, or by its position from 1 when it has none, so that a
      // message can always point to it.
      out.emplace_back(where + " construction " + (id.empty() ? std::to_string(i + 1) : "'" + id + "'"), node);
    }
  };
  const CXmlNodeList regular = epochs.GetNodes("Epoch");
  // Regular epochs come before the three single lists. The order matters to the id rule, which
  // takes the first occurrence as the one that is found.
  for (unsigned i = 0; i < regular.GetCount(); ++i) add(regular.GetNode(i), "Epoch " + std::to_string(i + 1));
  for (const char* name : kEpochsListNames) add(epochs.GetChild(name), name);
  return out;
}

// Puts the file's name before the text, so the epochs rules need not repeat it.
std::string EpochsProblem(const std::string& text) { return std::string(kEpochsFile) + ": " + text; }

// Applies to the regular epochs alone; the final, tourney and blitz lists are not asked for a
// background.
void CheckEpochBackgrounds(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNodeList regular = open(kEpochsFile).GetNodes("Epoch");
  for (unsigned i = 0; i < regular.GetCount(); ++i)
    if (regular.GetNode(i).GetAttribute("background").empty())
      problems.push_back(
          EpochsProblem("Epoch " + std::to_string(i + 1) + " sets no background; its levels would start with none"));
}

void CheckEpochConstructionIds(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  std::set<std::string> seen;
  for (const auto& [where, node] : EpochsConstructions(open(kEpochsFile))) {
    const std::string id = node.GetAttribute("id");
    // An empty id is not put into the set, so several constructions without one are reported as
    // missing it and never as repeats. Ids are compared across the whole catalogue, not within one
    // epoch.
    if (id.empty())
      problems.push_back(EpochsProblem(where + " has no id; the player's city cannot keep it"));
    else if (!seen.insert(id).second)
      problems.push_back(EpochsProblem(where + " repeats an id; only its first occurrence is ever found"));
  }
}

// A construction without a Ball passes, as the element is optional for both plays. A Ball that is
// there but has no type reads as 0 and is looked up like any other number.
void CheckEpochBalls(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode epochs = open(kEpochsFile);
  if (!epochs.IsValid()) return;
  const std::set<int> chips = ChipTypesOf(open(kChipKindsFile), nullptr);
  for (const auto& [where, node] : EpochsConstructions(epochs))
    for (const char* play : {"Timed", "Timeless"}) {
      const CXmlNode ball = node.GetChild(play).GetChild("Ball");
      if (!ball.IsValid()) continue;
      const int type = ball.GetAttributeInt("type", 0);
      if (!chips.count(type))
        problems.push_back(EpochsProblem(where + ": " + play + " Ball type " + std::to_string(type) +
                                         " is no chip of " + kChipKindsFile + "; buying it would unlock nothing"));
    }
}

void CheckEpochPriceTypes(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  for (const auto& [where, node] : EpochsConstructions(open(kEpochsFile)))
    for (const char* play : {"Timed", "Timeless"}) {
      const CXmlNodeList items = node.GetChild(play).GetChild("Price").GetNodes("Resource");
      for (unsigned i = 0; i < items.GetCount(); ++i) {
        const int type = items.GetNode(i).GetAttributeInt("type", 0);
        // A Resource without a type reads as 0 and falls outside the range, so it is reported as
        // well.
        if (type < 1 || type > 4)
          problems.push_back(EpochsProblem(where + ": " + play + " price type " + std::to_string(type) +
                                           " is not a resource the shop takes (1 to 4)"));
      }
    }
}

// Music may be left out of an epoch or a construction, but an alias that is named must be defined.
// The aliases are collected once, before both passes use the same check.
void CheckEpochMusic(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNode epochs = open(kEpochsFile);
  if (!epochs.IsValid()) return;
  std::set<std::string> aliases;
  const CXmlNodeList musics = open(kEpochsMusicFile).GetNodes("Music");
  for (unsigned i = 0; i < musics.GetCount(); ++i) aliases.insert(musics.GetNode(i).GetAttribute("alias"));
  const auto check = [&](const std::string& where, const CXmlNode& node) {
    const std::string music = node.GetAttribute("music");
    if (!music.empty() && !aliases.count(music))
      problems.push_back(EpochsProblem(where + " plays music '" + music + "', which " + kEpochsMusicFile + " lacks"));
  };
  const CXmlNodeList regular = epochs.GetNodes("Epoch");
  for (unsigned i = 0; i < regular.GetCount(); ++i) check("Epoch " + std::to_string(i + 1), regular.GetNode(i));
  for (const auto& [where, node] : EpochsConstructions(epochs)) check(where, node);
}

// Too few and too many are both reported. The limit holds for the regular epochs; the other lists
// may have any number.
void CheckEpochSlots(const CXmlNode&, const LevelOpener& open, std::vector<std::string>& problems) {
  const CXmlNodeList regular = open(kEpochsFile).GetNodes("Epoch");
  for (unsigned i = 0; i < regular.GetCount(); ++i) {
    const unsigned count = regular.GetNode(i).GetNodes("Construction").GetCount();
    if (count != 4)
      problems.push_back(EpochsProblem("Epoch " + std::to_string(i + 1) + " has " + std::to_string(count) +
                                       " constructions; the shop shows exactly four"));
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The command prints a rule's name before its problems.
const std::vector<GameContentRule>& EpochsContentRules() {
  static const std::vector<GameContentRule> rules = {
      {"epoch backgrounds", &CheckEpochBackgrounds},
      {"construction ids", &CheckEpochConstructionIds},
      {"construction balls", &CheckEpochBalls},
      {"price types", &CheckEpochPriceTypes},
      {"epoch music", &CheckEpochMusic},
      {"epoch slots", &CheckEpochSlots},
  };
  return rules;
}

namespace {
// The game's rules followed by the epochs catalogue's.
std::vector<GameContentRule> WithEpochsRules(std::vector<GameContentRule> rules) {
  // Takes its argument by value so that it can append to it and return it; the epochs rules come
  // through their function, which builds their table if that has not happened yet.
  rules.insert(rules.end(), EpochsContentRules().begin(), EpochsContentRules().end());
  return rules;
}
}  // namespace

// The order of the rows is the order of the rules in the returned list. A new rule has to be
// entered here, or in the epochs table, to be reached; "level types" also covers the tile types,
// which have no row of their own.
const std::vector<GameContentRule>& GameContentRules() {
  static const std::vector<GameContentRule> rules = WithEpochsRules({
      {"blitz times", &CheckBlitzTimes},
      {"blitz slow start", &CheckBlitzSlowTime},
      {"blitz heat", &CheckBlitzHeat},
      {"tourney bots", &CheckTourneyBots},
      {"tourney times", &CheckTourneyTimes},
      {"tourney buttons", &CheckTourneyButtons},
      {"cup ids", &CheckCupIds},
      {"extras levels", &CheckExtrasLevels},
      {"empty level", &CheckEmptyLevel},
      {"active cells have tiles", &CheckActiveCellsHaveTiles},
      {"puzzle layers", &CheckPuzzleLayers},
      {"level ids", &CheckLevelIds},
      {"booleans", &CheckBooleans},
      // The bonuses and the field's settings.
      {"trail step", &CheckTrailSteps},
      {"divisors", &CheckDivisors},
      {"freeze time", &CheckFreezeTime},
      {"unselect movement", &CheckUnselectMovement},
      {"chariot emitter", &CheckChariotEmitter},
      {"bomb centre", &CheckBombCentre},
      {"strike counts", &CheckStrikeCounts},
      {"last chance centre", &CheckLastChanceCentre},
      {"phoenix stage delay", &CheckPhoenixStageDelay},
      {"hide times", &CheckHideTimes},
      {"chip types", &CheckChipTypes},
      {"level types", &CheckLevelChipTypes},
      {"frozen chips", &CheckFrozenChips},
      {"two chip types", &CheckTwoChipTypes},
      // The field objects' looks.
      {"chip looks", &CheckChipLooks},
      {"object looks", &CheckObjectLooks},
      {"state names", &CheckStateNames},
      {"empty aliases", &CheckEmptyAliases},
      {"bounce time", &CheckBounceTime},
  });
  return rules;
}

}  // namespace zant::gamedata
