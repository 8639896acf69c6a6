/*
 * Writes each noted call as text, then passes it on to the wrapped device, and swaps the two
 * doubles into the kernel's slots. The constructor wraps the device published at that moment. The
 * destructor clears the flag shared with the published pointers before it puts the saved ones
 * back.
 */
#include "IntroDoubles.h"

#include <cstdio>

#include "kernel/kernel.h"

namespace zant::test {

namespace {

// Joins with commas and no spaces: 0.5 and 2 under %g give 0.5,2. A non-finite value prints as nan
// or inf, which the layout harness searches for.
std::string Numbers(const char* format, std::initializer_list<float> values) {
  std::string text;
  char one[32];
  for (float value : values) {
    std::snprintf(one, sizeof one, format, static_cast<double>(value));
    text += (text.empty() ? "" : ",") + std::string(one);
  }
  return text;
}

}  // namespace

void NotingGraphics::SetViewTransform(float cx, float cy, float ox, float oy, float angle, float sx, float sy) {
  calls.push_back("View(" + Numbers("%g", {ox, oy, angle, sx, sy}) + ")");
  _real.SetViewTransform(cx, cy, ox, oy, angle, sx, sy);
}

void NotingGraphics::SetGlobalAlpha(float alpha) {
  calls.push_back("Alpha(" + Numbers("%g", {alpha}) + ")");
  _real.SetGlobalAlpha(alpha);
}

target_ptr NotingGraphics::CreateTarget(int width, int height, bool depth, bool alpha) {
  // A refusal answers an empty pointer and is not counted.
  if (refuse_targets) return {};
  ++targets_made;
  return _real.CreateTarget(width, height, depth, alpha);
}

ScopedIntroDoubles::ScopedIntroDoubles()
    : _old_graphics(kernel::graphics.Slot()), _old_keyboard(kernel::keyboard.Slot()) {
  _graphics = std::make_unique<NotingGraphics>(*kernel::graphics.Get());
  kernel::graphics.Set(core::singleton_ptr<IGraphics>(_graphics.get(), &_alive));
  kernel::keyboard.Set(core::singleton_ptr<IKeyboard>(&_keys, &_alive));
}

ScopedIntroDoubles::~ScopedIntroDoubles() {
  _alive = false;
  kernel::keyboard.Set(_old_keyboard);
  kernel::graphics.Set(_old_graphics);
}

}  // namespace zant::test
