#include "platform/input/sdl/SdlWheel.h"

#include <climits>

namespace zant::platform {
namespace {

constexpr int kWheelStep = 120;
// Steps, not units: a flood of events between two polls must not overflow the product.
constexpr int kMaxSteps = INT_MAX / kWheelStep;

int g_steps = 0;

}  // namespace

void AddSdlWheel(int sdl_steps, bool flipped) {
  const long long sum = static_cast<long long>(g_steps) + (flipped ? -static_cast<long long>(sdl_steps) : sdl_steps);
  g_steps = static_cast<int>(sum > kMaxSteps ? kMaxSteps : sum < -kMaxSteps ? -kMaxSteps : sum);
}

int TakeSdlWheel() {
  const int steps = g_steps;
  g_steps = 0;
  return steps * kWheelStep;
}

}  // namespace zant::platform
