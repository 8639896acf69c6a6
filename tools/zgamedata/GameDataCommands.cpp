/*
 * Console commands that print what the game's own readers make of the settings and level files,
 * and that turn a text board into level text. CreateSettingsDepots has to run before PrintLevels,
 * PrintBlitz and PrintTourney, because these three fetch the shared depots through global getters.
 * PrintLevel and MakeLevel start from a file path instead. The printing commands return a status,
 * 0 for success and 1 when a file is missing or refused.
 */
#include "GameDataCommands.h"

#include <fstream>
#include <iomanip>
#include <sstream>

#include "LevelBoard.h"
#include "core/random.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_tourney.h"
#include "scenes/game/depots/level_text.h"
#include "xml/CXmlFile.h"

namespace zant::gamedata {

// One parse of the settings file serves all five depots, each built from its own child of
// GameSettings.
void CreateSettingsDepots() {
  const xml_file_ptr settings(new CXmlFile("Settings/Scenes/Game/game_settings.xml", false));
  const CXmlNode root = settings->GetNode("GameSettings");
  CreateCommonDepot(root.GetChild("Common"));
  CreateAdventureDepot(root.GetChild("Adventure"));
  CreateBlitzDepot(root.GetChild("Blitz"));
  CreateTourneyDepot(root.GetChild("Tourney"));
  CreateExtrasDepot(root.GetChild("Extras"));
}

// Mirrors CreateSettingsDepots, in the same order; a depot added there needs its destroy call
// here.
void DestroySettingsDepots() {
  DestroyCommonDepot();
  DestroyAdventureDepot();
  DestroyBlitzDepot();
  DestroyTourneyDepot();
  DestroyExtrasDepot();
}

// Level numbers start at 1, so the loop includes count itself. A mode with no levels prints just
// the heading and returns 0.
int PrintLevels(int mode, std::ostream& out) {
  const CGameCommonDepot* common = GetCommonDepot();
  const GameMode game_mode = static_cast<GameMode>(mode);
  const unsigned count = common->GetLevelCount(game_mode);
  out << count << " levels in mode " << mode << "\n";
  int status = 0;
  for (unsigned level = 1; level <= count; ++level) {
    const std::string file = common->GetLevelFile(static_cast<int>(level), game_mode);
    const bool exists = kernel::fs->IsFileExist(file.c_str());
    out << "  level " << level << ": " << file << (exists ? "" : "  (missing)") << "\n";
    // The loop goes on after a missing file, so one run reports them all.
    if (!exists) status = 1;
  }
  return status;
}

int PrintBlitz(unsigned d, std::ostream& out) {
  const CGameBlitzDepot* blitz = GetBlitzDepot();
  out << "blitz difficulty " << d << "\n";
  out << "  start_time " << blitz->GetStartTime(d) << ", max_time " << blitz->GetMaxTime(d) << ", slow_time "
      << blitz->GetSlowTime(d) << " x " << blitz->GetSlowTimeCoeff(d) << "\n";
  out << "  match_time " << blitz->GetMatchTime(d) << ", kill_time " << blitz->GetKillTime(d) << ", bomb_ball_time "
      << blitz->GetBombBallTime(d) << ", use_bonus_time " << blitz->GetUseBonusTime(d) << "\n";
  out << "  time rate:";
  // Samples the rate at a few levels instead of printing the whole curve; the neighbours 20 and 21
  // show whether it changes between them.
  for (const unsigned level : {1u, 20u, 21u, 50u, 100u, 300u, 400u})
    out << " " << level << "=" << blitz->GetTimeRate(level, d);
  out << "\n  extra puzzle-ball chance:";
  for (const unsigned level : {0u, 100u, 200u, 300u})
    out << " " << level << "=" << blitz->GetExtraPuzzleBallProbability(level, d);
  out << "\n  super mode: move_speed " << blitz->GetSuperModeMoveSpeed(d) << ", start_moves "
      << blitz->GetSuperModeStartMoves(d) << ", complete_moves " << blitz->GetSuperModeCompleteMoves(d)
      << ", penalty_moves " << blitz->GetSuperModePenaltyMoves(d) << ", duration " << blitz->GetSuperModeDuration(d)
      << "\n";
  out << "  cups:\n";
  // The cups do not depend on d, so the same list appears for every difficulty.
  for (size_t i = 0; i < blitz->cups.size(); ++i) {
    const CGameBlitzDepot::BlitzCup& cup = blitz->cups[i];
    out << "    " << cup.id << ": from " << cup.n_wins << " wins, start level " << cup.start_level << ", "
        << cup.ready_bonuses << " ready bonuses\n";
  }
  return 0;
}

int PrintTourney(unsigned seed, std::ostream& out) {
  CGameTourneyDepot* tourney = GetTourneyDepot();
  out << tourney->GetTourneyLevelCount() << " tourney levels, " << tourney->bots.size() << " bots, "
      << tourney->results_per_level << " results per level\n";
  for (const auto& entry : tourney->levels_by_button) {
    const CGameTourneyDepot::TourneyLevel& level = entry.second;
    out << "  " << entry.first << ": adventure level " << level.adv_level << ", page " << level.page << " place "
        << level.page_level << ", ace " << level.ace_time << " gold " << level.gold_time << " silver "
        << level.silver_time << " bronze " << level.bronze_time << "\n";
  }
  // Seeding directly before MakeDefaultHiscores lets a run be repeated from the printed seed; a
  // random draw added between the two calls would shift the results.
  core::SeedRandom(seed);
  CGameTourneyDepot::HiscoreTables tables;
  tourney->MakeDefaultHiscores(tables);
  out << "default hiscores (seed " << seed << "):\n";
  for (const auto& table : tables) {
    out << "  adventure level " << table.first << ":";
    if (table.second.empty()) out << " (empty)";
    for (const HiscoreTimeRecord& record : table.second) out << " " << record.name << "=" << record.time;
    out << "\n";
  }
  return 0;
}

// Refuses in two stages, first a file that does not load, then a Level element that
// CheckLevelDocument rejects with a reason. ReadLevelData runs only after both have passed.
// Refusals go to out, like the report itself.
int PrintLevel(const std::string& file, std::ostream& out) {
  const xml_file_ptr document(new CXmlFile());
  std::string reason;
  if (!document->Load(file.c_str())) {
    out << file << ": refused: the file is missing, empty or does not parse\n";
    return 1;
  }
  const CXmlNode level = document->GetNode("Level");
  if (!CheckLevelDocument(level, reason)) {
    out << file << ": refused: " << reason << "\n";
    return 1;
  }
  LevelData data;
  ReadLevelData(level, data);
  int layers = 0;
  // Cells of tile type -1 add nothing: puzzle counts of 2 and 3 plus a type -1 cell give 5 layers.
  // The "cells listed" figure below still includes that cell.
  for (const LevelCellData& cell : data.cells) layers += cell.tile.type != -1 ? cell.tile.puzzle_count : 0;
  out << file << ": " << data.width << " x " << data.height << " cells at (" << data.pos_x << ", " << data.pos_y
      << "), play_time " << data.play_time << ", " << data.cells.size() << " cells listed, " << layers
      << " puzzle layers, " << data.puzzles.size() << " puzzle looks\n";
  out << PrintBoardGrid(data);
  return 0;
}

// Messages go to errors, so out receives nothing but the level text and can be redirected straight
// into a file. On failure out stays untouched.
int MakeLevel(const std::string& board_path, std::ostream& out, std::ostream& errors) {
  // Binary mode hands ParseLevelBoard the bytes as stored, with line endings untranslated.
  std::ifstream in(board_path, std::ios::binary);
  if (!in) {
    errors << "zgamedata: cannot read '" << board_path << "'\n";
    return 1;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, yet str() still returns an empty string, so
  // ParseLevelBoard decides what to do with it.
  text << in.rdbuf();
  LevelData data;
  std::string error;
  if (!ParseLevelBoard(text.str(), data, error)) {
    errors << "zgamedata: " << board_path << ": " << error << "\n";
    return 1;
  }
  out << WriteLevelText(data);
  return 0;
}

}  // namespace zant::gamedata
