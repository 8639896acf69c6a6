// The frame loop's debug overlay over the started engine: the real HTML log counts the
// entries, the locale gives the style, the system clock is driven by hand and the mouse
// is a stand-in at a chosen place.
#include <string>

#include "Engine.h"
#include "EngineFixture.h"
#include "kernel/IMouse.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "support/FakeClocks.h"
#include "systems/ILocale.h"
#include "systems/ILoop.h"
#include "systems/engine.h"
#include "systems/loop/impl/LoopDebugOverlay.h"

namespace zant::test {
namespace {

using engine_impl::LoopDebugOverlay;

class PlacedMouse final : public IMouse {
public:
  void SetSpeed(int) override {}
  int GetSpeed() const override { return 0; }
  bool IsInWindow() const override { return true; }
  void SetButtonsSwapped(bool) override {}
  void SetPosition(int px, int py) override { x = px, y = py; }
  core::vec2 GetPosition() const override { return {static_cast<float>(x), static_cast<float>(y)}; }
  void GetPosition(int* px, int* py) const override { *px = x, *py = y; }
  int GetX() const override { return x; }
  int GetY() const override { return y; }
  void GetMovement(int* dx, int* dy) const override { *dx = *dy = 0; }
  int GetDeltaX() const override { return 0; }
  int GetDeltaY() const override { return 0; }
  int GetWheel() const override { return 0; }
  bool IsButtonPressed(int) const override { return false; }
  bool IsAnyButtonPressed() const override { return false; }
  bool IsButtonReleased(int) const override { return false; }
  bool IsAnyButtonReleased() const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }

  int x = 0;
  int y = 0;
};

class LoopOverlayTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    InitEngine(desc);
    FakeClocks::system_ms = 10000;
    _real_mouse = kernel::mouse.Slot();
    kernel::mouse.Set({&mouse, &_mouse_alive});
  }
  void TearDown() override {
    overlay.Hide();  // the labels hold the font's texture: released before the engine goes
    kernel::mouse.Set(_real_mouse);
    EngineFixture::TearDown();
  }

  // Shows the overlay and lets what the start-up logged come to rest.
  void ShowRested(LoopDebugOverlay& overlay) {
    overlay.Show("fps");
    overlay.Render(60.0f);
    Advance(5000);
  }
  void Advance(uint32_t ms) {
    FakeClocks::system_ms += ms;
    overlay.Render(60.0f);
  }
  const CLabel& Counter(int which) const { return *overlay.GetCounterLabel(which); }
  std::string Text(const CLabel* label) const { return const_cast<CLabel*>(label)->GetFormattedText(); }

  FakeClocks clocks;
  PlacedMouse mouse;
  LoopDebugOverlay overlay;

private:
  bool _mouse_alive = true;
  core::singleton_ptr<IMouse> _real_mouse;
};

TEST_F(LoopOverlayTest, LabelsTakeTheNamedStyleOrTheDefault) {
  overlay.Show("fps");
  const LabelStyle& fps = engine::locale->GetStyle("fps");
  EXPECT_FLOAT_EQ(fps.height, overlay.GetFpsLabel()->GetStyle().height);
  EXPECT_EQ(fps.color, overlay.GetMouseLabel()->GetStyle().color);
  EXPECT_EQ(0xFFFF1010u, Counter(LoopDebugOverlay::errors).GetStyle().color);
  EXPECT_EQ(0xFFFF10FFu, Counter(LoopDebugOverlay::warnings).GetStyle().color);
  EXPECT_EQ(fps.color, Counter(LoopDebugOverlay::debug).GetStyle().color);
  overlay.Hide();
  EXPECT_FALSE(overlay.IsShown());

  overlay.Show("");
  EXPECT_FLOAT_EQ(LabelStyle().height, overlay.GetFpsLabel()->GetStyle().height);
  overlay.Hide();

  const core::singleton_ptr<ILocale> locale = engine::locale.Slot();
  engine::locale.Reset();
  overlay.Show("fps");
  EXPECT_FLOAT_EQ(LabelStyle().height, overlay.GetFpsLabel()->GetStyle().height);
  engine::locale.Set(locale);
}

TEST_F(LoopOverlayTest, AWarningEntryShowsTheErrorsLabelAndFadesItToRest) {
  ShowRested(overlay);
  const unsigned before = overlay.GetSeen(LoopDebugOverlay::errors);
  kernel::log->Warning("something odd");
  Advance(0);
  EXPECT_EQ("[Errors " + std::to_string(before + 1) + "]", Text(overlay.GetCounterLabel(LoopDebugOverlay::errors)));
  struct Step {
    uint32_t after_ms;
    float transparency;
  };
  const Step steps[] = {{500, 0.0f}, {999, 0.0f}, {1500, 0.4f}, {2000, 0.8f}, {9000, 0.8f}};
  uint32_t at = 0;
  for (const Step& step : steps) {
    Advance(step.after_ms - at);
    at = step.after_ms;
    EXPECT_NEAR(step.transparency, Counter(LoopDebugOverlay::errors).GetTransparency(), 1e-5) << step.after_ms;
  }
}

TEST_F(LoopOverlayTest, DebugAndTraceEntriesMoveTheirOwnLabels) {
  ShowRested(overlay);
  const unsigned errors = overlay.GetSeen(LoopDebugOverlay::errors);
  const unsigned warnings = overlay.GetSeen(LoopDebugOverlay::warnings);
  const unsigned debug = overlay.GetSeen(LoopDebugOverlay::debug);

  kernel::log->Debug("a debug entry");
  Advance(0);
  EXPECT_EQ(warnings + 1, overlay.GetSeen(LoopDebugOverlay::warnings));
  Advance(1500);
  EXPECT_NEAR(0.4f, Counter(LoopDebugOverlay::warnings).GetTransparency(), 1e-5);

  kernel::log->Trace("a trace entry");
  Advance(0);
  EXPECT_EQ(debug + 1, overlay.GetSeen(LoopDebugOverlay::debug));
  EXPECT_EQ("[Debug " + std::to_string(debug + 1) + "]", Text(overlay.GetCounterLabel(LoopDebugOverlay::debug)));
  Advance(499);
  EXPECT_NEAR(0.0f, Counter(LoopDebugOverlay::debug).GetTransparency(), 1e-5);
  Advance(251);
  EXPECT_NEAR(0.5f, Counter(LoopDebugOverlay::debug).GetTransparency(), 1e-5);
  Advance(500);
  EXPECT_NEAR(1.0f, Counter(LoopDebugOverlay::debug).GetTransparency(), 1e-5);

  // An Error entry moves none of them.
  const unsigned seen[] = {overlay.GetSeen(0), overlay.GetSeen(1), overlay.GetSeen(2)};
  kernel::log->Error("an error entry");
  Advance(0);
  for (int i = 0; i < LoopDebugOverlay::counter_count; ++i) EXPECT_EQ(seen[i], overlay.GetSeen(i)) << i;
  EXPECT_EQ(errors, overlay.GetSeen(LoopDebugOverlay::errors));
}

TEST_F(LoopOverlayTest, FpsColourAndMousePosition) {
  overlay.Show("fps");
  struct Case {
    float fps;
    const char* text;
    uint32_t color;
  };
  // Red at 30 measured frames a second or fewer; the figure is truncated.
  const Case cases[] = {
      {30.0f, "30", 0xFFFF0000u}, {30.9f, "30", 0xFF00FFFFu}, {31.0f, "31", 0xFF00FFFFu}, {12.5f, "12", 0xFFFF0000u}};
  for (const Case& c : cases) {
    overlay.Render(c.fps);
    EXPECT_EQ(c.text, Text(overlay.GetFpsLabel())) << c.fps;
    EXPECT_EQ(c.color, overlay.GetFpsLabel()->GetStyle().color) << c.fps;
  }
  mouse.x = 123;
  mouse.y = 45;
  overlay.Render(31.0f);
  EXPECT_EQ("(123, 45)", Text(overlay.GetMouseLabel()));
}

TEST_F(LoopOverlayTest, ShownAgainAfterAWarningTheCountRestsAtItsFade) {
  ShowRested(overlay);
  kernel::log->Warning("something odd");
  Advance(0);
  const unsigned count = overlay.GetSeen(LoopDebugOverlay::errors);
  overlay.Hide();
  overlay.Show("fps");
  EXPECT_EQ("[Errors " + std::to_string(count) + "]", Text(overlay.GetCounterLabel(LoopDebugOverlay::errors)));
  EXPECT_FLOAT_EQ(0.8f, Counter(LoopDebugOverlay::errors).GetTransparency());
  // Shown twice: one set of labels.
  const CLabel* fps = overlay.GetFpsLabel();
  overlay.Show("fps");
  EXPECT_EQ(fps, overlay.GetFpsLabel());
}

// Shown before a language with fonts is loaded, the labels log a line as they look for
// their font and one for every glyph they lay out. When a counter's own label logs as
// it shows a new count, the next frame must not count those lines, or the overlay
// rewrites its label and fills the log every frame from then on.
TEST_F(LoopOverlayTest, TheOverlaysOwnLinesAreNotCounted) {
  engine::locale->SetLocale(locale_ptr());  // an empty language: no styles, no fonts
  overlay.Show("fps");
  overlay.Render(60.0f);
  const auto log_counts = [] { return kernel::log->GetCount(2) + kernel::log->GetCount(3) + kernel::log->GetCount(5); };
  const unsigned logged_by_layout = log_counts();
  kernel::log->Warning("something odd");
  kernel::log->Debug("a debug entry");
  Advance(0);
  const unsigned seen[] = {overlay.GetSeen(0), overlay.GetSeen(1), overlay.GetSeen(2)};
  const unsigned logged = log_counts();
  ASSERT_GT(logged, logged_by_layout + 2) << "the fixture's default style should log as it lays out";
  for (int frame = 0; frame < 50; ++frame) Advance(5);
  for (int i = 0; i < LoopDebugOverlay::counter_count; ++i) EXPECT_EQ(seen[i], overlay.GetSeen(i)) << i;
  EXPECT_EQ(logged, log_counts());

  // What others log still counts, once.
  kernel::log->Warning("something odd again");
  Advance(0);
  EXPECT_EQ(seen[LoopDebugOverlay::errors] + 1, overlay.GetSeen(LoopDebugOverlay::errors));
  for (int frame = 0; frame < 50; ++frame) Advance(5);
  EXPECT_EQ(seen[LoopDebugOverlay::errors] + 1, overlay.GetSeen(LoopDebugOverlay::errors));
}

TEST_F(LoopOverlayTest, TheLoopSwitchesItsOverlay) {
  EXPECT_FALSE(engine::loop->IsDebugInfoShown());
  engine::loop->ShowDebugInfo(true);
  EXPECT_TRUE(engine::loop->IsDebugInfoShown());
  engine::loop->ShowDebugInfo(false);
  EXPECT_FALSE(engine::loop->IsDebugInfoShown());
}

}  // namespace
}  // namespace zant::test
