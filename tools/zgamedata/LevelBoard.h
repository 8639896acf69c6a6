// Level boards: the small text form our level files are authored in. A board holds
// settings lines and a grid of cell tokens, and becomes level XML through the level
// writer. The format is described in data/README.md.
#pragma once

#include <string>

#include "scenes/game/depots/level_text.h"

namespace zant::gamedata {

// False, with error naming the line, for a board that does not follow the format.
bool ParseLevelBoard(const std::string& text, LevelData& out, std::string& error);

// The grid of a level record in board tokens, one row per line.
std::string PrintBoardGrid(const LevelData& data);

// One cell's board token, unpadded.
std::string BoardToken(const LevelCellData& cell);

}  // namespace zant::gamedata
