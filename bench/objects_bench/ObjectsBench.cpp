// The graphic objects' benchmarks, with their ratios printed at the end.
#include "RatioReporter.h"

int main(int argc, char** argv) {
  // Rates: moved sprites must draw at least 1 / 0.6 as fast as turned ones.
  return zant::bench::RunRatioBenchmarks(argc, argv,
                                         {{"10,000 sprites rendered, after MoveBy / after SetAngle",
                                           "BM_SpritesRenderAfterMoveBy", "BM_SpritesRenderAfterSetAngle", 1.0 / 0.6}});
}
