// Benchmarks measure ours against a baseline in the same run and report the ratio of
// their rates against a target; these pieces keep every program's report the same.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zant::bench {

// Keeps each benchmark's time per iteration (the median of its repetitions when it is
// repeated) while printing the usual console report.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override;
  double TimeOf(const std::string& name) const;

private:
  std::map<std::string, double> _times;
};

struct Ratio {
  const char* label;     // what is compared, e.g. "pak read throughput / plain files"
  const char* ours;      // our benchmark's function name
  const char* baseline;  // the baseline's function name
  double target;         // the least acceptable ratio of rates
};

// One line per ratio whose two runs exist: "label: 0.93 (target >= 0.8)".
void PrintRatios(const RatioReporter& reporter, std::initializer_list<Ratio> ratios);

// The whole main of a ratio benchmark: run what the command line selects, then print.
int RunRatioBenchmarks(int argc, char** argv, std::initializer_list<Ratio> ratios);
// The same, then `after` prints what plain ratios cannot say (composite targets through
// TimeOf, counts the benchmarks kept).
int RunRatioBenchmarks(int argc, char** argv, std::initializer_list<Ratio> ratios,
                       const std::function<void(const RatioReporter&)>& after);

}  // namespace zant::bench
