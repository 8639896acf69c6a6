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
#include "gui/AWidget.h"
#include "gui/AWidgetContainer.h"
#include "gui/CGuiDialog.h"
#include "xml/CXmlNode.h"

namespace {

constexpr int kDialogs = 10;
constexpr int kPanels = 3;
constexpr int kLeaves = 9;
constexpr float kDt = 1.0f / 240.0f;

// A control's worth of work: a pulsing value and four vertices written a frame. Like
// most controls it takes the mouse and no keys; dialogs and panels listen to the keys.
struct Quad {
  float x[4];
  float y[4];
};

class Leaf final : public zant::AWidget {
public:
  Leaf(std::vector<Quad>& out, float x, float y) : AWidget(0, 1, Opened), _out(out) {
    AssignPosition(x, y);
    SetSize(20, 20);
  }
  bool DoUpdate(float dt) override {
    _phase += dt * 3.0f;
    if (_phase > 6.2831853f) _phase -= 6.2831853f;
    _scale = 1.0f + 0.05f * std::sin(_phase);
    return true;
  }
  void DoRender() override {
    Quad& q = _out[_slot++ % _out.size()];
    const float w = GetWidth() * _scale;
    const float h = GetHeight() * _scale;
    q.x[0] = q.x[3] = GetX();
    q.x[1] = q.x[2] = GetX() + w;
    q.y[0] = q.y[1] = GetY();
    q.y[2] = q.y[3] = GetY() + h;
  }

private:
  std::vector<Quad>& _out;
  float _phase = 0.0f;
  float _scale = 1.0f;
  size_t _slot = 0;
};

class Box final : public zant::AWidgetContainer {
public:
  Box(float x, float y, float w, float h) : AWidgetContainer(1, 1, Opened) {
    AssignPosition(x, y);
    SetSize(w, h);
  }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}
};

// The same box as a dialog from no element: no controls, an empty hinter.
class DialogBox final : public zant::CGuiDialog {
public:
  DialogBox(float x, float y, float w, float h) : CGuiDialog(zant::CXmlNode(), nullptr, Opened) {
    AssignPosition(x, y);
    SetSize(w, h);
  }
};

// root > 10 dialogs > 3 panels each > 9 leaves each: 311 widgets. The pointer rests at
// (0, 0) (no mouse device), over the first dialog's first panel. Dialogs and panels are
// of type B.
template <class B>
struct TreeOf {
  TreeOf() : quads(512) {
    root = std::make_shared<Box>(0.0f, 0.0f, 1024.0f, 768.0f);
    for (int d = 0; d < kDialogs; ++d) {
      auto dialog = std::make_shared<B>(d * 90.0f, 0.0f, 90.0f, 700.0f);
      root->AddChild(dialog);
      all.push_back(dialog.get());
      for (int p = 0; p < kPanels; ++p) {
        auto panel = std::make_shared<B>(d * 90.0f, p * 230.0f, 90.0f, 230.0f);
        dialog->AddChild(panel);
        all.push_back(panel.get());
        for (int l = 0; l < kLeaves; ++l) {
          auto leaf = std::make_shared<Leaf>(quads, d * 90.0f + (l % 3) * 30.0f, p * 230.0f + (l / 3) * 30.0f);
          panel->AddChild(leaf);
          all.push_back(leaf.get());
        }
      }
    }
  }
  std::vector<Quad> quads;
  std::shared_ptr<Box> root;
  std::vector<zant::AWidget*> all;  // every widget below the root, for the flat loop
};
using Tree = TreeOf<Box>;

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
