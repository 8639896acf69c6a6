// The game's effects and controls per frame, headless with recording off.
// Effects: 1,000 sprites, each with one running game effect (the nine kinds in turn),
// one update and render pass, against the same sprites with no effect (wanted: at most
// 1.3× its time); with the heap allocations a frame makes after the first (wanted 0).
// Circle bar: 360 pieces with the value moving every frame against drawing the same 360
// sprites with fixed visibility (wanted: at most 1.2× its time), and a frame whose angle
// moves by 0.01 degree or less against one with no value change (wanted: at most 1.05×);
// with allocations a frame (wanted 0).
// Faders: a full-screen fader fading for 1,000 frames (wanted: no allocation after the
// first frame), and its cost a frame beside a single sprite's draw.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "controls/gui_circle_progress_bar.h"
#include "controls/screen_fader.h"
#include "effects/CChariotEffect.h"
#include "effects/CMouseInOutEffect.h"
#include "effects/COffsetEffect.h"
#include "effects/CPulseEffect.h"
#include "effects/CPulseOnceEffect.h"
#include "effects/CRotateEffect.h"
#include "effects/CScaleEffect.h"
#include "effects/CTransparencyEffect.h"
#include "effects/CTransparencyPulseEffect.h"
#include "kernel/IGraphics.h"
#include "objects/AEffect.h"
#include "objects/CSprite.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/XmlText.h"

namespace {

// The first label in main spells this count out as 1,000 sprites, so change the two together.
constexpr int kSprites = 1000;
// A fixed step rather than a clock reading, so a frame advances the objects by the same amount
// however fast the machine runs.
constexpr float kDt = 1.0f / 60.0f;
// Long enough that no effect ends while the benchmark runs.
constexpr float kLong = 1.0e6f;

// The caller passes the sprite's index, which deals the nine kinds out evenly: of 1,000 sprites
// kind 0 gets 112 and the other eight get 111 each.
std::shared_ptr<zant::AEffect> MakeGameEffect(int kind) {
  using zant::core::vec2;
  // The divisor must equal the number of branches, cases 0 to 7 plus the default; a new kind needs
  // its own case and a larger divisor.
  switch (kind % 9) {
    case 0:
      return std::make_shared<CTransparencyEffect>(CTransparencyEffect::Params{kLong, 0.0f, 1.0f, false, true});
    case 1:
      return std::make_shared<CRotateEffect>(CRotateEffect::Params{kLong, 0.0f, 360.0f, false, true});
    case 2: {
      COffsetEffect::Params p;
      p.speed = 1.0f;
      p.from = vec2(0.0f, 0.0f);
      p.to = vec2(kLong, kLong / 2.0f);
      p.remove_at_end = false;
      return std::make_shared<COffsetEffect>(p);
    }
    case 3:
      return std::make_shared<CScaleEffect>(CScaleEffect::Params{0.0f, kLong, 0.0f, 1.0f, false, true});
    case 4:
      return std::make_shared<CTransparencyPulseEffect>(
          CTransparencyPulseEffect::Params{0.0f, kLong, 0.0f, 0.5f, false, true});
    // The one kind built without kLong: it gets a half period and a range around zero instead of
    // an end.
    case 5: {
      CPulseEffect::Params p;
      p.half_period = 0.5f;
      p.min = -0.03f;
      p.max = 0.03f;
      p.rising = true;
      return std::make_shared<CPulseEffect>(p);
    }
    case 6: {
      CPulseOnceEffect::Params p;
      p.duration = kLong;
      p.from = 0.0f;
      p.to = 0.25f;
      return std::make_shared<CPulseOnceEffect>(p);
    }
    case 7:
      return std::make_shared<CMouseInOutEffect>(0.0f, false, kLong);
    // Remainder 8 lands here, and as the default it also gives the function a return on every
    // path.
    default: {
      CChariotEffect::Params p;
      p.from = vec2(0.0f, 0.0f);
      p.to = vec2(kLong, 0.0f);
      p.speed = 1.0f;
      p.ramp = 100.0f;
      return std::make_shared<CChariotEffect>(p);
    }
  }
}

// Both sides of the comparison use this one type, so the sprites differ in nothing but the effect
// added to each.
struct SpriteField {
  explicit SpriteField(bool with_effects) {
    // Turned off before the first frame, so the cost of recording draw calls stays out of the time
    // and allocation figures.
    headless.device().SetRecording(false);
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
      // A grid of 40 columns and 25 rows with a null texture. Sprite 999 is at column 39, row 24,
      // that is x 780, y 480. The spacing of 20 is less than the side of 32, so neighbours
      // overlap.
      sprites.emplace_back(zant::texture_ptr(), zant::core::rect(0, 0, 32, 32), static_cast<float>(i % 40) * 20.0f,
                           static_cast<float>(i / 40) * 20.0f, 32.0f, 32.0f, 0.0f);
      if (with_effects) sprites.back().AddEffect(MakeGameEffect(i));
    }
  }

  // All sprites are updated before the scene opens, then all are drawn within one scene.
  void Frame() {
    for (auto& sprite : sprites) sprite.Update(kDt);
    zant::IGraphics& g = headless.graphics();
    g.BeginScene(nullptr);
    for (auto& sprite : sprites) sprite.Render();
    g.EndScene();
  }

  // Declared before the sprites, so it is constructed first and destroyed last, and the sprites
  // never outlive the graphics.
  zant::test::ScopedHeadlessGraphics headless;
  std::vector<zant::CSprite> sprites;
};

void RunSpriteFrames(benchmark::State& state, bool with_effects) {
  SpriteField field(with_effects);
  // One frame runs ahead of the count, so what only a first frame allocates is left out of
  // allocs/frame.
  field.Frame();
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) field.Frame();
  state.counters["allocs/frame"] =
      static_cast<double>(zant::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(field.sprites.front().GetX());
  // Counted in sprites, not frames: each iteration adds 1,000 items.
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}

void BM_SpritesWithGameEffects(benchmark::State& state) { RunSpriteFrames(state, true); }
// The benchmark is registered under its function's name, and main looks it up by that string, so
// rename both together.
BENCHMARK(BM_SpritesWithGameEffects);

void BM_BareSprites(benchmark::State& state) { RunSpriteFrames(state, false); }
BENCHMARK(BM_BareSprites);

// A 360-piece circle bar; a value per frame running 0 .. 100 and back.
struct CircleScreen {
  CircleScreen()
      : circle(zant::test::XmlRoot(R"(<Control type="CIRCLEPROGRESSBAR" id="c" left="100" top="100" width="200" )"
                                   R"(height="200" radius="90" angles="0 360" discret_angle="1"/>)"),
               nullptr) {
    headless.device().SetRecording(false);
  }
  void Draw() {
    zant::IGraphics& g = headless.graphics();
    g.BeginScene(nullptr);
    circle.DoRender();
    g.EndScene();
  }

  // Must stay above the circle: members are built in declaration order, so the headless graphics
  // exist by the time the control is built from its XML.
  zant::test::ScopedHeadlessGraphics headless;
  CGuiCircleProgressBarWidget circle;
  float value = 0.0f;
  // In percent a frame: 0.37 of 360 degrees is about 1.33 degrees, more than one piece of 1
  // degree, so the bar's end crosses a piece boundary on every frame within the range.
  float step = 0.37f;
};

void BM_CircleMoving(benchmark::State& state) {
  CircleScreen screen;
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) {
    screen.value += screen.step;
    // Turns round once the value has passed an end. Going up from 0, frame 271 reaches about
    // 100.27 and flips the step; the next frame gives 99.9, back in range, so the step does not
    // flip twice.
    if (screen.value > 100.0f || screen.value < 0.0f) screen.step = -screen.step;
    screen.circle.SetValue(screen.value, true);
    screen.circle.DoUpdate(kDt);
    screen.Draw();
  }
  state.counters["allocs/frame"] =
      static_cast<double>(zant::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleMoving);

void BM_CircleFixedSprites(benchmark::State& state) {
  CircleScreen screen;
  // Set once, at the middle of the range BM_CircleMoving sweeps. The loop then updates and draws
  // the control's own sprites directly, without calling the control, so their visibility stays as
  // this update left it.
  screen.circle.SetValue(50.0f, true);
  screen.circle.DoUpdate(kDt);
  const auto& pieces = screen.circle.GetPieces();
  zant::IGraphics& g = screen.headless.graphics();
  for (auto _ : state) {
    for (const auto& piece : pieces) piece->Update(kDt);
    // The crest is not reached through the piece list, so it needs its own update and render.
    screen.circle.GetCrest()->Update(kDt);
    g.BeginScene(nullptr);
    for (const auto& piece : pieces) piece->Render();
    screen.circle.GetCrest()->Render();
    g.EndScene();
  }
}
BENCHMARK(BM_CircleFixedSprites);

// 1e-4 of a percent a frame: 3.6e-4 degree, below the redraw threshold.
void BM_CircleTinyMove(benchmark::State& state) {
  CircleScreen screen;
  screen.circle.SetValue(50.0f, true);
  screen.circle.DoUpdate(kDt);
  float value = 50.0f;
  float tiny = 1e-4f;
  for (auto _ : state) {
    value += tiny;
    // The sign flips every frame, so the value alternates between 50 and about 50.0001 and does
    // not drift. Floats near 50 are about 0.000004 apart, so the step is not lost in rounding.
    tiny = -tiny;
    screen.circle.SetValue(value, true);
    screen.circle.DoUpdate(kDt);
    screen.Draw();
  }
}
BENCHMARK(BM_CircleTinyMove);

void BM_CircleStill(benchmark::State& state) {
  CircleScreen screen;
  screen.circle.SetValue(50.0f, true);
  screen.circle.DoUpdate(kDt);
  for (auto _ : state) {
    // The same value is still set each frame, so this loop makes the same calls on the control as
    // BM_CircleTinyMove and differs in the value alone.
    screen.circle.SetValue(50.0f, true);
    screen.circle.DoUpdate(kDt);
    screen.Draw();
  }
}
BENCHMARK(BM_CircleStill);

// 255 units over 1,000 frames of 1/60 s: the fade runs through the whole measurement.
constexpr float kFaderSpeed = 255.0f * 60.0f / 1000.0f;
// kFaderSpeed comes to 15.3 units a second, or 0.255 a frame at kDt, and 1,000 such frames cover
// 255. That formula has its own 1000, so change both together.
constexpr int kFaderFrames = 1000;

struct FaderScreen {
  FaderScreen() : fader(0, 0, kFaderSpeed) { headless.device().SetRecording(false); }

  void Frame() {
    // Starts a new fade whenever none is running, up from alpha 0 and otherwise down to 0, so a
    // run longer than one fade keeps measuring a moving fader. It comes before the update, so the
    // frame that starts a fade also advances it.
    if (!fader.IsFading()) fader.FadeTo(fader.GetAlpha() == 0 ? 255 : 0);
    fader.Update(kDt);
    zant::IGraphics& g = headless.graphics();
    g.BeginScene(nullptr);
    fader.Render();
    g.EndScene();
  }

  zant::test::ScopedHeadlessGraphics headless;
  CScreenFader fader;
};

void BM_FaderFrame(benchmark::State& state) {
  FaderScreen screen;
  // This uncounted frame also starts the first fade, as Frame finds the fader idle.
  screen.Frame();
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) screen.Frame();
  state.counters["allocs/frame"] =
      static_cast<double>(zant::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(screen.fader.GetAlpha());
}
BENCHMARK(BM_FaderFrame);

void BM_SingleSpriteDraw(benchmark::State& state) {
  zant::test::ScopedHeadlessGraphics headless;
  headless.device().SetRecording(false);
  zant::CSprite sprite(zant::texture_ptr(), zant::core::rect(0, 0, 32, 32), 10.0f, 10.0f, 32.0f, 32.0f, 0.0f);
  zant::IGraphics& g = headless.graphics();
  for (auto _ : state) {
    sprite.Update(kDt);
    // A scene for the one sprite, as the fader has in its frame, so both times include opening and
    // closing a scene.
    g.BeginScene(nullptr);
    sprite.Render();
    g.EndScene();
  }
  benchmark::DoNotOptimize(sprite.GetX());
}
BENCHMARK(BM_SingleSpriteDraw);

// One fade of exactly 1,000 frames from its first: the allocations after the first frame.
void PrintFaderFigures(const zant::bench::RatioReporter& reporter) {
  FaderScreen screen;
  // Started here rather than by Frame, so the run is known to begin at 0 and head for 255.
  screen.fader.FadeUp(0, 255);
  screen.Frame();
  const long before = zant::bench::AllocationCount();
  // Counts from 1 because the frame above was the first; 999 more make 1,000.
  for (int frame = 1; frame < kFaderFrames; ++frame) screen.Frame();
  // Taken before the printing below, so nothing printf allocates is counted.
  const long allocations = zant::bench::AllocationCount() - before;
  std::printf("full-screen fader, %d frames: %ld allocations after the first frame (target 0); alpha %d\n",
              kFaderFrames, allocations, screen.fader.GetAlpha());
  const double fader = reporter.TimeOf("BM_FaderFrame");
  const double sprite = reporter.TimeOf("BM_SingleSpriteDraw");
  // Printed only when both times are positive, which also rules out a division by zero.
  if (fader > 0.0 && sprite > 0.0)
    std::printf("full-screen fader a frame / one sprite's update and draw, time: %.2f (%.0f ns / %.0f ns)\n",
                fader / sprite, fader, sprite);
}

}  // namespace

int main(int argc, char** argv) {
  // The limits are ratios of rates, measured benchmark first and baseline second: at most 1.3
  // times the time means at least 1 / 1.3, about 0.77, of the rate. The fader pair has no limit
  // here; PrintFaderFigures reports it.
  return zant::bench::RunRatioBenchmarks(argc, argv,
                                         {{"1,000 sprites a frame, one running game effect each / no effect",
                                           "BM_SpritesWithGameEffects", "BM_BareSprites", 1.0 / 1.3},
                                          {"circle bar, 360 pieces, value moving / the same sprites fixed",
                                           "BM_CircleMoving", "BM_CircleFixedSprites", 1.0 / 1.2},
                                          {"circle bar, angle moving <= 0.01 degree / no value change",
                                           "BM_CircleTinyMove", "BM_CircleStill", 1.0 / 1.05}},
                                         PrintFaderFigures);
}
