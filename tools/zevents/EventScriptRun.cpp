/*
 * Replays a text script against a live depot and prints what each line brought about. The run
 * builds the player's record and content depots first, then for each command takes a snapshot,
 * executes the line and compares the depot with the snapshot. A line goes first to the parser of
 * plain triggers and, if that declines, to the one for commands that set up the player or carry
 * fields. Time is simulated: the loop clock reads a variable that session lines move forward. The
 * record is reached through a global as well, so it must exist for as long as lines are executed.
 */
#include "EventScriptRun.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "core/clock.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/move_stat_data.h"
#include "scenes/game/level_play_statistics.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "user/user_event_predicates.h"
#include "xml/CXmlFile.h"

namespace zant::events {
namespace {

// The frame loop's clock while a script runs: what the player's session timer reads.
uint32_t g_script_loop_ms = 0;
// A plain function over a global, because RunEventScript hands its address to the loop clock.
// Between session lines the time stands still.
uint32_t ScriptLoopMs() { return g_script_loop_ms; }

// "key=value" words after a command; false when a word has no '='.
bool ScriptFields(std::istringstream& words, std::map<std::string, std::string>& fields) {
  std::string word;
  while (words >> word) {
    const std::size_t eq = word.find('=');
    // An equals sign at position 0 is refused too, so no field has an empty name. ScriptApply
    // relies on this, as its empty answer means success.
    if (eq == std::string::npos || eq == 0) return false;
    // The split is at the first equals sign, so a=b=c gives a the value "b=c". A name written
    // twice keeps its last value.
    fields[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return true;
}

bool ScriptInt(const std::string& text, int& out) {
  // Needed because strtol on an empty text stops at its closing zero, which the test below would
  // take for a number fully read as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text has to be the number: "12" passes, "12x" stops at the x and is refused. On
  // refusal out keeps its old value, which callers use as a default.
  if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

bool ScriptFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Unlike ScriptInt, this writes out before the text is judged, so out means nothing after a
  // false answer.
  out = std::strtof(text.c_str(), &end);
  return *end == '\0';
}

// Sets the named fields of a record; answers the first field it does not know or cannot read.
using ScriptSetter = std::function<bool(const std::string&)>;
std::string ScriptApply(const std::map<std::string, std::string>& fields,
                        const std::map<std::string, ScriptSetter>& setters) {
  // Goes through the names in sorted order, not in the order of the line, so of two bad fields the
  // alphabetically first is named. Fields before it have been set by then; the callers drop the
  // half-filled record on an error.
  for (const auto& [key, value] : fields) {
    const auto setter = setters.find(key);
    if (setter == setters.end() || !setter->second(value)) return key;
  }
  return {};
}

// The setter keeps a reference, so the field must outlive it. ScriptLine keeps to this by using
// the setters within the statement that makes them, on records that are its own locals.
ScriptSetter ScriptIntField(int& field) {
  return [&field](const std::string& text) { return ScriptInt(text, field); };
}
ScriptSetter ScriptFloatField(float& field) {
  return [&field](const std::string& text) { return ScriptFloat(text, field); };
}

// The word for GAME_MODE_ANY is none here; "any", which an event file may write, is refused. The
// mode is left as it was when the word is unknown.
bool ScriptMode(const std::string& word, GameMode& mode) {
  static const std::map<std::string, GameMode> modes = {
      {"none", GAME_MODE_ANY},    {"adventure", GAME_MODE_ADVENTURE}, {"tourney", GAME_MODE_TOURNEY},
      {"blitz", GAME_MODE_BLITZ}, {"extras", GAME_MODE_EXTRAS},       {"puzzle", GAME_MODE_PUZZLE}};
  const auto found = modes.find(word);
  if (found == modes.end()) return false;
  mode = found->second;
  return true;
}

// What the depot holds, to tell afterwards what a line changed.
struct ScriptSnapshot {
  std::vector<bool> acquired;
  std::vector<std::vector<bool>> active;
  std::vector<const UserEventHintData*> hints;

  // Flags are copied, but hints are kept as addresses. ScriptReport compares these addresses and
  // does not read through the old ones, so a hint that has gone since does no harm to the
  // comparison.
  explicit ScriptSnapshot(const CUserEventDepot& depot) {
    for (const UserEventData& event : depot.GetEvents()) {
      acquired.push_back(event.is_acquired);
      std::vector<bool> actions;
      for (const UserEventAction& action : event.then) actions.push_back(action.active);
      active.push_back(actions);
    }
    for (unsigned slot = 0; slot < depot.GetHintSlotCount(); ++slot) hints.push_back(&depot.GetHint(slot));
  }
};

// Matches events and actions by index, so the depot must hold the same events in the same order as
// when the snapshot was taken.
void ScriptReport(const CUserEventDepot& depot, const ScriptSnapshot& before, std::ostream& out) {
  const std::vector<UserEventData>& events = depot.GetEvents();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const UserEventData& event = events[i];
    // Fired means that is_acquired went from false to true during the line. An event acquired
    // earlier is passed over, and its actions with it.
    if (before.acquired[i] || !event.is_acquired) continue;
    out << "fired " << event.id << "\n";
    for (int a = 0; a < kUserEventActionCount; ++a) {
      const UserEventAction& action = event.then[a];
      // An action counts as run when its active flag fell during the line. One that was inactive
      // before, or is still active now, is not printed.
      if (action.type != THEN_UNKNOWN && before.active[i][a] && !action.active)
        out << "  action " << a << ": " << ThenTypeName(action.type) << "\n";
    }
  }
  for (unsigned slot = 0; slot < depot.GetHintSlotCount(); ++slot) {
    const UserEventHintData& hint = depot.GetHint(slot);
    // An empty slot is known by the address of the shared empty hint, not by its content.
    if (&hint == &EmptyUserEventHint()) continue;
    // The same address as before means the slot was not filled anew. A slot beyond the old count
    // has nothing to compare with and is printed as new.
    if (slot < before.hints.size() && before.hints[slot] == &hint) continue;
    out << "hint " << slot << ": kind " << hint.kind << " type " << hint.hint << " page " << hint.page << "\n";
  }
}

// One script line; answers an error text, empty when it ran.
std::string ScriptLine(const std::string& line, CUserEventDepot& depot, CUser& user) {
  std::istringstream words(line);
  std::string command;
  // A line without a word is no error; it does nothing.
  if (!(words >> command)) return {};
  std::map<std::string, std::string> fields;
  std::string word;
  int number = 0;

  if (command == "mode") {
    GameMode mode = GAME_MODE_ANY;
    if (!(words >> word) || !ScriptMode(word, mode))
      return "a mode is adventure, tourney, blitz, extras, puzzle or none";
    user.SetGameMode(mode, mode == GAME_MODE_BLITZ ? 1 : 0);
    return {};
  }
  if (command == "level") {
    if (!(words >> word) || !ScriptInt(word, number)) return "level takes a number";
    user.SetLevel(number);
    return {};
  }
  if (command == "playing") {
    if (!(words >> word) || (word != "on" && word != "off")) return "playing takes on or off";
    if (word == "on") {
      user.StartPlayingLevel();
    } else {
      user.FinishPlayingLevel();
    }
    return {};
  }
  if (command == "resource") {
    std::string amount;
    if (!(words >> word >> amount) || !ScriptInt(word, number)) return "resource takes a slot and a signed amount";
    int add = 0;
    // Reading with >> yields no empty word, so amount has a first character to look at. "+5" is
    // read as 5 and "-2" goes through with its sign.
    if (!ScriptInt(amount[0] == '+' ? amount.substr(1) : amount, add))
      return "resource takes a slot and a signed amount";
    // Through the record, which reports a gain to the events as the game does.
    user.AddResource(number, add);
    return {};
  }
  if (command == "session") {
    // "31m" or "90s": the time since the player's data was read; then the game's check.
    if (!(words >> word) || word.size() < 2) return "session takes minutes (31m) or seconds (90s)";
    const char unit = word.back();
    if ((unit != 'm' && unit != 's') || !ScriptInt(word.substr(0, word.size() - 1), number) || number < 0)
      return "session takes minutes (31m) or seconds (90s)";
    // Computed in 64 bits, since the largest accepted number times 60000 does not fit in 32. 31m
    // gives 1860000 ms and 90s gives 90000.
    const uint64_t ms = static_cast<uint64_t>(number) * (unit == 'm' ? 60000u : 1000u);
    // The limit is 2147483647 ms, so 35791m is accepted with 2147460000 and 35792m is refused with
    // 2147520000. It also makes the cast to 32 bits below lossless.
    if (ms > UINT32_MAX / 2) return "session time too long";
    // Restarted before the clock moves, so the new time counts from this line and a second session
    // line does not add to the first. The check comes last because it has to see the moved clock.
    user._session_timer.Restart(0);
    g_script_loop_ms += static_cast<uint32_t>(ms);
    depot.CheckSessionTime();
    return {};
  }
  // Tested before the fields are parsed, so a mistyped command is reported as unknown and not as a
  // badly written field.
  if (command != "match" && command != "level-start" && command != "level-complete" && command != "field")
    return "unknown command '" + command + "'";
  if (!ScriptFields(words, fields)) return "fields are written name=value";

  if (command == "match") {
    // Fields the line does not name keep what a new MoveStatData holds. The max_length_by_resource
    // names count from 1, the array from 0.
    MoveStatData move;
    const std::string bad =
        ScriptApply(fields, {{"kind", ScriptIntField(move.kind)},
                             {"time", ScriptFloatField(move.time)},
                             {"cascade", ScriptIntField(move.cascade)},
                             {"max_length", ScriptIntField(move.max_length)},
                             {"max_length_by_resource_1", ScriptIntField(move.max_length_by_resource[0])},
                             {"max_length_by_resource_2", ScriptIntField(move.max_length_by_resource[1])},
                             {"max_length_by_resource_3", ScriptIntField(move.max_length_by_resource[2])},
                             {"n_matches", ScriptIntField(move.n_matches)},
                             {"n_combo_lines", ScriptIntField(move.n_combo_lines)},
                             {"n_puzzles_broken", ScriptIntField(move.n_puzzles_broken)}});
    if (!bad.empty()) return "match has no field '" + bad + "' of that form";
    depot.OnMove(move);
    return {};
  }
  if (command == "level-start" || command == "level-complete" || command == "field") {
    // The three commands share one record and one set of names; they differ in where the filled
    // record is sent.
    LevelPlayStatistics statistics;
    LockStatistics& locks = statistics.lock_statistics;
    PuzzleStatistics& puzzles = statistics.puzzle_statistics;
    // Read as plain integers first, because their targets are two containers and a flag, which
    // ScriptIntField cannot set directly.
    int gains = 0, uses = 0, alert = 0;
    const std::string bad = ScriptApply(fields, {{"time", ScriptFloatField(statistics.time)},
                                                 {"n_lives_loss", ScriptIntField(statistics.n_lives_loss)},
                                                 {"was_time_alert", ScriptIntField(alert)},
                                                 {"bonus_gains", ScriptIntField(gains)},
                                                 {"bonus_uses", ScriptIntField(uses)},
                                                 {"n_puzzles", ScriptIntField(puzzles.n_puzzles)},
                                                 {"n_puzzle_cells", ScriptIntField(puzzles.n_puzzle_cells)},
                                                 {"n_puzzles_broke", ScriptIntField(puzzles.n_puzzles_broke)},
                                                 {"n_puzzle_cells_broke", ScriptIntField(puzzles.n_puzzle_cells_broke)},
                                                 {"n_locks", ScriptIntField(locks.n_locks)},
                                                 {"n_locked_chips", ScriptIntField(locks.n_locked_chips)},
                                                 {"n_freezes", ScriptIntField(locks.n_freezes)},
                                                 {"n_locks_broke", ScriptIntField(locks.n_locks_broke)},
                                                 {"n_locked_chips_broke", ScriptIntField(locks.n_locked_chips_broke)},
                                                 {"n_freezes_broke", ScriptIntField(locks.n_freezes_broke)},
                                                 {"n_chests_got", ScriptIntField(locks.n_chests_got)},
                                                 {"n_puzzle_chips_evaded", ScriptIntField(locks.n_puzzle_chips_evaded)},
                                                 {"chip", [&locks](const std::string& text) {
                                                    int type = 0;
                                                    if (!ScriptInt(text, type)) return false;
                                                    // Adds to the set of chip types instead of replacing
                                                    // a value. As a line keeps one value per name, it
                                                    // can add one type.
                                                    locks.now_chip_types.insert(type);
                                                    return true;
                                                  }}});
    if (!bad.empty()) return command + " has no field '" + bad + "' of that form";
    // Checked before the casts below, where a negative count would turn into a huge size.
    if (gains < 0 || uses < 0 || gains > 1000 || uses > 1000) return "bonus_gains and bonus_uses are counts up to 1000";
    statistics.was_time_alert = alert != 0;
    // The script gives a count, and the entries are made with default content: bonus_gains=3
    // yields three such entries.
    statistics.bonus_gains.resize(static_cast<std::size_t>(gains));
    statistics.bonus_uses.resize(static_cast<std::size_t>(uses));
    if (command == "level-start") {
      // A level start goes in as a trigger with its predicate, while the other two commands use
      // the depot's own handlers for their happening.
      depot.CheckCondition(TRIGGER_LEVEL_START, LevelStartPredicate(statistics));
    } else if (command == "field") {
      depot.OnFieldStatistics(statistics);
    } else {
      depot.OnLevelCompleted(statistics);
    }
    return {};
  }
  return "unknown command '" + command + "'";
}

// The commands of one word and an optional argument, without fields.
bool ScriptSimpleLine(const std::string& line, CUserEventDepot& depot, std::string& error) {
  std::istringstream words(line);
  std::string command, argument, extra_argument, extra;
  // Words the line does not have stay empty, and the tests below rest on that: an empty argument
  // means the command stood alone.
  words >> command >> argument >> extra_argument >> extra;
  // False means the line is not for this parser, not that it is wrong. A fourth word, or a third
  // after another command than upgraded, sends it on, as with "match kind=1 time=2 cascade=3".
  if (!extra.empty() || (!extra_argument.empty() && command != "upgraded")) return false;
  int number = 0;
  // Parsed once for the numeric commands. If it fails, number stays 0, so has_number must be asked
  // before number is used.
  const bool has_number = ScriptInt(argument, number);
  float seconds = 0.0f;
  if (command == "move-hint" && argument.empty()) {
    depot.OnHintShown();
  } else if (command == "hint-used" && argument.empty()) {
    depot.CheckCondition(TRIGGER_HINT_USED, HintUsedPredicate());
  } else if (command == "bonus-applied" && argument.empty()) {
    depot.OnBonusApplied();
  } else if (command == "time-danger" && argument.empty()) {
    depot.CheckCondition(TRIGGER_TIME_DANGER, TimeDangerPredicate());
  } else if (command == "shop-enter" && argument.empty()) {
    depot.CheckCondition(TRIGGER_SHOP_ENTER, ShopEnterPredicate());
  } else if (command == "puzzle-enter" && argument.empty()) {
    depot.CheckCondition(TRIGGER_CONSTRUCTION_PUZZLE_ENTER, ConstructionPuzzleEnterPredicate());
  } else if (command == "episode-completed" && argument.empty()) {
    depot.CheckCondition(TRIGGER_EPISODE_COMPLETED, EpisodeCompletedPredicate());
  } else if (command == "skip-tutorials" && argument.empty()) {
    depot.SkipTutorials();
  } else if (command == "bonus-ready" && has_number) {
    depot.CheckCondition(TRIGGER_BONUS_READY, BonusReadyPredicate(number));
  } else if (command == "prize-ball" && has_number) {
    depot.OnPrizeBall(number);
  } else if (command == "idle" && ScriptFloat(argument, seconds)) {
    depot.OnIdle(seconds);
  } else if (command == "plan-solved" && !argument.empty()) {
    // The record gets the plan before the depot is told, so conditions tested by the call already
    // find it among the solved ones.
    GetUser()->_solved_puzzles.insert(argument);
    depot.OnPlanSolved(argument);
  } else if (command == "built" && !argument.empty()) {
    // Goes to the player's record and not to the depot, like the resource command of ScriptLine.
    GetUser()->BuyConstruction(argument);
  } else if (command == "upgraded" && !argument.empty() && ScriptInt(extra_argument, number)) {
    // The number here is the third word, which overwrites whatever was parsed from the second:
    // "upgraded mill 2" sets upgrade 2 for mill.
    GetUser()->SetConstructionUpgrade(argument, number);
  } else if (command == "clear-hint" && has_number && number >= 0) {
    // The test for a negative number comes before this cast, which would turn -1 into 4294967295.
    depot.ClearHint(static_cast<unsigned>(number));
  } else if (command == "rearm-hint" && has_number && number >= 0) {
    depot.RearmHint(static_cast<unsigned>(number));
  } else if (command == "available" && !argument.empty()) {
    depot.SetEventAvailable(argument, true);
  } else {
    return false;
  }
  // Reached when one of the commands ran. A known command with an unfit argument, such as "idle
  // soon", returned false above and ends in ScriptLine as unknown.
  error.clear();
  return true;
}

}  // namespace

int RunEventScript(const std::string& path, std::istream& script, std::ostream& out) {
  std::ifstream in(path, std::ios::binary);
  // Comes before the clock is replaced and the globals are made, so this early return has nothing
  // to undo.
  if (!in) {
    out << "cannot read " << path << "\n";
    return -1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const xml_file_ptr document(new CXmlFile(text, true));

  core::loop_clock::SetSource(&ScriptLoopMs);
  // Set back to 0 for each run, as the variable outlives it and a second run would otherwise start
  // at the time the first one reached.
  g_script_loop_ms = 0;
  // The content's chips and epochs: chip weights and the epochs' groups of constructions.
  CreateChipsDepot();
  CreateEpochsDepot(kEpochsFile);
  CreateUser();
  CUser& user = *GetUser();
  // Starts the session under the script's clock, so its length is measured from 0 and not from
  // real time.
  user._session_timer.Restart(0);
  // Trophies get the epoch's first second: the run's output does not depend on the day.
  auto depot = std::make_unique<CUserEventDepot>(*document, [] { return int64_t{0}; });
  depot->PlugIn();

  int errors = 0;
  int number = 0;
  std::string line;
  while (std::getline(script, line)) {
    // Counts skipped lines too, so the number in an error message is the line's place in the
    // script.
    ++number;
    // A script with Windows line ends leaves a carriage return here, which would otherwise be
    // echoed at the end of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    out << "> " << line << "\n";
    // Taken anew for each command, so the report shows what this line changed and not what earlier
    // ones did.
    const ScriptSnapshot before(*depot);
    std::string error;
    if (!ScriptSimpleLine(line, *depot, error)) error = ScriptLine(line, *depot, user);
    if (!error.empty()) {
      out << "error: line " << number << ": " << error << "\n";
      ++errors;
      // A refused line gets its error but no report, and the script goes on with the next one.
      continue;
    }
    ScriptReport(*depot, before, out);
  }
  // Taken down in the reverse order of making: the depot goes before the record, and the record
  // before the content depots. The script's clock stays in place until they are gone.
  depot.reset();
  DestroyUser();
  DestroyEpochsDepot();
  DestroyChipsDepot();
  core::loop_clock::SetSource(nullptr);
  return errors;
}

}  // namespace zant::events
