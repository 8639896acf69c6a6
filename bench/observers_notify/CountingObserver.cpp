/*
 * Supplies an observer whose OnNotify adds the event and the first value to a running sum, which
 * DoNotOptimize keeps the compiler from dropping.
 */
#include "CountingObserver.h"

#include <benchmark/benchmark.h>

namespace zant::bench {

namespace {

class CountingObserver : public IObserver {
public:
  void OnNotify(int event, const core::variant& value1, const core::variant&) override {
    _sum += event + value1.GetInt();
    benchmark::DoNotOptimize(_sum);
  }

private:
  long _sum = 0;
};

}  // namespace

std::unique_ptr<IObserver> MakeCountingObserver() { return std::make_unique<CountingObserver>(); }

}  // namespace zant::bench
