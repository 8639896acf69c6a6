/*
 * Builds, updates and draws the loop's debug labels. Show makes them and Hide releases them, while
 * the counts seen stay behind for the next Show. Each frame, Refresh reads the log's counters
 * before it touches a label, subtracts the overlay's own entries and passes the rest to
 * UpdateCounter, which drives the fade; Draw then renders. Both end in KeepOwnLines, which charges
 * whatever the log gained in between to the overlay itself, so its own entries never feed back
 * into the numbers.
 */
#include "systems/loop/impl/LoopDebugOverlay.h"

#include <cmath>

#include "core/color.h"
#include "kernel/IMouse.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "objects/LabelStyle.h"
#include "systems/ILocale.h"
#include "systems/engine.h"

namespace zant::engine_impl {

namespace {

struct OverlayCounterLook {
  const char* text;
  float x;
  uint32_t rgb;  // 0: the style's colour
  uint32_t fade_ms;
  uint32_t hold_ms;  // opaque this long after the count rose
  float rest;        // the transparency it fades to
};

const OverlayCounterLook kOverlayCounters[LoopDebugOverlay::counter_count] = {
    {"[Errors %u]", 140.0f, 0xFF1010, 2000, 1000, 0.8f},
    {"[Warnings %u]", 230.0f, 0xFF10FF, 2000, 1000, 0.8f},
    {"[Debug %u]", 340.0f, 0, 1000, 500, 1.0f},
};

constexpr uint32_t kOverlayFpsSlowRgb = 0xFF0000;
constexpr uint32_t kOverlayFpsRgb = 0x00FFFF;

// Swaps the low 24 bits and keeps the top byte, so the style's alpha survives: 0x80FFFFFF with
// 0xFF1010 gives 0x80FF1010.
uint32_t OverlayWithRgb(uint32_t color, uint32_t rgb) { return (color & 0xFF000000u) | rgb; }

// Free text from the start: a label made with an alias would first ask the locale for it,
// and an empty alias is a warning that the overlay would then count.
std::unique_ptr<CLabel> MakeOverlayLabel(const LabelStyle& style, const char* text, float x) {
  auto label = std::make_unique<CLabel>();
  label->SetStyle(style);
  label->SetPosition(x, 3.0f);
  label->SetText(text);
  return label;
}

// The log's counters behind each label: Warning entries, Debug entries, Trace entries
// (counter 6 is kept for the record and stays 0).
unsigned OverlayLogCount(int which) {
  switch (which) {
    case LoopDebugOverlay::errors:
      return kernel::log->GetCount(2);
    case LoopDebugOverlay::warnings:
      return kernel::log->GetCount(3);
    default:
      return kernel::log->GetCount(5) + kernel::log->GetCount(6);
  }
}

void ReadOverlayLogCounts(unsigned (&counts)[LoopDebugOverlay::counter_count]) {
  for (int i = 0; i < LoopDebugOverlay::counter_count; ++i) counts[i] = OverlayLogCount(i);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares CLabel, and
// destroying the label pointers needs the complete type.
LoopDebugOverlay::LoopDebugOverlay() = default;
LoopDebugOverlay::~LoopDebugOverlay() = default;

void LoopDebugOverlay::Show(const std::string& style_name) {
  if (IsShown()) return;
  LabelStyle style;
  if (!style_name.empty() && engine::locale.Get() != nullptr && engine::locale.IsAlive())
    style = engine::locale->GetStyle(style_name);

  _fps = MakeOverlayLabel(style, "%d", 3.0f);
  _mouse = MakeOverlayLabel(style, "(%d, %d)", 50.0f);
  for (int i = 0; i < counter_count; ++i) {
    const OverlayCounterLook& look = kOverlayCounters[i];
    Counter& counter = _counters[i];
    counter.label = MakeOverlayLabel(style, look.text, look.x);
    if (look.rgb != 0) counter.label->SetColor(OverlayWithRgb(style.color, look.rgb));
    // What was counted before the overlay came back shows at rest, not as a zero.
    if (counter.seen > 0) {
      counter.label->SetIntParam(static_cast<int>(counter.seen));
      counter.label->SetTransparency(look.rest);
    }
  }
}

void LoopDebugOverlay::Hide() {
  _fps.reset();
  _mouse.reset();
  for (Counter& counter : _counters) counter.label.reset();
}

void LoopDebugOverlay::Refresh(float real_fps) {
  if (!IsShown()) return;
  // This reading must come before the first label call: it is the baseline from which KeepOwnLines
  // measures what the labels log.
  unsigned counts[counter_count] = {};
  const bool counting = kernel::IsLogAlive();
  if (counting) ReadOverlayLogCounts(counts);
  _fps->SetIntParam(static_cast<int>(std::trunc(real_fps)));
  const uint32_t fps_color =
      OverlayWithRgb(_fps->GetStyle().color, real_fps <= 30.0f ? kOverlayFpsSlowRgb : kOverlayFpsRgb);
  // The colour is set only when it changes, that is when the fps crosses 30; exactly 30 still
  // counts as slow.
  if (fps_color != _fps->GetStyle().color) _fps->SetColor(fps_color);
  if (kernel::mouse.Get() != nullptr && kernel::mouse.IsAlive())
    _mouse->SetParams(core::variant(kernel::mouse->GetX()), core::variant(kernel::mouse->GetY()));
  if (!counting || !kernel::IsLogAlive()) return;
  // Shows the raw count less the overlay's own lines. With 7 entries of which 2 are its own, 5 is
  // passed on; if setting a label then logs one more, both figures rise by one and the next frame
  // still gives 5. The comparison keeps the unsigned subtraction from wrapping.
  for (int i = 0; i < counter_count; ++i) UpdateCounter(i, counts[i] > _own[i] ? counts[i] - _own[i] : 0);
  KeepOwnLines(counts);
}

void LoopDebugOverlay::Draw() {
  if (!IsShown()) return;
  // Rendering can log too, so it is bracketed by a reading of its own, separate from the one in
  // Refresh.
  unsigned counts[counter_count] = {};
  const bool counting = kernel::IsLogAlive();
  if (counting) ReadOverlayLogCounts(counts);
  _fps->Render();
  _mouse->Render();
  for (const Counter& counter : _counters) {
    // A counter stays off the screen until its first entry has been counted.
    if (counter.seen > 0) counter.label->Render();
  }
  if (counting && kernel::IsLogAlive()) KeepOwnLines(counts);
}

void LoopDebugOverlay::KeepOwnLines(const unsigned (&from)[counter_count]) {
  for (int i = 0; i < counter_count; ++i) {
    const unsigned now = OverlayLogCount(i);
    // A count that has dropped below the reading adds nothing; the unsigned difference would
    // otherwise be huge.
    if (now > from[i]) _own[i] += now - from[i];
  }
}

void LoopDebugOverlay::UpdateCounter(int which, unsigned count) {
  const OverlayCounterLook& look = kOverlayCounters[which];
  Counter& counter = _counters[which];
  if (count > counter.seen) {
    counter.label->SetIntParam(static_cast<int>(count));
    counter.timer.Restart(look.fade_ms);
  }
  counter.seen = count;
  // The timer runs only from a rise until the fade ends, so a resting label is left alone.
  if (!counter.timer.IsRunning()) return;
  // Expiry is handled first so that the label lands exactly on its resting value, whatever the
  // frame timing was.
  if (counter.timer.IsExpired()) {
    counter.label->SetTransparency(look.rest);
    counter.timer.Stop();
    return;
  }
  const uint32_t elapsed = counter.timer.GetElapsed();
  // Opaque during the hold, then linear up to the resting transparency. For errors (fade 2000,
  // hold 1000, rest 0.8), 1500 ms after the rise gives 500 * 0.8 / 1000 = 0.4.
  const float transparency = elapsed < look.hold_ms ? 0.0f
                                                    : static_cast<float>(elapsed - look.hold_ms) * look.rest /
                                                          static_cast<float>(look.fade_ms - look.hold_ms);
  counter.label->SetTransparency(transparency);
}

}  // namespace zant::engine_impl
