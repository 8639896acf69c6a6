// The user events' trigger cost. A trigger whose kind has no waiting event against a
// baseline that reads one bool through the same depot accessor (wanted: >= 0.8x), and a
// match report reaching ten waiting match events in a file that also holds 1,000 events
// of other kinds, against the same ten alone (wanted: >= 0.9x: a trigger walks only its
// own kind's list).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RatioReporter.h"
#include "scenes/game/gamefield/move_stat_data.h"
#include "user/user_event_depot.h"
#include "user/user_event_predicates.h"
#include "xml/CXmlFile.h"

namespace {

CUserEventDepot* g_bench_depot = nullptr;

// Kept out of line, as the game's holder accessor is.
__attribute__((noinline)) CUserEventDepot* BenchDepot() { return g_bench_depot; }

std::string BenchEvent(const std::string& id, const std::string& condition) {
  return "<UserEvent id='" + id + "' mode='any' available_by_default='true'><If " + condition +
         "/><Then type='THEN_SHOW_HINT' id='HINT_INFO'/></UserEvent>";
}

// Ten match events that wait for a line no field makes, and `others` events of other kinds.
std::unique_ptr<CUserEventDepot> MakeBenchDepot(int others) {
  std::string xml = "<UserEvents>";
  for (int i = 0; i < others; ++i) {
    const char* condition = i % 2 == 0 ? "type='IF_GAME_SHOW_MOVE_HINT' amount='1000000'"
                                       : "type='IF_PLAYER_GET_RESOURCE' id='1' amount='1000000'";
    xml += BenchEvent("other" + std::to_string(i), condition);
  }
  for (int i = 0; i < 10; ++i)
    xml += BenchEvent("match" + std::to_string(i), "type='IF_PLAYER_MAKE_MATCH' length='99'");
  xml += "</UserEvents>";
  const zant::xml_file_ptr document(new zant::CXmlFile(xml, true));
  return std::make_unique<CUserEventDepot>(*document, [] { return int64_t{0}; });
}

void BM_RaiseWithNoneWaiting(benchmark::State& state) {
  const std::unique_ptr<CUserEventDepot> depot = MakeBenchDepot(0);
  g_bench_depot = depot.get();
  for (auto _ : state) {
    BenchDepot()->CheckCondition(TRIGGER_BONUS_USED, BonusUsedPredicate());
    benchmark::ClobberMemory();
  }
  g_bench_depot = nullptr;
}
BENCHMARK(BM_RaiseWithNoneWaiting);

void BM_ReadOneFlag(benchmark::State& state) {
  const std::unique_ptr<CUserEventDepot> depot = MakeBenchDepot(0);
  g_bench_depot = depot.get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(BenchDepot()->IsPending(TRIGGER_BONUS_USED));
    benchmark::ClobberMemory();
  }
  g_bench_depot = nullptr;
}
BENCHMARK(BM_ReadOneFlag);

void RaiseMatches(benchmark::State& state, int others) {
  const std::unique_ptr<CUserEventDepot> depot = MakeBenchDepot(others);
  MoveStatData move(MoveStatData::KIND_MOVE);
  move.max_length = 5;
  move.n_matches = 1;
  for (auto _ : state) {
    depot->OnMove(move);
    benchmark::ClobberMemory();
  }
  if (depot->GetEvent("match0").is_acquired) state.SkipWithError("a match event fired");
}

void BM_MatchAmongThousand(benchmark::State& state) { RaiseMatches(state, 1000); }
BENCHMARK(BM_MatchAmongThousand);

void BM_MatchAlone(benchmark::State& state) { RaiseMatches(state, 0); }
BENCHMARK(BM_MatchAlone);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"a trigger with none waiting / one flag read", "BM_RaiseWithNoneWaiting", "BM_ReadOneFlag", 0.8},
       {"a match among 1,000 other events / the match events alone", "BM_MatchAmongThousand", "BM_MatchAlone", 0.9}});
}
