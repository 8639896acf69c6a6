// A dialog of 100 BUTTON controls (panel, glyph and caption each) on the null device
// (the recording device with recording off): one frame of ProcessInput, Update and Render
// at rest, against updating and drawing the same panels' sprites, glyphs and captions
// directly with no widgets (wanted: at most 1.5 times the cost, a rate of >= 0.67); and
// the pointer crossing one button per frame, a state change and a colour fade every
// frame, against the frame at rest (at most 1.2 times, >= 0.83). Each reports the heap
// allocations a frame makes after warm-up (wanted 0 at rest).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GridFontLocale.h"
#include "RatioReporter.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiPanel.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/MemoryFileSystem.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/ScriptedInput.h"
#include "support/TestImages.h"
#include "systems/IControls.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;

constexpr int kButtons = 100;
constexpr float kDt = 1.0f / 240.0f;

const char* const kGraphics = R"(<ResourceScript><Texture alias="atlas" file="atlas.png">
  <Sprite alias="blue" rect="0 0 16 16"/><Sprite alias="green" rect="16 0 16 16"/><Sprite alias="red" rect="32 0 16 16"/>
</Texture></ResourceScript>)";

const char* const kKinds = R"(<ResourceScript><Buttons>
  <Button kind="0" width="60" height="24" color_ani_steps="10">
    <Panel texture="atlas"><Borders><Top tex_rect="48 0 4 4"/><Bottom tex_rect="48 4 4 4"/>
      <Left tex_rect="52 0 4 4"/><Right tex_rect="52 4 4 4"/></Borders>
      <Corners><TopLeft tex_rect="56 0 4 4"/><TopRight tex_rect="60 0 4 4"/><BottomLeft tex_rect="56 4 4 4"/>
      <BottomRight tex_rect="60 4 4 4"/></Corners><Glass tex_rect="0 16 16 16" margins="4 4 -4 -4"/></Panel>
    <Glyph><Sprite normal="blue" hover="green" pressed="red"/></Glyph>
    <Caption string="ok" offset="6 6"><Color hover="FFFFFF00" pressed="FFFF8000"/></Caption>
  </Button>
</Buttons></ResourceScript>)";

// The engine pieces the buttons stand on, and the dialog of buttons.
class ButtonWorld {
public:
  ButtonWorld() {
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

    std::string layout = R"(<Dialog id="D" left="0" top="0" width="800" height="600" visible="1">)";
    for (int i = 0; i < kButtons; ++i)
      layout += R"(<Control type="BUTTON" kind="0" id="B)" + std::to_string(i) + R"(" left=")" +
                std::to_string(i % 10 * 70) + R"(" top=")" + std::to_string(i / 10 * 40) + R"("/>)";
    layout += "</Dialog>";
    const CXmlFile file(layout, true);
    dialog = std::make_shared<CGuiDialog>(file.GetNode("/*"), nullptr, AWidget::Opened);
    for (int i = 0; i < kButtons; ++i) {
      const auto button = dialog->FindWidget<CGuiButton>("B" + std::to_string(i));
      for (const auto& piece : button->GetPanel()->GetSprites()) sprites.push_back(piece);
      sprites.push_back(button->GetGlyph()->GetCurrent());
      glyphs.push_back(button->GetGlyph()->GetCurrent());
      captions.push_back(button->GetCaption());
    }
  }
  ~ButtonWorld() {
    captions.clear();
    glyphs.clear();
    sprites.clear();
    dialog.reset();
    engine::controls.Reset();
    _controls->Destroy();
    engine::locale.Reset();
    resources::gui.Reset();
    resources::sprites.Reset();
    resources::textures.Reset();
  }

  // One frame of the dialog with the pointer at (x, y).
  void DialogFrame(int x, int y) {
    input.MoveTo(x, y);
    input.Frame();
    dialog->ProcessInput(kDt);
    dialog->Update(kDt);
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    dialog->Render();
    graphics.EndScene();
  }

  // The same objects updated and drawn with no widgets: glyphs and captions update every
  // frame, a panel's pieces only while it unrolls.
  void DirectFrame() {
    for (const auto& glyph : glyphs) glyph->Update(kDt);
    for (const auto& caption : captions) caption->Update(kDt);
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    for (const auto& sprite : sprites) sprite->Render();
    for (const auto& caption : captions) caption->Render();
    graphics.EndScene();
  }

  test::ScopedHeadlessGraphics _headless;
  test::ScriptedInput input;
  std::shared_ptr<CGuiDialog> dialog;
  std::vector<std::shared_ptr<CSprite>> sprites;
  std::vector<std::shared_ptr<CSprite>> glyphs;
  std::vector<std::shared_ptr<CLabel>> captions;

private:
  bool _alive = true;
  test::ScopedMemoryFileSystem _files;
  resources_impl::CXmlCache _xml{true};
  resources_impl::CTextureCache _textures{nullptr, false, {&_xml, &_alive}};
  resources_impl::CSpriteCache _sprites{nullptr, false, 60.0f, {&_xml, &_alive}, {}, {&_textures, &_alive}};
  resources_impl::CGuiCache _kinds{nullptr, {&_xml, &_alive}, {&_textures, &_alive}};
  bench::GridFontLocale _locale;
  core::singleton_ptr<engine_impl::IControlsProvider> _controls;
};

// Runs `frame` with a warm-up, then counts the allocations of 200 more frames outside
// the timed loop (the benchmark library allocates at the loop's start and end).
template <class F>
void RunFrames(benchmark::State& state, F&& frame) {
  for (int i = 0; i < 50; ++i) frame(i);
  int next = 50;
  for (auto _ : state) frame(next++);
  const long before = bench::AllocationCount();
  for (int i = 0; i < 200; ++i) frame(next++);
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / 200.0;
}

void BM_ButtonsAtRest(benchmark::State& state) {
  ButtonWorld world;
  RunFrames(state, [&](int) { world.DialogFrame(790, 590); });
}

void BM_DrawnDirectly(benchmark::State& state) {
  ButtonWorld world;
  RunFrames(state, [&](int) { world.DirectFrame(); });
}

void BM_HoverChurn(benchmark::State& state) {
  ButtonWorld world;
  RunFrames(state, [&](int frame) {
    const int button = frame % kButtons;
    world.DialogFrame(button % 10 * 70 + 30, button / 10 * 40 + 12);
  });
}

BENCHMARK(BM_ButtonsAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnDirectly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"100 buttons at rest / their objects drawn directly", "BM_ButtonsAtRest", "BM_DrawnDirectly", 1.0 / 1.5},
       {"hover churn / at rest", "BM_HoverChurn", "BM_ButtonsAtRest", 1.0 / 1.2}});
}
