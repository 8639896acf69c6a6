// The hiscores file of a well-played machine (60 adventure and 30 extras levels held, 20
// tourney levels of 50 times, three blitz lists of 500): loaded by the hiscores from a
// memory buffer against parsing the same text with pugixml alone (wanted >= 0.5x), and the
// same tables printed by the hiscores against pugixml printing the same document (>= 0.5x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "RatioReporter.h"
#include "kernel/file_system/impl/CReadMemory.h"
#include "kernel/file_system/impl/CWriteBuffer.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/depot_providers.h"
#include "support/MemoryFileSystem.h"
#include "user/hiscores.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace {

// Measures how the hiscores' own reading and printing compare with bare pugixml on the same data.
// A generated document is loaded once by CHiscores, and what it prints becomes the text used from
// then on. World holds that text, the memory file system and the loaded hiscores, and is built by
// whichever benchmark asks first. Two benchmarks call Load and Print on the shared hiscores, and
// two give pugixml the same text as their baseline.
constexpr int kBenchAdventureLevels = 60;
constexpr int kBenchExtrasLevels = 30;
constexpr int kBenchTourneyLevels = 20;
constexpr int kBenchTourneyTimes = 50;
constexpr int kBenchBlitzResults = 500;
const char* const kBenchFolder = "bench/";

// The same i gives the same id on every run. The multiplier is odd, so with 32-bit wraparound
// different numbers still get different first groups. For i = 1 the result is
// 9e3779b1-0001-4001-8007-000000009e37: 36 characters, which with the terminator fit the 40-byte
// buffer.
std::string HiscoresBenchUuid(unsigned i) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-8%03x-%012x", i * 2654435761u, i & 0xFFFF, i & 0xFFF,
                (i * 7) & 0xFFF, i * 40503u);
  return text;
}

// Names repeat after 97 players, so records 1 and 98 are both "Player 1" and differ by uuid.
std::string HiscoresBenchName(unsigned i) { return "Player " + std::to_string(i % 97); }

// The time is written with six decimals, 61.25 as 61.250000. pugixml copies attribute values, so
// the temporary strings may go at the end of each line.
void HiscoresBenchTime(pugi::xml_node node, unsigned i, float time) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(time));
  node.append_attribute("name") = HiscoresBenchName(i).c_str();
  node.append_attribute("time") = text;
  node.append_attribute("uuid") = HiscoresBenchUuid(i).c_str();
}

// The document in the file's own form, written by pugixml; the hiscores then print their own.
std::string HiscoresBenchSourceText() {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  pugi::xml_node root = document.append_child("Hiscores");
  // Numbers the records across all tables, so each gets its own uuid: 60 adventure, 1000 tourney,
  // 1500 blitz and 30 extras records make 1 to 2590.
  unsigned who = 1;
  pugi::xml_node adventure = root.append_child("Adventure");
  for (int level = 1; level <= kBenchAdventureLevels; ++level) {
    pugi::xml_node node = adventure.append_child("Level");
    node.append_attribute("id") = level;
    HiscoresBenchTime(node, who++, 60.0f + static_cast<float>(level) * 1.25f);
  }
  pugi::xml_node tourney = root.append_child("Tourney");
  for (int level = 1; level <= kBenchTourneyLevels; ++level) {
    pugi::xml_node node = tourney.append_child("Level");
    node.append_attribute("id") = level;
    // Times rise with the place, from 40 to 211.5 seconds, so each list is written with the
    // shortest time first.
    for (int place = 0; place < kBenchTourneyTimes; ++place)
      HiscoresBenchTime(node.append_child("User"), who++, 40.0f + static_cast<float>(place) * 3.5f);
  }
  pugi::xml_node blitz = root.append_child("Blitz");
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    pugi::xml_node node = blitz.append_child("Difficulty");
    node.append_attribute("id") = difficulty;
    for (int place = 0; place < kBenchBlitzResults; ++place) {
      pugi::xml_node user = node.append_child("User");
      user.append_attribute("name") = HiscoresBenchName(who).c_str();
      // Scores fall by 311 a place, from 200000 to 44811, so the list runs from best to worst and
      // has no ties.
      user.append_attribute("score") = 200000 - place * 311;
      user.append_attribute("n_wins") = 60 - place / 10;
      // The increment waits for the last use of who, so that a record's name and uuid come from
      // the same number.
      user.append_attribute("uuid") = HiscoresBenchUuid(who++).c_str();
    }
  }
  pugi::xml_node extras = root.append_child("Extras");
  for (int level = 1; level <= kBenchExtrasLevels; ++level) {
    pugi::xml_node node = extras.append_child("Level");
    node.append_attribute("id") = level;
    HiscoresBenchTime(node, who++, 45.0f + static_cast<float>(level) * 0.75f);
  }
  // pugixml may hand over the output in several pieces, so each write appends.
  struct Sink : pugi::xml_writer {
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
  } sink;
  document.save(sink);
  return sink.text;
}

zant::CXmlNode HiscoresBenchNode(const std::string& text) {
  const zant::xml_file_ptr document(new zant::CXmlFile(text, true));
  return document->GetNode("*");
}

// Level ids run from 1 to levels, the same ids the generated hiscores use, so each stored time has
// a level in its depot.
std::string HiscoresBenchModeXml(const char* name, int levels) {
  std::string xml = std::string("<") + name + "><Levels folder='f'>";
  for (int i = 1; i <= levels; ++i) xml += "<Level id='" + std::to_string(i) + "' file='l" + std::to_string(i) + "'/>";
  return xml + "</Levels></" + name + ">";
}

// Six levels go to a page: levels 1 to 6 on page 1, level 7 on page 2, level 20 on page 4. The
// page_level number does not restart with the page.
std::string HiscoresBenchTourneyXml() {
  std::string xml = "<Tourney><Levels>";
  for (int i = 1; i <= kBenchTourneyLevels; ++i)
    xml += "<Level button_id='b" + std::to_string(i) + "' adv_level='" + std::to_string(i) + "' page='" +
           std::to_string(1 + (i - 1) / 6) + "' page_level='" + std::to_string(i) +
           "' ace_time='40' gold_time='60' silver_time='80' bronze_time='100'/>";
  return xml + "</Levels></Tourney>";
}

// Files served from memory as they stand (no copy per read, as pugixml's baseline reads its
// text); the printer's growing buffer as the engine's file system gives it.
class HiscoresBenchFileSystem : public zant::test::MemoryFileSystem {
public:
  // The reader points straight into the stored string, so that entry must not be replaced or
  // removed while a reader is in use. A null or unknown name gives a null pointer.
  zant::read_data_ptr ReadFile(const char* name) override {
    const auto found = name ? files.find(name) : files.end();
    if (found == files.end()) return nullptr;
    return zant::read_data_ptr(
        new zant::kernel_impl::CReadMemory(found->second.data(), static_cast<unsigned>(found->second.size()), nullptr));
  }
  zant::write_data_ptr WriteBuffer(const zant::core::ref_ptr<zant::core::buffer>& buffer) override {
    return zant::write_data_ptr(new zant::kernel_impl::CWriteBuffer(buffer));
  }
};

// The level counts the tables are sized by, the file in a memory file system, and the
// hiscores loaded from it once; every benchmark shares them.
struct HiscoresBenchWorld {
  // The file system and the four depots are set up before the hiscores are constructed, since the
  // hiscores read their file through the first and size their tables by the others.
  HiscoresBenchWorld() {
    zant::kernel::fs.Set(zant::core::singleton_ptr<zant::IFileSystem>(&fs, &fs_alive));
    CreateCommonDepot(HiscoresBenchNode("<Common/>"));
    CreateAdventureDepot(HiscoresBenchNode(HiscoresBenchModeXml("Adventure", kBenchAdventureLevels)));
    CreateExtrasDepot(HiscoresBenchNode(HiscoresBenchModeXml("Extras", kBenchExtrasLevels)));
    CreateTourneyDepot(HiscoresBenchNode(HiscoresBenchTourneyXml()));
    path = std::string(kBenchFolder) + CHiscores::kFileName;
    fs.files[path] = HiscoresBenchSourceText();
    hiscores = std::make_unique<CHiscores>(false, UserDataCrypt(), UserDataCrypt(), kBenchFolder);
    // Both sides read what the hiscores write.
    text = hiscores->Print();
    // Replaces the generated text only after the first load is done with it. Load reads this copy
    // and the pugixml benchmarks read text, so both get the same bytes.
    fs.files[path] = text;
  }

  HiscoresBenchFileSystem fs;
  bool fs_alive = true;
  std::string path;
  std::string text;
  // Declared last, so it is destroyed before the file system it was loaded through.
  std::unique_ptr<CHiscores> hiscores;
};

HiscoresBenchWorld& World() {
  // Built on the first call and kept until the program exits. The benchmarks call World before
  // their timed loops, so the setup is not measured.
  static HiscoresBenchWorld world;
  return world;
}

void BM_HiscoresLoad(benchmark::State& state) {
  HiscoresBenchWorld& world = World();
  for (auto _ : state) {
    // The same object is loaded again on each pass, so replacing the tables it already holds is
    // part of the measured time.
    world.hiscores->Load();
    benchmark::DoNotOptimize(world.hiscores->GetBlitzResults(3).data());
  }
  state.counters["bytes"] = static_cast<double>(world.text.size());
}
BENCHMARK(BM_HiscoresLoad);

void BM_HiscoresParseRaw(benchmark::State& state) {
  const std::string& text = World().text;
  for (auto _ : state) {
    pugi::xml_document document;
    // load_buffer parses a private copy, which leaves the shared text intact for the next pass.
    // Making and freeing the document count towards the time.
    document.load_buffer(text.data(), text.size());
    benchmark::DoNotOptimize(document.first_child());
  }
}
BENCHMARK(BM_HiscoresParseRaw);

void BM_HiscoresPrint(benchmark::State& state) {
  const CHiscores& hiscores = *World().hiscores;
  for (auto _ : state) {
    std::string text = hiscores.Print();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_HiscoresPrint);

struct HiscoresBenchSink : pugi::xml_writer {
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

void BM_HiscoresPrintRaw(benchmark::State& state) {
  const std::string& text = World().text;
  pugi::xml_document document;
  // Parsed once ahead of the loop, so that only printing is timed.
  document.load_buffer(text.data(), text.size());
  for (auto _ : state) {
    // A new sink per pass makes the string grow from empty each time, as the hiscores' side also
    // returns a new string per call.
    HiscoresBenchSink sink;
    document.save(sink);
    benchmark::DoNotOptimize(sink.text.data());
  }
}
BENCHMARK(BM_HiscoresPrintRaw);

}  // namespace

// A rate of 0.5 lets the hiscores take up to twice as long as pugixml.
int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"load a full hiscores file, hiscores / raw pugixml parse", "BM_HiscoresLoad", "BM_HiscoresParseRaw", 0.5},
       {"print the full tables, hiscores / pugixml print", "BM_HiscoresPrint", "BM_HiscoresPrintRaw", 0.5}});
}
