/*
 * Turns the text of a board into a level record and a record's cells back into text. Parsing has
 * two stages: the lines are read first, with settings stored at once and grid rows kept as words,
 * and then the rows are measured and their tokens decoded into cells that carry their own x and y.
 * Printing finds cells by position and covers the grid alone, not the settings. Both directions
 * share one token alphabet, so a flag added to the parser needs its counterpart in the printer.
 */
#include "LevelBoard.h"

#include <cctype>
#include <locale>
#include <map>
#include <sstream>
#include <vector>

namespace zant::gamedata {

namespace {

// Returns false so that a parser can set the error and leave in one statement.
bool BoardFail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// "TP" then flags: tile digit, puzzle-layer digit, then g d f F l L i and cN.
bool ParseBoardToken(const std::string& token, LevelCellData& cell, std::string& why) {
  if (token.size() < 2 || !std::isdigit(static_cast<unsigned char>(token[0])) ||
      !std::isdigit(static_cast<unsigned char>(token[1]))) {
    why = "a cell is '..' or a tile digit and a puzzle-layer digit, not '" + token + "'";
    return false;
  }
  // Each of the two numbers is a single digit, so a board can only name tiles and layer counts
  // from 0 to 9.
  cell.tile.type = token[0] - '0';
  cell.tile.puzzle_count = token[1] - '0';
  // A written cell has an active ball unless a later 'i' flag switches it off.
  cell.ball.active = true;
  for (size_t i = 2; i < token.size(); ++i) {
    switch (token[i]) {
      case 'g':
        cell.ball.generator = true;
        break;
      case 'd':
        cell.ball.disable = true;
        break;
      case 'f':
        cell.ball.freeze = 1;
        break;
      case 'F':
        cell.ball.freeze = 2;
        break;
      case 'l':
        cell.ball.lock = 1;
        break;
      case 'L':
        cell.ball.lock = 2;
        break;
      case 'i':
        cell.ball.active = false;
        break;
      case 'c': {
        // Takes the whole run of digits after 'c'. In "30c12l" the run covers indexes 3 and 4, so
        // the chip type is 12 and end is 5.
        size_t end = i + 1;
        while (end < token.size() && std::isdigit(static_cast<unsigned char>(token[end]))) ++end;
        if (end == i + 1) {
          why = "'c' in '" + token + "' needs a chip type";
          return false;
        }
        cell.ball.chip_type = std::stoi(token.substr(i + 1, end - i - 1));
        // Steps back to the last digit because the loop's own increment follows; in "30c12l" the
        // next character read is then the 'l'.
        i = end - 1;
        break;
      }
      default:
        why = std::string("unknown flag '") + token[i] + "' in '" + token + "'";
        return false;
    }
  }
  // Checked after all flags are read, so the lock may stand before or after its chip: "30lc12"
  // passes like "30c12l", while "30l" is refused. A chip type of -1 means no chip.
  if (cell.ball.lock != 0 && cell.ball.chip_type == -1) {
    why = "a lock needs a chip ('c') in '" + token + "'";
    return false;
  }
  return true;
}

}  // namespace

bool ParseLevelBoard(const std::string& text, LevelData& out, std::string& error) {
  // Drops whatever the caller's record held. On failure the record keeps the settings and cells
  // read so far, so it is of use only after true.
  out = LevelData();
  std::istringstream lines(text);
  // Numbers are read by the classic locale's rules, with a point as the decimal mark, whatever the
  // program's global locale is.
  lines.imbue(std::locale::classic());
  std::vector<std::vector<std::string>> rows;
  bool in_grid = false;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counts blank and comment lines too, so that the number in an error matches the author's
    // editor.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    std::string key;
    if (!(words >> key)) continue;
    // Once the grid has begun, each line that isn't blank is a row, so settings must come before
    // 'board'.
    if (in_grid) {
      std::vector<std::string> row{key};
      for (std::string token; words >> token;) row.push_back(token);
      rows.push_back(row);
      continue;
    }
    bool ok = true;
    if (key == "board") {
      in_grid = true;
    } else if (key == "play_time") {
      ok = static_cast<bool>(words >> out.play_time);
    } else if (key == "allow_ball_types") {
      ok = static_cast<bool>(words >> out.allow_ball_types);
    } else if (key == "emitter_offset") {
      ok = static_cast<bool>(words >> out.emitter_offset_x >> out.emitter_offset_y);
    } else if (key == "use_ball_types") {
      // Reads integers until the line gives no more; ok stays true, so an empty list is accepted.
      for (int type; words >> type;) out.use_ball_types.push_back(type);
    } else if (key == "puzzle_ball_power") {
      ok = static_cast<bool>(words >> out.puzzle_ball_power);
    } else if (key == "puzzle_ball_probability") {
      ok = static_cast<bool>(words >> out.puzzle_ball_probability);
    } else if (key == "puzzle_ball_probability_at_start") {
      ok = static_cast<bool>(words >> out.puzzle_ball_probability_at_start);
    } else if (key == "puzzle") {
      PuzzleLook look;
      ok = static_cast<bool>(words >> look.tile >> look.angle);
      // Each 'puzzle' line adds one look, in the order written.
      out.puzzles.push_back(look);
    } else if (key == "position") {
      ok = static_cast<bool>(words >> out.pos_x >> out.pos_y);
    } else {
      return BoardFail(error, number, "unknown setting '" + key + "'");
    }
    if (!ok) return BoardFail(error, number, "'" + key + "' lacks its values");
  }
  if (rows.empty()) return BoardFail(error, number, "no 'board' grid");

  // The first row sets the width that the other rows must match.
  out.width = static_cast<int>(rows[0].size());
  out.height = static_cast<int>(rows.size());
  for (int y = 0; y < out.height; ++y) {
    // The line count now stands at the end of the text, so errors from here on also name the grid
    // row, counted from 0.
    if (static_cast<int>(rows[static_cast<size_t>(y)].size()) != out.width)
      return BoardFail(error, number, "grid row " + std::to_string(y) + " is not as wide as the first");
    for (int x = 0; x < out.width; ++x) {
      const std::string& token = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      // An empty place makes no cell; the record holds only the written ones.
      if (token == "..") continue;
      LevelCellData cell;
      cell.x = x;
      cell.y = y;
      std::string why;
      if (!ParseBoardToken(token, cell, why))
        return BoardFail(error, number, "grid row " + std::to_string(y) + ": " + why);
      out.cells.push_back(cell);
    }
  }
  return true;
}

std::string BoardToken(const LevelCellData& cell) {
  const int tile = cell.tile.type;
  const int layers = cell.tile.puzzle_count;
  // A negative tile prints as '.', and a number too large for one digit as '?', which keeps the
  // flags starting at the third character. The parser refuses both signs.
  std::string token = tile < 0 ? "." : tile <= 9 ? std::to_string(tile) : "?";
  token += layers >= 0 && layers <= 9 ? std::to_string(layers) : "?";
  const LevelBallData& ball = cell.ball;
  if (ball.generator) token += 'g';
  if (ball.disable) token += 'd';
  if (ball.freeze == 1) token += 'f';
  if (ball.freeze >= 2) token += 'F';
  // The chip's digits are followed by a letter or the token's end, so they can't run into another
  // number.
  if (ball.chip_type != -1) token += "c" + std::to_string(ball.chip_type);
  if (ball.lock == 1) token += 'l';
  if (ball.lock >= 2) token += 'L';
  if (!ball.active) token += 'i';
  return token;
}

std::string PrintBoardGrid(const LevelData& data) {
  // Keys each cell by y * width + x; with width 8, the cell at x 3, y 2 has key 19. When two cells
  // share a place, the later one is printed. The map points into data, which outlives it.
  std::map<long long, const LevelCellData*> by_index;
  for (const LevelCellData& cell : data.cells) by_index[static_cast<long long>(cell.y) * data.width + cell.x] = &cell;
  std::string grid;
  for (int y = 0; y < data.height; ++y) {
    std::string row;
    for (int x = 0; x < data.width; ++x) {
      const auto found = by_index.find(static_cast<long long>(y) * data.width + x);
      std::string token = "..";
      if (found != by_index.end()) token = BoardToken(*found->second);
      if (x) row += ' ';
      // Pads to three characters so that short tokens line up: "30" takes three columns plus the
      // separating space. Longer tokens are kept whole and push the rest of their row to the
      // right.
      token.resize(std::max<size_t>(token.size(), 3), ' ');
      row += token;
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    grid += row + "\n";
  }
  return grid;
}

}  // namespace zant::gamedata
