// The level format on a 12 by 12 level with every cell written: reading a parsed document
// into a record through the XML wrapper against a bare pugixml parse of the same bytes, and writing it
// against pugixml printing the same document (wanted: read >= 0.5x, write >= 1.0x).
#include <benchmark/benchmark.h>

#include <string>

#include <pugixml.hpp>

#include "RatioReporter.h"
#include "scenes/game/depots/level_text.h"
#include "xml/CXmlFile.h"

namespace {

LevelData MakeBenchLevel() {
  LevelData data;
  data.play_time = 120;
  data.allow_ball_types = 5;
  data.emitter_offset_y = -20;
  data.use_ball_types = {1, 2, 3, 4, 5};
  data.puzzle_ball_power = 1;
  data.puzzle_ball_probability = 2.5f;
  data.puzzles = {{10, 0}, {11, 90}};
  data.width = 12;
  data.height = 12;
  data.pos_x = 224;
  data.pos_y = 96;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      LevelCellData cell;
      cell.x = x;
      cell.y = y;
      cell.tile = {1 + (x + y) % 2, (x * 90) % 360 * 1.0f, (x * y) % 3};
      cell.ball.chip_type = 1 + (x * 7 + y) % 5;
      cell.ball.active = true;
      cell.ball.generator = y == 0;
      cell.ball.freeze = (x + 2 * y) % 7 == 0 ? 1 : 0;
      cell.ball.lock = (x + y) % 5 == 0 ? 2 : 0;
      data.cells.push_back(cell);
    }
  return data;
}

const std::string& BenchLevelText() {
  static const std::string text = WriteLevelText(MakeBenchLevel());
  return text;
}

// The records from a document the wrapper has parsed (its parse is the XML benchmark's).
void BM_ReadLevel(benchmark::State& state) {
  const zant::xml_file_ptr document(new zant::CXmlFile(BenchLevelText(), true));
  const zant::CXmlNode level = document->GetNode("Level");
  for (auto _ : state) {
    LevelData data;
    ReadLevelData(level, data);
    benchmark::DoNotOptimize(data.cells.data());
  }
}
BENCHMARK(BM_ReadLevel);

void BM_ParseRaw(benchmark::State& state) {
  const std::string& text = BenchLevelText();
  for (auto _ : state) {
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    benchmark::DoNotOptimize(document.first_child());
  }
}
BENCHMARK(BM_ParseRaw);

void BM_WriteLevel(benchmark::State& state) {
  const LevelData data = MakeBenchLevel();
  for (auto _ : state) {
    std::string text = WriteLevelText(data);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_WriteLevel);

struct StringSink : pugi::xml_writer {
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

void BM_PrintRaw(benchmark::State& state) {
  pugi::xml_document document;
  document.load_buffer(BenchLevelText().data(), BenchLevelText().size());
  for (auto _ : state) {
    StringSink sink;
    document.save(sink, "", pugi::format_raw);
    benchmark::DoNotOptimize(sink.text.data());
  }
}
BENCHMARK(BM_PrintRaw);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"read a 12x12 level, records / raw pugixml parse", "BM_ReadLevel", "BM_ParseRaw", 0.5},
       {"write a 12x12 level, writer / pugixml print", "BM_WriteLevel", "BM_PrintRaw", 1.0}});
}
