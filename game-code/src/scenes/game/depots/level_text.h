// The level format: one reader and one writer for level files and for levels kept as
// text in a player's profile. A document is <Level> with Settings, Puzzles and Field;
// Field holds Cell elements with at most one Tile and one Ball read each.
#pragma once

#include <string>
#include <vector>

#include "xml/CXmlFile.h"

namespace zant {
class CXmlNode;
}

struct PuzzleLook {
  int tile = 0;  // the tile type drawn for a puzzle layer
  float angle = 0;
};

struct LevelTileData {
  int type = -1;  // -1: no tile
  float angle = 0;
  int puzzle_count = 0;
};

struct LevelBallData {
  int chip_type = -1;  // -1: no chip placed
  bool active = false;
  bool generator = false;
  bool disable = false;
  int freeze = 0;
  int lock = 0;
};

struct LevelCellData {
  int x = 0;
  int y = 0;
  LevelTileData tile;
  LevelBallData ball;
};

struct LevelData {
  // Settings
  float play_time = 0;
  int allow_ball_types = 4;
  float emitter_offset_x = 0;  // start_level_emitter_offset
  float emitter_offset_y = 0;
  std::vector<int> use_ball_types;
  int puzzle_ball_power = 0;
  float puzzle_ball_probability = 0;
  float puzzle_ball_probability_at_start = 0;
  // Puzzles: look k + 1 is entry k.
  std::vector<PuzzleLook> puzzles;
  // Field
  int width = 0;
  int height = 0;
  float pos_x = 0;
  float pos_y = 0;
  // The cells the record holds, in index order; the writer writes every one of them.
  std::vector<LevelCellData> cells;
};

// Lock layers count only with a placed chip; above 2 or negative they count as 2.
int LevelLockLayers(int lock, bool has_chip);

// Calls visit(x, y, tile, ball) for every Cell of the Field element whose x and y lie
// inside the given size, in document order; tile and ball are the first of each
// (invalid when absent).
template <class Visit>
void ForEachLevelCell(const zant::CXmlNode& field, int width, int height, Visit visit);

LevelTileData ReadLevelTile(const zant::CXmlNode& tile);
LevelBallData ReadLevelBall(const zant::CXmlNode& ball);
std::vector<PuzzleLook> ReadLevelPuzzles(const zant::CXmlNode& level);

// The whole Level element as a record; a later Cell for the same place replaces the
// earlier one. False, with out at its defaults, for an invalid node.
bool ReadLevelData(const zant::CXmlNode& level, LevelData& out);

// The level text of the record, byte for byte in the format's layout; numbers in the C
// locale, floats as %g prints them.
std::string WriteLevelText(const LevelData& data);

// Whether a level document may be loaded: Level/Field exists, each side is 3 to 64
// cells, and the common cell size is not 0. reason says what is wrong otherwise.
bool CheckLevelDocument(const zant::CXmlNode& level, std::string& reason);

// Parses level text without the fatal path of shipped files: a text that does not
// parse answers null, with reason set and a warning in the log.
zant::xml_file_ptr ParseLevelText(const std::string& text, std::string& reason);

#include "scenes/game/depots/level_text.inl"
