#include "scenes/game/depots/level_text.h"

#include <locale>
#include <map>
#include <sstream>

#include "core/convert.h"
#include "core/parse.h"
#include "core/vec2.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"

namespace {

// A read stream over a string the caller keeps alive, for the non-fatal parse.
class LevelTextReadData : public zant::IReadData, public zant::core::referrable {
public:
  explicit LevelTextReadData(const std::string& text) : _text(text) {}

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  const void* GetData() override { return _text.data(); }
  unsigned GetSize() override { return static_cast<unsigned>(_text.size()); }
  unsigned GetPosition() override { return _position; }
  void Cache(bool) override {}
  bool Seek(long offset, int origin) override {
    const long base = origin == 1 ? static_cast<long>(_position) : origin == 2 ? static_cast<long>(_text.size()) : 0;
    const long at = base + offset;
    if (at < 0 || at > static_cast<long>(_text.size())) return false;
    _position = static_cast<unsigned>(at);
    return true;
  }
  unsigned Read(void* destination, unsigned count) override {
    const size_t left = _text.size() - _position;
    const unsigned n = static_cast<unsigned>(count < left ? count : left);
    _text.copy(static_cast<char*>(destination), n, _position);
    _position += n;
    return n;
  }

private:
  const std::string& _text;
  unsigned _position = 0;
};

// Attribute writers: name="value" and one blank.
class LevelTextWriter {
public:
  LevelTextWriter() {
    _out.imbue(std::locale::classic());
    _out.precision(6);
  }
  LevelTextWriter& Raw(const char* text) {
    _out << text;
    return *this;
  }
  LevelTextWriter& Int(const char* name, int value) {
    _out << name << "=\"" << value << "\" ";
    return *this;
  }
  LevelTextWriter& Float(const char* name, float value) {
    _out << name << "=\"" << value << "\" ";
    return *this;
  }
  std::string Text() const { return _out.str(); }
  std::ostream& Stream() { return _out; }

private:
  std::ostringstream _out;
};

}  // namespace

int LevelLockLayers(int lock, bool has_chip) {
  if (!has_chip) return 0;
  return lock < 0 || lock > 2 ? 2 : lock;
}

LevelTileData ReadLevelTile(const zant::CXmlNode& tile) {
  LevelTileData data;
  data.type = tile.GetAttributeInt("type", -1);
  data.angle = tile.GetAttributeFloat("angle", 0.0f);
  data.puzzle_count = tile.GetAttributeInt("puzzle_count", 0);
  return data;
}

LevelBallData ReadLevelBall(const zant::CXmlNode& ball) {
  LevelBallData data;
  data.active = ball.GetAttributeBool("active", false);
  data.generator = ball.GetAttributeBool("generator", false);
  data.freeze = ball.GetAttributeInt("freeze", 0);
  data.disable = ball.GetAttributeBool("disable", false);
  data.chip_type = ball.GetAttributeInt("type", -1);
  data.lock = LevelLockLayers(ball.GetAttributeInt("lock", 0), data.chip_type != -1);
  return data;
}

std::vector<PuzzleLook> ReadLevelPuzzles(const zant::CXmlNode& level) {
  std::vector<PuzzleLook> looks;
  const zant::CXmlNodeList list = level.GetChild("Puzzles").GetNodes("Puzzle");
  looks.reserve(list.GetCount());
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    const zant::CXmlNode puzzle = list.GetNode(i);
    looks.push_back({puzzle.GetAttributeInt("tile", 0), puzzle.GetAttributeFloat("angle", 0.0f)});
  }
  return looks;
}

bool ReadLevelData(const zant::CXmlNode& level, LevelData& out) {
  out = LevelData();
  if (!level.IsValid()) return false;

  const zant::CXmlNode settings = level.GetChild("Settings");
  out.play_time = settings.GetAttributeFloat("play_time", 0.0f);
  out.allow_ball_types = settings.GetAttributeInt("allow_ball_types", 4);
  const zant::core::vec2 offset = settings.GetAttributeVec2("start_level_emitter_offset", zant::core::vec2());
  out.emitter_offset_x = offset.x;
  out.emitter_offset_y = offset.y;
  std::vector<std::string> pieces;
  zant::core::Split(settings.GetAttribute("use_ball_types"), pieces, " ,");
  for (const std::string& piece : pieces) out.use_ball_types.push_back(zant::core::StringToInt(piece));
  out.puzzle_ball_power = settings.GetAttributeInt("puzzle_ball_power", 0);
  out.puzzle_ball_probability = settings.GetAttributeFloat("puzzle_ball_probability", 0.0f);
  out.puzzle_ball_probability_at_start = settings.GetAttributeFloat("puzzle_ball_probability_at_start", 0.0f);

  out.puzzles = ReadLevelPuzzles(level);

  const zant::CXmlNode field = level.GetChild("Field");
  out.width = field.GetAttributeInt("width", 0);
  out.height = field.GetAttributeInt("height", 0);
  out.pos_x = field.GetAttributeFloat("pos_x", 0.0f);
  out.pos_y = field.GetAttributeFloat("pos_y", 0.0f);

  std::map<long long, LevelCellData> by_index;
  ForEachLevelCell(field, out.width, out.height,
                   [&](int x, int y, const zant::CXmlNode& tile, const zant::CXmlNode& ball) {
                     LevelCellData& cell = by_index[static_cast<long long>(y) * out.width + x];
                     cell.x = x;
                     cell.y = y;
                     cell.tile = ReadLevelTile(tile);
                     cell.ball = ReadLevelBall(ball);
                   });
  out.cells.reserve(by_index.size());
  for (const auto& entry : by_index) out.cells.push_back(entry.second);
  return true;
}

std::string WriteLevelText(const LevelData& data) {
  LevelTextWriter out;
  out.Raw("<?xml version=\"1.0\" ?>\n<Level>\n<Settings ");
  out.Float("play_time", data.play_time).Int("allow_ball_types", data.allow_ball_types);
  out.Stream() << "start_level_emitter_offset = \"" << data.emitter_offset_x << ' ' << data.emitter_offset_y << "\" ";
  out.Stream() << "use_ball_types=\"";
  for (const int type : data.use_ball_types) out.Stream() << type << ' ';
  out.Stream() << "\" ";
  out.Int("puzzle_ball_power", data.puzzle_ball_power)
      .Float("puzzle_ball_probability", data.puzzle_ball_probability)
      .Float("puzzle_ball_probability_at_start", data.puzzle_ball_probability_at_start);
  out.Raw("/>\n<Puzzles>\n");
  for (const PuzzleLook& look : data.puzzles) {
    out.Raw("<Puzzle ").Int("tile", look.tile).Float("angle", look.angle).Raw("/>\n");
  }
  out.Raw("</Puzzles>\n<Field ");
  out.Int("width", data.width).Int("height", data.height).Float("pos_x", data.pos_x).Float("pos_y", data.pos_y);
  out.Raw(">\n");
  for (const LevelCellData& cell : data.cells) {
    out.Raw("<Cell ").Int("x", cell.x).Int("y", cell.y).Raw(">\n");
    if (cell.tile.type != -1) {
      out.Raw("<Tile ").Int("type", cell.tile.type);
      if (cell.tile.angle != 0) out.Float("angle", cell.tile.angle);
      if (cell.tile.puzzle_count != 0) out.Int("puzzle_count", cell.tile.puzzle_count);
      out.Raw("/>\n");
    }
    const LevelBallData& ball = cell.ball;
    out.Raw("<Ball ");
    if (ball.chip_type != -1) out.Int("type", ball.chip_type);
    if (ball.active) out.Int("active", 1);
    if (ball.generator) out.Int("generator", 1);
    if (ball.disable) out.Int("disable", 1);
    if (ball.freeze != 0) out.Int("freeze", ball.freeze);
    if (ball.lock != 0) out.Int("lock", ball.lock);
    out.Raw(" /> </Cell>\n");
  }
  out.Raw("</Field>\n</Level>");
  return out.Text();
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
  if (width < 3 || height < 3 || width > 64 || height > 64) {
    reason = "the field is " + std::to_string(width) + " by " + std::to_string(height) +
             " cells; each side must be 3 to 64";
    return false;
  }
  const CGameCommonDepot* common = GetCommonDepot();
  if (common && (common->cell_w == 0 || common->cell_h == 0)) {
    reason = "the common cell size is 0";
    return false;
  }
  reason.clear();
  return true;
}

zant::xml_file_ptr ParseLevelText(const std::string& text, std::string& reason) {
  const zant::xml_file_ptr document(new zant::CXmlFile());
  const zant::read_data_ptr data(new LevelTextReadData(text));
  if (!document->LoadData("level text", data)) {
    reason = "the level text does not parse";
    return zant::xml_file_ptr();
  }
  reason.clear();
  return document;
}
