// Notify to 50 observers (half subscribed to every event, half to the posted one) beside
// a plain loop of the same virtual calls (wanted: >= 0.7x), and the allocations of one
// Notify and of one subscribe/unsubscribe cycle once the lists have grown (wanted: 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "CountingObserver.h"
#include "RatioReporter.h"
#include "core/variant.h"
#include "systems/IObserver.h"
#include "systems/engine.h"
#include "systems/observers/impl/CObserversSystem.h"

namespace {

using zant::core::variant;

constexpr int kObservers = 50;
constexpr int kEvent = 7;
constexpr int kChurners = 8;
// Events a churning observer joins, the way scenes and dialogs subscribe.
constexpr int kChurnEvents[] = {1, 100, 104};

// The system published through engine::observers with the benchmark's observers.
class World {
public:
  World() : _provider(zant::engine_impl::CreateObserversSystem()) {
    zant::engine::observers.Set(_provider->GetObservers());
    for (int i = 0; i < kObservers; ++i) {
      observers.push_back(zant::bench::MakeCountingObserver());
      zant::engine::observers->Subscribe(observers.back().get(), i % 2 ? kEvent : 0);
      plain.push_back(observers.back().get());
    }
    for (int i = 0; i < kChurners; ++i) churners.push_back(zant::bench::MakeCountingObserver());
  }
  ~World() {
    zant::engine::observers.Reset();
    _provider->Destroy();
  }

  // Every churning observer joins its events and leaves everything, as AObserver does.
  void Churn() {
    zant::IObservers* system = zant::engine::observers.Get();
    for (const auto& observer : churners)
      for (int event : kChurnEvents) system->Subscribe(observer.get(), event);
    for (const auto& observer : churners) system->Unsubscribe(observer.get(), 0);
  }

private:
  zant::core::singleton_ptr<zant::engine_impl::IObserversProvider> _provider;

public:
  std::vector<std::unique_ptr<zant::IObserver>> observers;
  std::vector<std::unique_ptr<zant::IObserver>> churners;
  std::vector<zant::IObserver*> plain;
};

void BM_Notify(benchmark::State& state) {
  World world;
  const variant value1(3);
  const variant value2;
  for (auto _ : state) zant::engine::observers->Notify(kEvent, value1, value2);
  state.SetItemsProcessed(int64_t(state.iterations()) * kObservers);
}
BENCHMARK(BM_Notify);

void BM_PlainVirtualLoop(benchmark::State& state) {
  World world;
  const variant value1(3);
  const variant value2;
  for (auto _ : state) {
    const std::vector<zant::IObserver*>& plain = world.plain;
    for (zant::IObserver* observer : plain) observer->OnNotify(kEvent, value1, value2);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kObservers);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_SubscribeChurn(benchmark::State& state) {
  World world;
  world.Churn();  // grows the lists once
  for (auto _ : state) world.Churn();
}
BENCHMARK(BM_SubscribeChurn);

// Allocations over many operations after a warm-up, per operation.
void PrintAllocations() {
  World world;
  const variant value1(3);
  const variant value2;
  constexpr int kRounds = 10000;
  zant::engine::observers->Notify(kEvent, value1, value2);
  world.Churn();

  long before = zant::bench::AllocationCount();
  for (int i = 0; i < kRounds; ++i) zant::engine::observers->Notify(kEvent, value1, value2);
  const double per_notify = double(zant::bench::AllocationCount() - before) / kRounds;

  before = zant::bench::AllocationCount();
  for (int i = 0; i < kRounds; ++i) world.Churn();
  const double per_churn = double(zant::bench::AllocationCount() - before) / kRounds;

  std::printf("allocations per Notify to %d observers: %.3f (target 0)\n", kObservers, per_notify);
  std::printf("allocations per churn cycle (%zu observers join 3 events and leave): %.3f (target 0)\n",
              world.churners.size(), per_churn);
}

}  // namespace

int main(int argc, char** argv) {
  const int result = zant::bench::RunRatioBenchmarks(
      argc, argv, {{"Notify to 50 observers / plain virtual loop", "BM_Notify", "BM_PlainVirtualLoop", 0.7}});
  PrintAllocations();
  return result;
}
