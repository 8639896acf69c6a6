/*
 * Converts levels between XML and a LevelData record, and vets level documents before they are
 * loaded. Text enters through ParseLevelText; the Level node of the resulting document can then go
 * through CheckLevelDocument and ReadLevelData, which does not apply the size limits itself.
 * WriteLevelText goes the other way and builds the text in a LevelTextWriter, whose caller has to
 * reserve room before each element. Reader and writer must stay in step: the writer leaves out
 * cell values equal to the record's defaults, and the reader starts every record from those same
 * defaults.
 */
#include "scenes/game/depots/level_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/vec2.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/text_read_data.h"
#include "xml/XmlField.h"

namespace {

// Attribute writers: name="value" and one blank. Numbers go through to_chars, which
// never looks at a locale: integers in decimal, floats as the C locale's %g prints them.
// The text is written through a cursor into room reserved ahead, a cell at a time.
class LevelTextWriter {
public:
  // Room for whatever one element writes.
  static constexpr size_t kElementRoom = 512;

  // The string is created at full length and filled with zeros, so _size, not the string's own
  // length, marks the end of the written text until Finish.
  explicit LevelTextWriter(size_t expected) : _text(expected + kElementRoom, '\0') {}

  // Makes sure another element fits.
  void Reserve() {
    // Raw and Number do no bounds check, so this is what keeps them inside the buffer. Call it
    // once before each repeated element: the largest, a cell with a full tile and ball, takes
    // about 230 characters of the 512.
    if (_text.size() - _size < kElementRoom) _text.resize(_text.size() * 2 + kElementRoom);
  }
  // Takes string literals only; N counts the terminating zero, so N - 1 characters are copied.
  template <size_t N>
  LevelTextWriter& Raw(const char (&text)[N]) {
    std::memcpy(&_text[_size], text, N - 1);
    _size += N - 1;
    return *this;
  }
  LevelTextWriter& Number(int value) {
    // to_chars answers the position after the last digit, which becomes the new cursor. Sixteen
    // characters are enough, as the longest int, -2147483648, takes 11.
    _size = static_cast<size_t>(std::to_chars(&_text[_size], &_text[_size] + 16, value).ptr - _text.data());
    return *this;
  }
  // 12.0 is written as 12 and 0.25 as 0.25. One million is left to the general form because %g
  // prints it as 1e+06, and negative zero because the integer conversion would lose its sign.
  LevelTextWriter& Number(float value) {
    // Whole numbers below a million print as %g prints them, with the integer conversion.
    if (value > -1e6f && value < 1e6f && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
      return Number(static_cast<int>(value));
    _size = static_cast<size_t>(
        std::to_chars(&_text[_size], &_text[_size] + 32, value, std::chars_format::general, 6).ptr - _text.data());
    return *this;
  }
  template <size_t N, class T>
  LevelTextWriter& Attribute(const char (&name)[N], T value) {
    Raw(name).Raw("=\"").Number(value).Raw("\" ");
    return *this;
  }
  // Cuts off the unused zeros and moves the buffer out, so the writer can't be used afterwards.
  std::string Finish() {
    _text.resize(_size);
    return std::move(_text);
  }

private:
  std::string _text;
  size_t _size = 0;
};

}  // namespace

// With a chip, 1 stays 1 while 3 and -1 both become 2; without one the answer is 0 whatever the
// lock says.
int LevelLockLayers(int lock, bool has_chip) {
  if (!has_chip) return 0;
  return lock < 0 || lock > 2 ? 2 : lock;
}

namespace {

// The node itself when child is null, else its first child of that name.
void ReadTileFields(const zant::CXmlNode& node, const char* child, LevelTileData& data) {
  const zant::XmlField fields[] = {zant::XmlField::Int("type", data.type), zant::XmlField::Float("angle", data.angle),
                                   zant::XmlField::Int("puzzle_count", data.puzzle_count)};
  child ? node.ReadChildFields(child, fields) : node.ReadFields(fields);
}

void ReadBallFields(const zant::CXmlNode& node, const char* child, LevelBallData& data) {
  const zant::XmlField fields[] = {
      zant::XmlField::Int("type", data.chip_type),       zant::XmlField::Bool("active", data.active),
      zant::XmlField::Bool("generator", data.generator), zant::XmlField::Bool("disable", data.disable),
      zant::XmlField::Int("freeze", data.freeze),        zant::XmlField::Int("lock", data.lock)};
  child ? node.ReadChildFields(child, fields) : node.ReadFields(fields);
  // Must follow the field read, since it needs both the raw lock and the chip type: a ball with
  // lock 1 but no type ends with lock 0.
  data.lock = LevelLockLayers(data.lock, data.chip_type != -1);
}

}  // namespace

// Shares its field list with ReadLevelData, so a tile read alone and one read with the whole level
// follow the same rules; ReadLevelBall does likewise.
LevelTileData ReadLevelTile(const zant::CXmlNode& tile) {
  LevelTileData data;
  ReadTileFields(tile, nullptr, data);
  return data;
}

LevelBallData ReadLevelBall(const zant::CXmlNode& ball) {
  LevelBallData data;
  ReadBallFields(ball, nullptr, data);
  return data;
}

std::vector<PuzzleLook> ReadLevelPuzzles(const zant::CXmlNode& level) {
  std::vector<PuzzleLook> looks;
  for (zant::CXmlNode puzzle = level.GetChild("Puzzles").GetChild("Puzzle"); puzzle.IsValid();
       puzzle.MoveToNextSibling("Puzzle")) {
    PuzzleLook look;
    puzzle.ReadFields({zant::XmlField::Int("tile", look.tile), zant::XmlField::Float("angle", look.angle)});
    looks.push_back(look);
  }
  return looks;
}

bool ReadLevelData(const zant::CXmlNode& level, LevelData& out) {
  // Reset before the validity check, so a reused record keeps nothing of an earlier level, even on
  // failure.
  out = LevelData();
  if (!level.IsValid()) return false;

  zant::core::vec2 offset;
  const char* use_ball_types = "";
  level.GetChild("Settings")
      .ReadFields({zant::XmlField::Float("play_time", out.play_time),
                   zant::XmlField::Int("allow_ball_types", out.allow_ball_types),
                   zant::XmlField::Vec2("start_level_emitter_offset", offset),
                   zant::XmlField::Chars("use_ball_types", use_ball_types),
                   zant::XmlField::Int("puzzle_ball_power", out.puzzle_ball_power),
                   zant::XmlField::Float("puzzle_ball_probability", out.puzzle_ball_probability),
                   zant::XmlField::Float("puzzle_ball_probability_at_start", out.puzzle_ball_probability_at_start)});
  out.emitter_offset_x = offset.x;
  out.emitter_offset_y = offset.y;
  // Pieces between blanks and commas, each read as the core integer reader reads it.
  for (const char* at = use_ball_types; *at;) {
    while (*at == ' ' || *at == ',') ++at;
    const char* end = at;
    while (*end && *end != ' ' && *end != ',') ++end;
    // Runs of separators yield no entry: "1, 2 " gives 1 and 2. The trailing blank matters because
    // WriteLevelText puts one after each number.
    if (end != at) out.use_ball_types.push_back(zant::ReadXmlInt(std::string_view(at, static_cast<size_t>(end - at))));
    at = end;
  }

  out.puzzles = ReadLevelPuzzles(level);

  const zant::CXmlNode field = level.GetChild("Field");
  // The size has to be read before the cells, as both the bounds check and the cell index use it.
  field.ReadFields({zant::XmlField::Int("width", out.width), zant::XmlField::Int("height", out.height),
                    zant::XmlField::Float("pos_x", out.pos_x), zant::XmlField::Float("pos_y", out.pos_y)});

  // In document order, then by index; of two cells at one place the later one stays.
  // The walk of ForEachLevelCell, with the tile and the ball read in place.
  std::vector<std::pair<long long, LevelCellData>> cells;
  for (zant::CXmlNode cell_node = field.GetChild("Cell"); cell_node.IsValid(); cell_node.MoveToNextSibling("Cell")) {
    LevelCellData cell;
    cell_node.ReadFields({zant::XmlField::Int("x", cell.x), zant::XmlField::Int("y", cell.y)});
    // Cells outside the field are dropped. This also keeps the index unique: with width 10, x 12
    // in row 0 would otherwise pass for x 2 in row 1.
    if (cell.x < 0 || cell.y < 0 || cell.x >= out.width || cell.y >= out.height) continue;
    ReadTileFields(cell_node, "Tile", cell.tile);
    ReadBallFields(cell_node, "Ball", cell.ball);
    // Row by row: x 3, y 2 in a field 10 wide gives 23. The product is made in 64 bits, so a huge
    // size in the file can't overflow it.
    cells.emplace_back(static_cast<long long>(cell.y) * out.width + cell.x, cell);
  }
  const auto by_index = [](const auto& a, const auto& b) { return a.first < b.first; };
  // The sort has to be stable, because the order among equal indexes tells which cell came later.
  // Files already in order, such as those written from sorted cells, skip it.
  if (!std::is_sorted(cells.begin(), cells.end(), by_index)) std::stable_sort(cells.begin(), cells.end(), by_index);
  out.cells.reserve(cells.size());
  // Keeps the last of each run of equal indexes: cells 5, 7, 5 sort to 5, 5, 7, and the second 5
  // and the 7 remain.
  for (size_t i = 0; i < cells.size(); ++i)
    if (i + 1 == cells.size() || cells[i + 1].first != cells[i].first) out.cells.push_back(cells[i].second);
  return true;
}

std::string WriteLevelText(const LevelData& data) {
  // A size estimate that saves regrowth, not a limit: 2 puzzles and 10 cells start with 1680
  // characters plus the element room. The header up to the first ball type fits in that extra room
  // without a Reserve.
  LevelTextWriter out(data.puzzles.size() * 40 + data.cells.size() * 160);
  out.Raw("<?xml version=\"1.0\" ?>\n<Level>\n<Settings ");
  out.Attribute("play_time", data.play_time).Attribute("allow_ball_types", data.allow_ball_types);
  // The blanks around this equals sign belong to the fixed layout, and XML allows them, so
  // Attribute is not used here.
  out.Raw("start_level_emitter_offset = \"").Number(data.emitter_offset_x).Raw(" ").Number(data.emitter_offset_y);
  out.Raw("\" use_ball_types=\"");
  for (const int type : data.use_ball_types) {
    out.Reserve();
    out.Number(type).Raw(" ");
  }
  out.Reserve();
  out.Raw("\" ")
      .Attribute("puzzle_ball_power", data.puzzle_ball_power)
      .Attribute("puzzle_ball_probability", data.puzzle_ball_probability)
      .Attribute("puzzle_ball_probability_at_start", data.puzzle_ball_probability_at_start);
  out.Raw("/>\n<Puzzles>\n");
  for (const PuzzleLook& look : data.puzzles) {
    out.Reserve();
    out.Raw("<Puzzle ").Attribute("tile", look.tile).Attribute("angle", look.angle).Raw("/>\n");
  }
  out.Reserve();
  out.Raw("</Puzzles>\n<Field ");
  out.Attribute("width", data.width).Attribute("height", data.height);
  out.Attribute("pos_x", data.pos_x).Attribute("pos_y", data.pos_y).Raw(">\n");
  for (const LevelCellData& cell : data.cells) {
    out.Reserve();
    out.Raw("<Cell ").Attribute("x", cell.x).Attribute("y", cell.y).Raw(">\n");
    // A cell without a tile type gets no Tile element, so an angle or puzzle count set on it is
    // not kept.
    if (cell.tile.type != -1) {
      out.Raw("<Tile ").Attribute("type", cell.tile.type);
      if (cell.tile.angle != 0) out.Attribute("angle", cell.tile.angle);
      if (cell.tile.puzzle_count != 0) out.Attribute("puzzle_count", cell.tile.puzzle_count);
      out.Raw("/>\n");
    }
    const LevelBallData& ball = cell.ball;
    // Written even for a cell with no ball values, unlike Tile; only the attributes that differ
    // from the LevelBallData defaults appear.
    out.Raw("<Ball ");
    if (ball.chip_type != -1) out.Attribute("type", ball.chip_type);
    if (ball.active) out.Raw("active=\"1\" ");
    if (ball.generator) out.Raw("generator=\"1\" ");
    if (ball.disable) out.Raw("disable=\"1\" ");
    if (ball.freeze != 0) out.Attribute("freeze", ball.freeze);
    if (ball.lock != 0) out.Attribute("lock", ball.lock);
    out.Raw(" /> </Cell>\n");
  }
  out.Reserve();
  out.Raw("</Field>\n</Level>");
  return out.Finish();
}

bool CheckLevelDocument(const zant::CXmlNode& level, std::string& reason) {
  if (!level.IsValid()) {
    reason = "the text holds no Level element";
    return false;
  }
  const zant::CXmlNode field = level.GetChild("Field");
  if (!field.IsValid()) {
    reason = "the level has no Field element";
    return false;
  }
  const int width = field.GetAttributeInt("width", 0);
  const int height = field.GetAttributeInt("height", 0);
  // A missing side reads as 0 and is refused here with the same message as a side that is too
  // small. The upper limit bounds a level at 64 * 64 = 4096 cells.
  if (width < 3 || height < 3 || width > 64 || height > 64) {
    reason =
        "the field is " + std::to_string(width) + " by " + std::to_string(height) + " cells; each side must be 3 to 64";
    return false;
  }
  const CGameCommonDepot* common = GetCommonDepot();
  // Without a common depot the cell size can't be checked and the document passes.
  if (common && (common->cell_w == 0 || common->cell_h == 0)) {
    reason = "the common cell size is 0";
    return false;
  }
  reason.clear();
  return true;
}

zant::xml_file_ptr ParseLevelText(const std::string& text, std::string& reason) {
  const zant::xml_file_ptr document(new zant::CXmlFile());
  // TextReadData holds a reference to the text and no copy, so the text must stay alive and
  // unchanged while the document loads.
  const zant::read_data_ptr data(new TextReadData(text));
  if (!document->LoadData("level text", data)) {
    reason = "the level text does not parse";
    return zant::xml_file_ptr();
  }
  reason.clear();
  return document;
}
