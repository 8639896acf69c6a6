/*
 * Keeps one time per benchmark function while the console report is printed, then turns pairs of
 * times into rate ratios. The benchmarks must have run before ratios are printed.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace zant::bench {

// The key is the function name without arguments, so a later variant of the same function replaces
// the earlier time.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // With repetitions the median stands for the benchmark; it comes after the runs.
  for (const Run& run : runs)
    if (run.run_type == Run::RT_Iteration || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
      _times[run.run_name.function_name] = run.GetAdjustedRealTime();
  ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::TimeOf(const std::string& name) const {
  const auto found = _times.find(name);
  return found == _times.end() ? 0.0 : found->second;
}

void PrintRatios(const RatioReporter& reporter, std::initializer_list<Ratio> ratios) {
  for (const Ratio& ratio : ratios) {
    // Times are in each benchmark's own unit, so both sides must share one. With ours at 10 and
    // the baseline at 8 this prints 0.80; a side that did not run reads as 0 and prints nothing.
    const double ours = reporter.TimeOf(ratio.ours);
    const double baseline = reporter.TimeOf(ratio.baseline);
    // Rates are the inverse of times: ours / baseline rate = baseline time / our time.
    if (ours > 0 && baseline > 0)
      std::printf("%s: %.2f (target >= %.2f)\n", ratio.label, baseline / ours, ratio.target);
  }
}

int RunRatioBenchmarks(int argc, char** argv, std::initializer_list<Ratio> ratios) {
  return RunRatioBenchmarks(argc, argv, ratios, nullptr);
}

int RunRatioBenchmarks(int argc, char** argv, std::initializer_list<Ratio> ratios,
                       const std::function<void(const RatioReporter&)>& after) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter, ratios);
  if (after) after(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zant::bench
