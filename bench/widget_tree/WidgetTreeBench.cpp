// One frame of a three-level tree of about 300 widgets through the container's walks
// (ProcessInput, Update, Render) against a flat loop calling the same widgets' DoUpdate
// and DoRender, with the ratio printed at the end (wanted >= 0.5x). The same tree built of
// dialogs (each with an empty hinter) against the plain container tree (wanted >= 0.9x).
// Each benchmark also reports the heap allocations a frame makes after warm-up (wanted 0:
// the walks go by index without copying the children).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "SyntheticWidgetTree.h"
#include "gui/CGuiDialog.h"
#include "xml/CXmlNode.h"

namespace {

using zant::bench::synthetic_tree::kDt;
using zant::bench::synthetic_tree::Tree;
using zant::bench::synthetic_tree::TreeOf;

// The same box as a dialog from no element: no controls, an empty hinter.
class DialogBox final : public zant::CGuiDialog {
public:
  DialogBox(float x, float y, float w, float h) : CGuiDialog(zant::CXmlNode(), nullptr, Opened) {
    AssignPosition(x, y);
    SetSize(w, h);
  }
};

void ReportAllocations(benchmark::State& state, long before) {
  const long made = zant::bench::AllocationCount() - before;
  state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

template <class T>
void TreeFrames(benchmark::State& state) {
  T tree;
  for (int warm = 0; warm < 10; ++warm) {
    tree.root->ProcessInput(kDt);
    tree.root->Update(kDt);
    tree.root->Render();
  }
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) {
    tree.root->ProcessInput(kDt);
    tree.root->Update(kDt);
    tree.root->Render();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(tree.quads.data());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tree.all.size()));
}

void BM_TreeFrame(benchmark::State& state) { TreeFrames<Tree>(state); }
BENCHMARK(BM_TreeFrame);

void BM_DialogTreeFrame(benchmark::State& state) { TreeFrames<TreeOf<DialogBox>>(state); }
BENCHMARK(BM_DialogTreeFrame);

void BM_FlatFrame(benchmark::State& state) {
  Tree tree;
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) {
    for (zant::AWidget* widget : tree.all) widget->DoUpdate(kDt);
    for (zant::AWidget* widget : tree.all) widget->DoRender();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(tree.quads.data());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tree.all.size()));
}
BENCHMARK(BM_FlatFrame);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"311-widget frame, tree walks / flat loop", "BM_TreeFrame", "BM_FlatFrame", 0.5},
       {"311-widget frame, dialog tree / plain container tree", "BM_DialogTreeFrame", "BM_TreeFrame", 0.9}});
}
