// A dialog of 100 INDICATOR controls over 10 game values, each state with an icon, a
// winding number and a LINEAR progress bar, on the null device (the recording device with
// recording off). One frame of Update and Render at rest (no value changes) against
// updating and drawing the same labels, bars and icons directly in the same order
// (wanted: at most 1.3 times the cost, a rate of >= 0.77, and 0 allocations per frame
// after warm-up); and one value changed per frame, whose cost is reported without a
// target.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GridFontLocale.h"
#include "RatioReporter.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/CGuiIndicator.h"
#include "gui/controls/CGuiProgressBar.h"
#include "gui/controls/CGuiWinder.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/FakeLoop.h"
#include "support/MemoryFileSystem.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/TestImages.h"
#include "systems/CGameValue.h"
#include "systems/IControls.h"
#include "systems/ILocale.h"
#include "systems/IValues.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"
#include "systems/values/impl/CValuesSystem.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;

// Compares drawing through indicator widgets with drawing their parts by hand. Each benchmark
// builds its own HudWorld, which loads graphics and control kinds from memory, creates the game
// values, builds the dialog and then collects pointers to the icons, labels and bars inside it.
// DialogFrame goes through the dialog and DirectFrame through those pointers, so both sides work
// on objects built alike. RunHudFrames takes either one through warm-up, timing and allocation
// counting.
constexpr int kIndicators = 100;
constexpr int kValues = 10;
constexpr float kDt = 1.0f / 240.0f;

// Both rects must stay inside the 64 by 32 atlas made in the constructor; the bar reaches x = 48.
// The aliases are the names kKinds uses for its sprites.
const char* const kGraphics = R"(<ResourceScript><Texture alias="atlas" file="atlas.png">
  <Sprite alias="icon" rect="0 0 16 16"/><Sprite alias="bar" rect="16 0 32 8"/>
</Texture></ResourceScript>)";

// The indicator's progress bar refers to the kind "bar" declared above it. The bar starts 20 below
// the control's top and is 8 high, so it ends at 28, inside the 50 between rows.
const char* const kKinds = R"(<ResourceScript>
  <ProgressBars><ProgressBar kind="bar" type="LINEAR"><Discretes><Discrete sprite="bar"/></Discretes></ProgressBar>
  </ProgressBars>
  <Indicators><Indicator kind="hud"><State index="0"><Icon sprite="icon" width="16" height="16"/>
    <Text string="number" offset="20 0" wind_speed="50"/><ProgressBar kind="bar" offset="0 20" width="60" height="8"/>
  </State></Indicator></Indicators>
</ResourceScript>)";

class HudWorld {
public:
  // The order matters: the files must be in place before the scripts are loaded, the global
  // pointers set before the controls use them, and the values created before the dialog whose
  // controls name them.
  HudWorld() {
    _headless.device().SetRecording(false);
    test::BgraImage atlas{64, 32, std::vector<uint8_t>(64 * 32 * 4, 0xC0)};
    const std::vector<uint8_t> png = test::EncodePng(atlas);
    _files->files["atlas.png"] = std::string(png.begin(), png.end());
    _files->files["graphics.xml"] = kGraphics;
    _files->files["controls.xml"] = kKinds;
    _textures.LoadScript("graphics.xml");
    _sprites.LoadScript("graphics.xml");
    _kinds.LoadScript("controls.xml");
    resources::textures.Set({static_cast<ITextureCache*>(&_textures), &_alive});
    resources::sprites.Set({static_cast<ISpriteCache*>(&_sprites), &_alive});
    resources::gui.Set({static_cast<IGuiCache*>(&_kinds), &_alive});
    engine::locale.Set({static_cast<ILocale*>(&_locale), &_alive});
    _controls = engine_impl::CreateControlsSystem();
    engine::controls.Set(_controls->GetControls());
    _values = engine_impl::CreateValuesSystem();
    engine::values.Set(_values->GetValues());
    for (int v = 0; v < kValues; ++v) {
      engine::values->CreateValue(
          "v" + std::to_string(v),
          [this, v](CGameValue* value) {
            // Only the value whose number equals changing grows, by 1 per call. With changing at
            // -1 no v matches, which is what keeps the display at rest.
            if (changing == v) value->SetValue(value->GetValueVariant().GetInt() + 1);
          },
          core::variant(10 * v), core::variant(0), core::variant(1000000));
    }

    std::string layout = R"(<Dialog id="D" left="0" top="0" width="800" height="600" visible="1">)";
    // Value and column both come from i % 10, so the ten indicators of a column share one value.
    // Indicator 37 shows v7 at left 560, top 150.
    for (int i = 0; i < kIndicators; ++i)
      layout += R"(<Control type="INDICATOR" kind="hud" id="I)" + std::to_string(i) + R"(" value="v)" +
                std::to_string(i % kValues) + R"(" left=")" + std::to_string(i % 10 * 80) + R"(" top=")" +
                std::to_string(i / 10 * 50) + R"("/>)";
    layout += "</Dialog>";
    const CXmlFile file(layout, true);
    dialog = std::make_shared<CGuiDialog>(file.GetNode("/*"), nullptr, AWidget::Opened);
    for (int i = 0; i < kIndicators; ++i) {
      const auto state = dialog->FindWidget<CGuiIndicator>("I" + std::to_string(i))->GetCurrentState();
      state->Finish();
      icons.push_back(state->GetIcon());
      // A plain pointer to a label inside the winder, not a share in its ownership, so it is good
      // only while the dialog keeps that state. The icon and bar are held by shared pointers.
      labels.push_back(&state->GetWinder()->GetLabel());
      bars.push_back(state->GetProgress()->GetBarSprite());
    }
  }
  // Members are destroyed in reverse order of declaration, so without these calls the sprites and
  // the dialog would outlive the caches declared below them. The vectors go before the dialog
  // because labels points into it, and the global pointers are then reset in the reverse of the
  // order they were set.
  ~HudWorld() {
    bars.clear();
    labels.clear();
    icons.clear();
    dialog.reset();
    engine::values.Reset();
    _values->Destroy();
    engine::controls.Reset();
    _controls->Destroy();
    engine::locale.Reset();
    resources::gui.Reset();
    resources::sprites.Reset();
    resources::textures.Reset();
  }

  void DialogFrame() {
    _loop.NextFrame();
    dialog->Update(kDt);
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    dialog->Render();
    graphics.EndScene();
  }

  // The same objects in the order a state draws them (label, bar, icon), each
  // indicator's after the other's, so both frames switch textures alike.
  void DirectFrame() {
    // Advancing the loop here as DialogFrame does puts its cost on both sides of the ratio.
    _loop.NextFrame();
    for (int i = 0; i < kIndicators; ++i) {
      labels[i]->Update(kDt);
      // A bar pointer may be null and is then skipped, here and when drawing; labels and icons are
      // used unchecked.
      if (bars[i]) bars[i]->Update(kDt);
      icons[i]->Update(kDt);
    }
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    for (int i = 0; i < kIndicators; ++i) {
      labels[i]->Render();
      if (bars[i]) bars[i]->Render();
      icons[i]->Render();
    }
    graphics.EndScene();
  }

  test::ScopedHeadlessGraphics _headless;
  std::shared_ptr<CGuiDialog> dialog;
  std::vector<std::shared_ptr<CSprite>> icons;
  std::vector<CLabel*> labels;
  std::vector<std::shared_ptr<CSprite>> bars;
  // Number of the value to change in the coming frame, 0 to 9, or -1 for none. The callbacks read
  // it through the captured this, so the world must stay where it was built.
  int changing = -1;

private:
  // Declared ahead of the caches and the locale, so the flag whose address they and the global
  // pointers hold is destroyed after them.
  bool _alive = true;
  test::ScopedFakeLoop _loop;
  test::ScopedMemoryFileSystem _files;
  resources_impl::CXmlCache _xml{true};
  resources_impl::CTextureCache _textures{nullptr, false, {&_xml, &_alive}};
  resources_impl::CSpriteCache _sprites{nullptr, false, 60.0f, {&_xml, &_alive}, {}, {&_textures, &_alive}};
  resources_impl::CGuiCache _kinds{nullptr, {&_xml, &_alive}, {&_textures, &_alive}};
  bench::GridFontLocale _locale{"%d"};  // numbers in a grid font
  core::singleton_ptr<engine_impl::IControlsProvider> _controls;
  core::singleton_ptr<engine_impl::IValuesProvider> _values;
};

// Frame numbers run on without a gap: 0 to 49 warm up, the timed loop starts at 50 and the 200
// counted frames follow it. Counting after the loop keeps the benchmark library's own allocations
// out; 100 allocations over those frames would report 0.5.
template <class F>
void RunHudFrames(benchmark::State& state, F&& frame) {
  for (int i = 0; i < 50; ++i) frame(i);
  int next = 50;
  for (auto _ : state) frame(next++);
  const long before = bench::AllocationCount();
  for (int i = 0; i < 200; ++i) frame(next++);
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / 200.0;
}

void BM_IndicatorsAtRest(benchmark::State& state) {
  HudWorld world;
  RunHudFrames(state, [&](int) { world.DialogFrame(); });
}

void BM_DrawnDirectly(benchmark::State& state) {
  HudWorld world;
  RunHudFrames(state, [&](int) { world.DirectFrame(); });
}

void BM_OneValueChangePerFrame(benchmark::State& state) {
  HudWorld world;
  RunHudFrames(state, [&](int frame) {
    // Set before the frame runs, so the callbacks see the new choice. The values take turns: frame
    // 57 picks v7, and the 200 counted frames change each value 20 times.
    world.changing = frame % kValues;
    world.DialogFrame();
  });
}

BENCHMARK(BM_IndicatorsAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnDirectly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneValueChangePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The strings repeat the names of the registered functions, so renaming one means changing it here
// too.
int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(argc, argv,
                                         {{"100 indicators at rest / their objects drawn directly",
                                           "BM_IndicatorsAtRest", "BM_DrawnDirectly", 1.0 / 1.3}});
}
